/*
 * Produces a drawing text file of roughly a requested size and hands benchmarks its path and its
 * size in MiB. PrepareBenchmarkFile either takes a file it is given or has GenerateHostFile write
 * one, then measures it. GenerateHostFile writes the fixed header and then loops over entities:
 * one seeded random source supplies the values, and a buffering writer encodes each line and keeps
 * the line and byte totals. The entity counters are kept by the loop itself, in the same summary
 * object. The writer has no destructor that flushes, so the last Flush must come before the file
 * is closed.
 */
#include "bench/DrawingGenerator.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace bench {
namespace {

// Coordinates as the host writes them: a building's grid gives round millimetres, anything
// rotated, divided or offset gives the full 15 significant digits.
class CoordinateSource {
 public:
  explicit CoordinateSource(uint32_t seed) : random_(seed) {}

  // A quarter of the values fall on the 910 grid, a quarter on half units, and the other half keep
  // all their digits. The casts cut towards zero: 2000.7 / 910 is 2.19, giving 1820, and 1234.8 *
  // 2 is 2469.6, giving 1234.5. Going through an integer also keeps "-0" out of the file for small
  // negative values.
  double Next() {
    const double base = std::uniform_real_distribution<double>(-60000.0, 60000.0)(random_);
    switch (std::uniform_int_distribution<int>(0, 3)(random_)) {
      case 0: return static_cast<double>(static_cast<long>(base / 910) * 910);  // grid
      case 1: return static_cast<double>(static_cast<long>(base * 2)) / 2;      // 0.5 mm
      default: return base;                                                     // computed
    }
  }
  double Between(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  // The distribution includes both ends, hence count - 1; `count` must be at least 1.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

 private:
  // Every draw advances this one engine, so adding, removing or reordering a draw changes all that
  // follows it for the same seed.
  std::mt19937 random_;
};

class HostFileWriter {
 public:
  HostFileWriter(std::FILE* file, bool utf8, DrawingSummary& summary)
      : file_(file), utf8_(utf8), summary_(summary) {}

  // Appends one line, given in UTF-8, in the file's encoding, with CR LF.
  void Line(std::string_view utf8Line) {
    bool ascii = true;
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and pass as
    // ASCII.
    for (const char c : utf8Line) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii || utf8_) {
      buffer_.append(utf8Line);
    } else {
      buffer_.append(platform::Utf16ToAnsi(platform::Utf8ToUtf16(utf8Line)));
    }
    buffer_.append("\r\n");
    ++summary_.lines;
    // Lines gather in memory and go out in blocks of about 1 MiB, so a write error shows up here
    // or in the final Flush, not at the line that caused it.
    if (buffer_.size() >= (1u << 20)) Flush();
  }

  // `word` (may be empty), then each value after one blank, with 15 significant digits.
  static std::string Numbers(const char* word, std::initializer_list<double> values) {
    // An empty word leaves no leading blank: {0, 0, 1, 1} gives "0 0 1 1", while "pt" with {1820,
    // -910} gives "pt 1820 -910".
    std::string line = word;
    for (const double v : values) {
      char text[32];
      std::snprintf(text, sizeof text, "%.15g", v);
      if (!line.empty()) line += ' ';
      line += text;
    }
    return line;
  }

  bool Flush() {
    // Failure is sticky: once ok_ is false the short circuit skips fwrite. The buffer is cleared
    // either way, so it cannot keep growing.
    ok_ = ok_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    summary_.bytes += buffer_.size();
    buffer_.clear();
    return ok_;
  }

