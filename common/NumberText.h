// Text <-> number conversion: reading integers and decimals, the general format the exchange
// and settings files use, the fixed and grouped formats shown to a person, and the colour
// value built from its three components. No state; the locale formats read its separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// "Extended precision" below means the x87 80-bit format with a 64-bit significand
// (common/ExactFloat.h), whatever the compiler's own floating-point types are.

// Blanks (U+0020), optional sign, decimal digits or hexadecimal after "$", "0x", "0X", "x"
// or "X"; the whole text must match and the value fit in 32 bits signed, else 0.
int32_t StrToIntZ(std::u16string_view text);
// Blanks, optional sign, digits with an optional "." (either run may be empty), optional
// exponent; "." is the only decimal point whatever the locale. The value is rounded
// correctly to extended precision, then to double. Empty or malformed text gives 0, and so
// does a value beyond the range of double; one below it gives 0 or the nearest denormal.
double StrToFloatZ(std::u16string_view text);
std::u16string IntToText(int32_t n);
// General format, 15 significant digits rounded half away from zero on the exact decimal
// expansion, trailing zeros dropped; plain notation from 0.0001 up to below 10^15, else
// "1.5E-5" / "1E15" style. Zero (either sign) is "0"; infinities and NaN are "INF", "-INF",
// "NAN". The decimal point is always "." and there is no grouping, whatever the locale:
// these are the numbers the host and this program read back (exchange file, settings file).
std::u16string FloatToText(double x);
// Appends FloatToText(x) to `out` without a temporary text (the writers call it per number).
void AppendFloatText(std::u16string& out, double x);
// Writes FloatToText(x) as ASCII bytes at `out`, which must have kFloatTextRoom bytes of
// room (the text is at most 24 of them); returns the end of the text. For commands built as
// bytes.
inline constexpr std::size_t kFloatTextRoom = 48;
char* WriteFloatText(char* out, double x);
// FloatToText with the locale's decimal separator, for numbers shown to a person.
std::u16string FloatToLocaleText(double x);
std::u16string BoolToStr01(bool b);
// Exactly `digits` decimals (clamped to 0..18), half away from zero on the exact decimal
// expansion, the locale's decimal separator: text shown to a person (the dimension value).
// A value that rounds to zero has no sign.
std::u16string FormatFixed(int32_t digits, double value);
// As FormatFixed, with the locale's thousands separator in the integer part.
std::u16string FormatNumber(int32_t digits, double value);
// r + g * 256 + b * 65536, unmasked, wrapping in 32 bits.
int32_t RGBValue(int32_t r, int32_t g, int32_t b);
