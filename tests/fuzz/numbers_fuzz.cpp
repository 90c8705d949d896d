// libFuzzer target for the number conversions. An input gives a double and an integer (its
// first bytes) and a text (the input's bytes as characters), and every rule that must hold
// for any value is checked:
// - FloatToText equals its exact reference, AppendFloatText appends the same text, and the
//   text reads back (StrToFloatZ) to a value that prints the same text again;
// - reading the 17 significant digits of any finite double gives that double exactly;
// - FormatFixed and FormatNumber round half away from zero on the exact decimal expansion,
//   as the C library's exact expansion (printed far enough) says;
// - IntToText reads back through StrToIntZ unchanged;
// - StrToFloatZ and StrToIntZ take any text.
// A broken rule stops the run like a crash, with the input saved.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/FloatToTextExact.h"
#include "common/MyFunc.h"
#include "platform/Locale.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// `value` with exactly `digits` decimals, half away from zero on its exact expansion, "."
// as the decimal point and, when `grouped`, "," between groups of three integer digits.
std::u16string ReferenceFixed(double value, int digits, bool grouped) {
  // Every double's expansion ends within 1074 decimals.
  static char buffer[2000];
  std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(value));
  std::string text = buffer;
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = text.substr(point + 1, static_cast<std::size_t>(digits));
  if (text[point + 1 + static_cast<std::size_t>(digits)] >= '5') {
    std::string all = whole + fraction;
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[i - 1];
    }
    whole = all.substr(0, all.size() - fraction.size());
    fraction = all.substr(whole.size());
  }
  if (grouped) {
    std::string withCommas;
    for (std::size_t k = 0; k < whole.size(); ++k) {
      if (k > 0 && (whole.size() - k) % 3 == 0) withCommas += ',';
      withCommas += whole[k];
    }
    whole = withCommas;
  }
  const bool zero = whole.find_first_not_of("0,") == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string result = value < 0 && !zero ? "-" : "";
  result += whole;
  if (digits > 0) {
    result += '.';
    result += fraction;
  }
  return Widen(result);
}

void CheckDouble(double x) {
  if (!std::isfinite(x)) return;
  const std::u16string text = FloatToText(x);
  Require(text == detail::FloatToTextExact(x));
  std::u16string appended = u"<";
  AppendFloatText(appended, x);
  Require(appended == u"<" + text);
  // The 15-digit rounding of the largest doubles lies beyond the range and reads as 0.
  if (std::fabs(x) < 1.797693134862315e308) Require(FloatToText(StrToFloatZ(text)) == text);

  char digits17[40];
  std::snprintf(digits17, sizeof digits17, "%.17g", x);
  Require(StrToFloatZ(Widen(digits17)) == x);

  for (int digits : {0, 2, 8}) {
    Require(FormatFixed(digits, x) == ReferenceFixed(x, digits, false));
    Require(FormatNumber(digits, x) == ReferenceFixed(x, digits, true));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool pointAndComma = [] {
    platform::SetLocaleSeparators({u'.', u','});
    return true;
  }();
  (void)pointAndComma;

  if (size >= sizeof(double)) {
    double x;
    std::memcpy(&x, data, sizeof x);
    CheckDouble(x);
  }
  if (size >= sizeof(int32_t)) {
    int32_t n;
    std::memcpy(&n, data, sizeof n);
    Require(StrToIntZ(IntToText(n)) == n);
  }
  const std::u16string text(data, data + size);
  StrToIntZ(text);
  CheckDouble(StrToFloatZ(text));
  return 0;
}