  // Includes what is still buffered; otherwise the size check in the generating loop would move
  // only in steps of about 1 MiB.
  std::size_t Written() const { return summary_.bytes + buffer_.size(); }
  bool Ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool utf8_;
  DrawingSummary& summary_;
  std::string buffer_;
  bool ok_ = true;
};

void WriteHeader(HostFileWriter& out) {
  out.Line("file=C:\\JWW\\bench\\集合住宅 平面図.jww");
  out.Line("hk 0");
  out.Line("hs 100 100 50 50 20 1 1 1 1 1 1 1 1 1 1 1");
  out.Line("hzs 841 594");
  out.Line("hcw 2 2.5 3 3.5 4 5 6 7 8 10");
  out.Line("hch 2 2.5 3 3.5 4 5 6 7 8 10");
  out.Line("hcd 0 0 0.5 0.5 0.5 1 1 1 1 1");
  out.Line("hcc 1 1 2 2 5 5 6 6 7 7");
  out.Line("hrgb 12632064 0 49152 49344 12583104 16711680 8421376 8421631 16744703");
  out.Line("hn -42050 -29700 42050 29700");
  out.Line("lg0 0");
  out.Line("lgn1階 平面");
  out.Line("ly0 1");
  out.Line("lc2");
  out.Line("lt1");
  out.Line("lw0");
  out.Line("cn3");
  out.Line("cn\"$ＭＳ ゴシック");
  out.Line("cc0");
  out.Line("pn2");
  out.Line("hp1ln 0 0");
  out.Line("hp2 1820 -910");
  out.Line("hp3 3640.5 -1365.25");
}

// Mixes pure ASCII entries, which skip the code page conversion, with Japanese ones, half-width
// kana, blanks and embedded quotes.
constexpr const char* kTexts[] = {
    "寸法 \"A\" 通り", "洋室 6帖", "ｷｯﾁﾝ", "W=1690 H=2000", "浴室 1616", "玄関", "収納", "PS",
    "DN 14段",         "FL+150",
};

// Indexed by the value of DrawingShape, so the order must match the enumerators; nothing checks
// this at compile time.
constexpr const char* kShapeNames[] = {"drawing",     "tiny-lines",     "one-char-texts",
                                       "short-texts", "shortest-texts", "shortest-lines",
                                       "mixed",       "points"};

}  // namespace

const char* ShapeName(DrawingShape shape) { return kShapeNames[static_cast<int>(shape)]; }

// The match is exact, including case; `shape` is left untouched when nothing matches.
bool ShapeNamed(const std::string& name, DrawingShape& shape) {
  for (std::size_t i = 0; i < std::size(kShapeNames); ++i) {
    if (name == kShapeNames[i]) {
      shape = static_cast<DrawingShape>(i);
      return true;
    }
  }
  return false;
}

