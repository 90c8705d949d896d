// Numbers written for a program to read back: "." as the decimal point in every locale.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

std::u16string jww::FormatFixedDot(int32_t digits, double value) {
  std::u16string text = FormatFixed(digits, value);
  // FormatFixed writes digits, a sign and, before the last `digits` digits, the locale's
  // decimal separator; that one character becomes ".". NAN and INF have no separator.
  const std::size_t decimals = static_cast<std::size_t>(std::clamp(digits, 0, 18));
  if (decimals > 0 && std::isfinite(value)) text[text.size() - decimals - 1] = u'.';
  return text;
}
