// Text files: byte-order-mark detection, streaming decode and line splitting; encoding in
// pieces that are saved as they are produced.
#include "platform/TextFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/InPlace.h"
#include "platform/OsInterface.h"
#include "platform/TextCodec.h"
#include "platform/TextScan.h"

namespace platform {
namespace {

// Large enough that per-piece overhead vanishes, small enough to keep memory bounded.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;
constexpr std::size_t kFirstPieceSize = std::size_t{1} << 14;
// An incomplete character carried into the next piece: at most 3 bytes of UTF-8, 1 of
// UTF-16 and a few of a multibyte code page.
constexpr std::size_t kMaxCarry = 16;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// Takes the encoding from the byte-order mark at the start of `bytes`; returns the mark's
// length.
std::size_t DetectMark(std::string_view bytes, TextEncoding& encoding) {
  if (bytes.starts_with(kUtf8Mark)) {
    encoding = TextEncoding::Utf8;
    return kUtf8Mark.size();
  }
  if (bytes.starts_with(kUtf16LEMark)) {
    encoding = TextEncoding::Utf16LE;
    return kUtf16LEMark.size();
  }
  if (bytes.starts_with(kUtf16BEMark)) {
    encoding = TextEncoding::Utf16BE;
    return kUtf16BEMark.size();
  }
  encoding = TextEncoding::Ansi;
  return 0;
}

std::size_t Decode(TextEncoding encoding, std::string_view bytes, bool final, std::u16string& out) {
  switch (encoding) {
    case TextEncoding::Utf8: return codec::AppendUtf8(bytes, final, out);
    case TextEncoding::Utf16LE: return codec::AppendUtf16(bytes, false, final, out);
    case TextEncoding::Utf16BE: return codec::AppendUtf16(bytes, true, final, out);
    case TextEncoding::Ansi: break;
  }
  return codec::AppendAnsi(bytes, final, out);
}

bool IsBreak(char16_t c) { return c <= u'\r' && (c == u'\r' || c == u'\n'); }

// Position of the first CR or LF in `text` at or after `pos`; the text's length when none.
std::size_t FindBreak(std::u16string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  while (pos < n) {
    // Four units at a time while none is below U+000E, as CR and LF are (and a tab).
    while (pos + 4 <= n && scan::LanesBelow(scan::LoadFour(text.data() + pos), u'\r' + 1) == 0)
      pos += 4;
    for (const std::size_t end = std::min(pos + 4, n); pos < end; ++pos) {
      if (IsBreak(text[pos])) return pos;
    }
  }
  return n;
}

// Splits decoded text into lines at CR LF, CR or LF, across pieces.
class LineSplitter {
 public:
  explicit LineSplitter(const LineSink& sink) : sink_(sink) {}

  void Feed(std::u16string_view text) {
    std::size_t pos = 0;
    if (afterCR_ && !text.empty()) {
      // A CR ended the previous piece: an LF starting this one belongs to the same break.
      if (text[0] == u'\n') pos = 1;
      afterCR_ = false;
    }
    std::size_t lineStart = pos;
    const std::size_t n = text.size();
    while (true) {
      pos = FindBreak(text, pos);
      if (pos == n) {
        partial_.append(text.substr(lineStart));
        return;
      }
      Emit(text.substr(lineStart, pos - lineStart));
      if (text[pos] == u'\r') {
        if (pos + 1 == n)
          afterCR_ = true;
        else if (text[pos + 1] == u'\n')
          ++pos;
      }
      lineStart = ++pos;
    }
  }

  // The text after the last line break is a line of its own unless it is empty.
  void Finish() {
    if (!partial_.empty()) sink_(partial_);
    partial_.clear();
  }

 private:
  void Emit(std::u16string_view line) {
    if (partial_.empty()) {
      sink_(line);
      return;
    }
    partial_.append(line);
    sink_(partial_);
    partial_.clear();
  }

  const LineSink& sink_;
  std::u16string partial_;  // the start of a line that continues in the next piece
  bool afterCR_ = false;
};

void AppendUtf16Bytes(std::u16string_view text, bool bigEndian, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + 2 * text.size());
  char* dst = out.data() + start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto high = static_cast<char>(text[i] >> 8);
    const auto low = static_cast<char>(text[i] & 0xFF);
    dst[2 * i] = bigEndian ? high : low;
    dst[2 * i + 1] = bigEndian ? low : high;
  }
}

}  // namespace