bool GenerateHostFile(const std::string& path, const DrawingOptions& options,
                      DrawingSummary* summary) {
  DrawingSummary local;
  DrawingSummary& s = summary ? *summary : local;
  s = DrawingSummary{};
  // Binary mode keeps the C library from turning the writer's CR LF into CR CR LF on Windows.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;

  HostFileWriter out(file, options.utf8, s);
  if (options.utf8) {
    // Goes straight to the file while the writer's buffer is still empty, so it precedes the
    // header; the writer does not see these bytes, so they are added by hand.
    std::fwrite("\xEF\xBB\xBF", 1, 3, file);
    s.bytes += 3;
  }
  WriteHeader(out);

  CoordinateSource random(options.seed);
  // Running upper bounds for one draw from 0 to 1. With the default shares they are 0.02, 0.05,
  // 0.07 and 0.08, so 0.04 picks a circle and anything from 0.08 up a line entity.
  const double textEnd = options.textShare;
  const double circleEnd = textEnd + options.circleShare;
  const double arcEnd = circleEnd + options.arcShare;
  const double polylineEnd = arcEnd + options.polylineShare;
  std::size_t entities = 0;
  // Checked between entities, so the last one is written whole and may pass the target.
  while (out.Ok() && out.Written() < options.targetBytes) {
    // Zero or less turns layer changes off and avoids a division by zero. Otherwise the first
    // change comes before the first entity.
    if (options.entitiesPerLayer > 0 && entities % options.entitiesPerLayer == 0) {
      const int layer = random.Pick(16);
      out.Line(std::string("ly") + "0123456789ABCDEF"[layer]);
      out.Line("lc" + std::to_string(1 + random.Pick(9)));
      out.Line("lt" + std::to_string(1 + random.Pick(4)));
    }
    ++entities;
    if (options.shape == DrawingShape::TinyLines) {
      const auto digit = [&] { return std::to_string(random.Pick(10)); };
      out.Line(digit() + ' ' + digit() + ' ' + digit() + ' ' + digit());
      ++s.lineEntities;
      continue;
    }
    if (options.shape == DrawingShape::ShortestLines) {
      out.Line("0 0 1 1");
      ++s.lineEntities;
      continue;
    }
    if (options.shape == DrawingShape::ShortestTexts) {
      out.Line("ch 0 0 1 0 \"");
      ++s.texts;
      continue;
    }
    if (options.shape == DrawingShape::ShortTexts) {
      out.Line("ch " + std::to_string(random.Pick(10000)) + ' ' +
               std::to_string(random.Pick(10000)) + " 1 0 \"t12");
      ++s.texts;
      continue;
    }
    if (options.shape == DrawingShape::Points) {
      out.Line(HostFileWriter::Numbers("pt", {random.Next(), random.Next()}));
      ++s.points;
      continue;
    }
    if (options.shape == DrawingShape::Mixed) {
      const double x = random.Next(), y = random.Next();
      // `entities` is already incremented, so the turn starts at 1 with a line and the fourth
      // entity is the point.
      switch (entities % 4) {
        case 1:
          out.Line(HostFileWriter::Numbers("", {x, y, random.Next(), random.Next()}));
          ++s.lineEntities;
          break;
        case 2:
          out.Line(HostFileWriter::Numbers("ci", {x, y, random.Between(100, 3000)}));
          ++s.circles;
          break;
        case 3:
          out.Line(HostFileWriter::Numbers("ch", {x, y, 1, 0}) + " \"" +
                   kTexts[random.Pick(static_cast<int>(std::size(kTexts)))]);
          ++s.texts;
          break;
        default:
          out.Line(HostFileWriter::Numbers("pt", {x, y}));
          ++s.points;
          break;
      }
      continue;
    }
    if (options.shape == DrawingShape::OneCharTexts) {
      out.Line("ch " + std::to_string(random.Pick(10)) + ' ' + std::to_string(random.Pick(10)) +
               " 1 0 \"" + static_cast<char>('A' + random.Pick(26)));
      ++s.texts;
      continue;
    }
    const double kind = random.Between(0, 1);
    const double x = random.Next(), y = random.Next();
    if (kind < textEnd) {
      // Gives the vectors (1, 0), (0.5, 0.5), (0, 1) and (-0.5, 1.5); they are not scaled to
      // length 1.
      const double angle = random.Pick(4) * 0.5;  // a direction vector, like the host's
      out.Line(HostFileWriter::Numbers("ch", {x, y, 1 - angle, angle}) + " \"" +
               kTexts[random.Pick(static_cast<int>(std::size(kTexts)))]);
      ++s.texts;
    } else if (kind < circleEnd) {
      out.Line(HostFileWriter::Numbers("ci", {x, y, random.Between(100, 3000)}));
      ++s.circles;
    } else if (kind < arcEnd) {
      // The two angle ranges meet at 180, so the second angle is never below the first.
      out.Line(
          HostFileWriter::Numbers("ci", {x, y, random.Between(100, 3000), random.Between(0, 180),
                                         random.Between(180, 360), 1, 0}));
      ++s.arcs;
    } else if (kind < polylineEnd) {
      out.Line("pl");
      // Each segment starts at the very doubles the previous one ended on, so the joints print as
      // identical text.
      double px = x, py = y;
      for (int32_t k = 0; k < options.polylineSegments; ++k) {
        const double nx = px + random.Between(-2000, 2000), ny = py + random.Between(-2000, 2000);
        out.Line(HostFileWriter::Numbers("", {px, py, nx, ny}));
        px = nx;
        py = ny;
        ++s.lineEntities;
      }
      out.Line("#");
      ++s.polylines;
    } else {
      // Walls and grid lines run along the axes; the rest go anywhere.
      const int direction = random.Pick(3);
      const double x2 = direction == 1 ? x : random.Next();
      const double y2 = direction == 0 ? y : random.Next();
      out.Line(HostFileWriter::Numbers("", {x, y, x2, y2}));
      ++s.lineEntities;
    }
  }
  const bool flushed = out.Flush();
  // fclose stands first so that the file is closed even when the flush failed.
  return std::fclose(file) == 0 && flushed;
}

std::string PrepareBenchmarkFile(const std::string& file, const std::string& name,
                                 const DrawingOptions& options, double& megabytes) {
  constexpr double kMiB = 1024.0 * 1024.0;
  std::string path = file;
  if (path.empty()) {
    // The size is in whole MiB, rounded down. Seed and shares are not part of the name, so runs
    // differing only in those replace each other's file.
    path = "/tmp/q820_" + name + "_" + ShapeName(options.shape) + "_" +
           std::to_string(options.targetBytes >> 20) + (options.utf8 ? "_utf8" : "_ansi") + ".txt";
    DrawingSummary made;
    if (!GenerateHostFile(path, options, &made)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return {};
    }
    std::printf(
        "generated %s: %.1f MiB, %zu lines (%zu line entities, %zu polylines, %zu texts, "
        "%zu circles, %zu arcs, %zu points)\n",
        path.c_str(), made.bytes / kMiB, made.lines, made.lineEntities, made.polylines, made.texts,
        made.circles, made.arcs, made.points);
  }
  // Opening at the end makes tellg the file size. It returns -1 if the open failed, so the check
  // below catches both unreadable and empty files.
  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  megabytes = static_cast<double>(probe.tellg()) / kMiB;
  if (megabytes <= 0) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return {};
  }
  return path;
}

}  // namespace bench
