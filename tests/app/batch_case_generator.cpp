// batch_case_generator SEED COUNT FOLDER: writes COUNT case folders FOLDER/00000, 00001, ...,
// each with an exchange file (JWC_TEMP.TXT) and saved settings (q731.dat) for one whole run of
// the dimension tool. Case i depends on SEED and i alone, so the first N cases of a larger set
// are the cases of a set of N. The cases mix ordinary lines with the ones where arithmetic
// that rounds differently shows in the written digits: near an axis, almost no length (around
// the refusal threshold), huge and tiny coordinates, indicated point 2 on the line or just
// past the gap; the settings take every value the dialog offers, and refused ones.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// SplitMix64: the same numbers from the same seed with any standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
  double Between(double low, double high) { return low + (high - low) * Unit(); }
  double Signed(double magnitude) { return Below(2) ? magnitude : -magnitude; }
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

// v in plain decimals, as the host writes numbers: at most `significant` digits, no exponent,
// no trailing zeros.
std::string Decimal(double v, int significant = 15) {
  if (v == 0) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  const int decimals = std::max(0, std::min(30, significant - 1 - magnitude));
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

// A number as a user types it: a few decimals.
std::string Typed(Random& r, double low, double high) {
  return Decimal(std::round(r.Between(low, high) * 1000) / 1000);
}

struct Point {
  double x, y;
};

struct Drawing {
  Point p1, p2, i2, i3;
};

// The measured line and the indicated points, of one of the kinds above.
Drawing MakeDrawing(Random& r) {
  Drawing d{};
  const double pi = 3.14159265358979323846;
  const double reach = r.Pick({1.0, 100.0, 5000.0, 1e6});
  d.p1 = {r.Signed(r.Between(0, reach)), r.Signed(r.Between(0, reach))};
  double angle = r.Between(0, 2 * pi), length = r.Between(0.001, 2) * reach;
  switch (r.Below(6)) {
    case 0: break;  // ordinary
    case 1:         // near an axis, or on it
      angle = r.Below(4) * pi / 2;
      if (r.Below(4)) angle += r.Signed(std::pow(10.0, -r.Between(3, 15)));
      break;
    case 2:  // almost no length: the run refuses below 1e-10
      d.p1 = {r.Signed(r.Between(0, 10)), r.Signed(r.Between(0, 10))};
      length = std::pow(10.0, -r.Between(8, 12));
      break;
    case 3:  // huge
      d.p1 = {r.Signed(std::pow(10.0, r.Between(8, 14))),
              r.Signed(std::pow(10.0, r.Between(8, 14)))};
      length = std::pow(10.0, r.Between(0, 14));
      break;
    case 4:  // tiny
      d.p1 = {r.Signed(std::pow(10.0, -r.Between(3, 12))),
              r.Signed(std::pow(10.0, -r.Between(3, 12)))};
      length = std::pow(10.0, -r.Between(2, 9));
      break;
    default:  // exactly vertical or horizontal, coordinates with few digits
      d.p1 = {std::round(d.p1.x), std::round(d.p1.y)};
      angle = r.Below(4) * pi / 2;
      length = std::round(length) + 1;
      break;
  }
  d.p2 = {d.p1.x + length * std::cos(angle), d.p1.y + length * std::sin(angle)};
  // Indicated point 2: somewhere beside the line, on it, or about the gap away from it.
  const double along = r.Between(-0.5, 1.5) * length;
  const double closeness = r.Pick({0.0, 1.0, 1.0, 1.0, 1e-9});
  const double offset = closeness * r.Signed(r.Between(0, 2));
  const double side = offset * (r.Below(3) ? length : r.Between(1, 400));
  d.i2 = {d.p1.x + along * std::cos(angle) - side * std::sin(angle),
          d.p1.y + along * std::sin(angle) + side * std::cos(angle)};
  d.i3 = {d.i2.x + r.Signed(r.Between(0, 2)) * length, d.i2.y + r.Signed(r.Between(0, 2)) * length};
  return d;
}

std::string Line(const std::string& text) { return text + "\r\n"; }

std::string Numbers(Random& r, int count, double low, double high) {
  std::string s;
  for (int i = 0; i < count; ++i) s.append(" ").append(Typed(r, low, high));
  return s;
}

std::string ExchangeFile(Random& r) {
  const double scales[] = {1, 2, 5, 10, 20, 50, 100, 200, 0.5, 0.333333333333333, 1.5, 30};
  std::string scaleLine = "hs";
  for (int g = 0; g < 16; ++g)
    scaleLine.append(" ").append(r.Below(6) ? Decimal(r.Pick(scales)) : Typed(r, 0.01, 1000));
  const int current = r.Below(16), lineGroup = r.Below(3) ? current : r.Below(16);
  const char* hex = "0123456789abcdef";
  const Drawing d = MakeDrawing(r);
  std::string s = "\xEF\xBB\xBF";  // UTF-8: the same text on every system
  s += Line("file=C:\\jww\\図面.jww");
  s += Line("hk " + (r.Below(3) ? std::string("0") : Typed(r, -90, 90)));
  s += Line(scaleLine);
  s += Line("hzs 420 297");
  s += Line("hcw" + Numbers(r, 10, 0, 12));
  s += Line("hch" + Numbers(r, 10, 0, 12));
  s += Line("hcd" + Numbers(r, 10, 0, 2));
  s += Line("hcc 1 2 3 4 5 6 7 8 9 1");
  s += Line(std::string("lg") + hex[current]);
  s += Line(std::string("ly") + hex[r.Below(16)]);
  s += Line("lc" + std::to_string(r.Below(9) + 1));
  s += Line("lt" + std::to_string(r.Below(9) + 1));
  switch (r.Below(4)) {  // the current text type: a numbered one, free, or none of 1..10
    case 0: {
      const std::string sizes = Numbers(r, 3, 0, 8);
      s += Line("cn0" + sizes + " " + std::to_string(r.Below(9) + 1));
      break;
    }
    case 1: s += Line("cn" + std::to_string(11 + r.Below(5))); break;
    default: s += Line("cn" + std::to_string(r.Below(10) + 1)); break;
  }
  s += Line("hp1 0 0");
  s += Line("hp2 " + Decimal(d.i2.x) + " " + Decimal(d.i2.y));
  s += Line("hp3 " + Decimal(d.i3.x) + " " + Decimal(d.i3.y));
  s += Line(std::string("lg") + hex[lineGroup]);
  s += Line("ly0");
  s += Line("hhp1");
  s +=
      Line(Decimal(d.p1.x) + " " + Decimal(d.p1.y) + " " + Decimal(d.p2.x) + " " + Decimal(d.p2.y));
  return s;
}

// The dialog's settings as an earlier run saved them (every line the tool reads, and the
// record of that run after them); now and then a value the validation refuses.
std::string SettingsFile(Random& r) {
  const auto refusedNowAndThen = [&r](std::string good, const char* refused) {
    return r.Below(100) ? good : std::string(refused);
  };
  const char* affixes[] = {"", "", "", "L=", "約", " ", "ｍｍ", "\"", "(", "a b"};
  std::vector<std::string> lines = {
      std::to_string(r.Below(2000) - 500),
      std::to_string(r.Below(1500) - 300),
      std::to_string(r.Below(100) ? r.Below(12) : 12),  // start mark; past the list: none
      std::to_string(r.Below(12)),
      std::to_string(r.Below(11)),  // text type
      std::to_string(r.Below(9)),   // precision
      std::to_string(r.Below(3)),   // rounding
      refusedNowAndThen(r.Below(3) ? "1" : Typed(r, 0.1, 5), "0"),
      r.Pick(affixes),
      r.Pick(affixes),
      r.Below(4) ? "0.5" : Typed(r, -5, 5),  // never checked
      r.Below(4) ? "2" : (r.Below(5) ? Typed(r, 0, 20) : "abc"),
      r.Below(4) ? "2" : Typed(r, 0, 20),
      refusedNowAndThen(r.Below(3) ? "3" : (r.Below(10) ? Typed(r, 0.01, 40) : "1000"), "1000.01"),
      refusedNowAndThen(r.Below(3) ? "15" : (r.Below(10) ? Typed(r, 0.1, 179.9) : "90"), "180"),
      refusedNowAndThen(r.Below(4) ? "2" : Typed(r, 0, 20), "-1"),
      std::to_string(r.Below(2)),
      std::to_string(r.Below(2)),
      std::to_string(r.Below(2)),
      std::to_string(r.Below(2)),
      std::to_string(r.Below(2)),
      std::to_string(r.Below(2)),
      "0",
      "1",
      "0",
      "0",
      "0",
      "1",
      "1",
      "0",
      "0"};
  std::string s = "\xEF\xBB\xBF";
  for (const std::string& line : lines) s += Line(line);
  return s;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: batch_case_generator SEED COUNT FOLDER\n");
    return 64;
  }
  const uint64_t seed = std::stoull(argv[1]);
  const int count = std::stoi(argv[2]);
  for (int i = 0; i < count; ++i) {
    Random r(seed * 1000003 + static_cast<uint64_t>(i));
    char name[16];
    std::snprintf(name, sizeof name, "%05d", i);
    const std::filesystem::path folder = std::filesystem::path(argv[3]) / name;
    std::filesystem::create_directories(folder);
    if (!WriteFile(folder / "JWC_TEMP.TXT", ExchangeFile(r)) ||
        !WriteFile(folder / "q731.dat", SettingsFile(r))) {
      std::fprintf(stderr, "batch_case_generator: cannot write %s\n", folder.string().c_str());
      return 1;
    }
  }
  return 0;
}