bool ReadTextLines(const std::u16string& path, const LineSink& sink, TextEncoding& found) {
  // Never the torn bytes of a save that was cut short or still goes on.
  const std::unique_ptr<os::InputFile> file = OpenToRead(path);
  if (!file) return false;

  // The pieces start small and grow to kPieceSize while the file lasts: a small file (a
  // settings file, a few selected entities) costs little more than its size, and a large
  // one is read in large steps.
  std::size_t pieceSize = kFirstPieceSize;
  std::unique_ptr<char[]> raw(new char[kMaxCarry + pieceSize]);
  std::u16string decoded;
  LineSplitter lines(sink);
  TextEncoding encoding = TextEncoding::Ansi;
  std::size_t carry = 0;
  bool first = true;
  while (true) {
    const std::int64_t got = file->ReadFull(raw.get() + carry, pieceSize);
    if (got < 0) return false;
    const bool atEnd = static_cast<std::size_t>(got) < pieceSize;
    std::string_view data(raw.get(), carry + static_cast<std::size_t>(got));
    if (first) {
      data.remove_prefix(DetectMark(data, encoding));
      first = false;
    }
    decoded.clear();
    decoded.reserve(data.size());  // no decoder makes more code units than bytes
    std::size_t consumed = Decode(encoding, data, atEnd, decoded);
    if (data.size() - consumed > kMaxCarry)  // a decoder that cannot make progress
      consumed += Decode(encoding, data.substr(consumed), true, decoded);
    lines.Feed(decoded);
    if (atEnd) break;
    carry = data.size() - consumed;
    if (pieceSize < kPieceSize) {
      pieceSize *= 2;
      std::unique_ptr<char[]> larger(new char[kMaxCarry + pieceSize]);
      std::memcpy(larger.get(), data.data() + consumed, carry);
      raw = std::move(larger);
    } else {
      std::memmove(raw.get(), data.data() + consumed, carry);
    }
  }
  lines.Finish();
  found = encoding;
  return true;
}

void ReadTextLines(std::string_view bytes, const LineSink& sink, TextEncoding& found) {
  // The same decoders and splitter as the file path, a piece at a time, so that the decoded
  // text held is at most a piece whatever the size of `bytes`. The bytes stay in place: an
  // incomplete last character of a piece starts the next one.
  bytes.remove_prefix(DetectMark(bytes, found));
  std::u16string decoded;
  LineSplitter lines(sink);
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, kPieceSize);
    const bool last = piece.size() == bytes.size();
    decoded.clear();
    decoded.reserve(piece.size());
    std::size_t consumed = Decode(found, piece, last, decoded);
    if (piece.size() - consumed > kMaxCarry)  // a decoder that cannot make progress
      consumed += Decode(found, piece.substr(consumed), true, decoded);
    lines.Feed(decoded);
    bytes.remove_prefix(consumed);
    if (last) break;
  }
  lines.Finish();
}

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& found) {
  std::vector<std::u16string> collected;
  const bool ok = ReadTextLines(
      path, [&collected](std::u16string_view line) { collected.emplace_back(line); }, found);
  if (ok) lines = std::move(collected);
  return ok;
}

bool EncodeLines(std::size_t count, const SavedLineSource& line, TextEncoding encoding,
                 const EncodedPieceSink& sink) {
  // Each line is encoded on its own (a surrogate pair never spans a line break, so the bytes
  // are those of the whole text encoded at once) and added to a piece, handed on whenever
  // it is full: however large the file, only one piece of it is held.
  const bool bigEndian = encoding == TextEncoding::Utf16BE;
  const bool wide = bigEndian || encoding == TextEncoding::Utf16LE;
  std::string piece;  // grows as needed: a small file costs no more than its size
  std::u16string widened;
  codec::AnsiEncoder ansi;
  if (encoding == TextEncoding::Utf8) piece.append(kUtf8Mark);
  if (encoding == TextEncoding::Utf16LE) piece.append(kUtf16LEMark);
  if (encoding == TextEncoding::Utf16BE) piece.append(kUtf16BEMark);
  for (std::size_t i = 0; i < count; ++i) {
    const SavedLine l = line(i);
    if (l.ascii && !wide) {
      piece.append(l.bytes);
      piece.append("\r\n");
    } else {
      std::u16string_view text = l.text;
      if (l.ascii) {
        widened.assign(l.bytes.begin(), l.bytes.end());
        text = widened;
      }
      switch (encoding) {
        case TextEncoding::Utf8:
          codec::AppendUtf8Bytes(text, piece);
          piece += "\r\n";
          break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
          AppendUtf16Bytes(text, bigEndian, piece);
          AppendUtf16Bytes(u"\r\n", bigEndian, piece);
          break;
        case TextEncoding::Ansi:
          ansi.Append(text, piece);
          piece += "\r\n";
          break;
      }
    }
    if (piece.size() >= kPieceSize) {
      if (!sink(piece)) return false;
      piece.clear();
    }
  }
  return piece.empty() || sink(piece);
}

namespace {

SavedLineSource AsSavedLines(const LineSource& line) {
  return [&line](std::size_t i) { return SavedLine{false, {}, line(i)}; };
}

}  // namespace

bool SaveLines(const std::u16string& path, std::size_t count, const SavedLineSource& line,
               TextEncoding encoding) {
  return SaveFile(path, [&](FileWriter& out) {
    return EncodeLines(count, line, encoding,
                       [&out](std::string_view piece) { return out.Write(piece); });
  });
}

bool SaveTextLines(const std::u16string& path, std::size_t count, const LineSource& line,
                   TextEncoding encoding) {
  return SaveLines(path, count, AsSavedLines(line), encoding);
}

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding) {
  return SaveTextLines(
      path, lines.size(), [&lines](std::size_t i) { return std::u16string_view(lines[i]); },
      encoding);
}

}  // namespace platform
