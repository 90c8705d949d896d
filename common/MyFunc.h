// Free helpers shared by every layer: text <-> number conversion, zero-based text access,
// character classes, full-width conversion, small file and keyboard wrappers, rounding and
// plane geometry. No state; the formatting functions read the locale's separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "Extended precision" below means the x87 80-bit format with a 64-bit significand
// (common/ExactFloat.h), whatever the compiler's own floating-point types are.

// ---- Number conversion ----------------------------------------------------------------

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

// ---- Text -------------------------------------------------------------------------------
// Positions and lengths count UTF-16 code units from 0. Results are new strings owned by the
// caller.

int32_t StrLen(std::u16string_view text);
// The code unit at `index` as a one-unit text; empty when the index is outside the text.
std::u16string CharAt(std::u16string_view text, int32_t index);
// Position of the first `sub` in `text`; -1 when there is none or either is empty.
int32_t PosZ(std::u16string_view sub, std::u16string_view text);
// Clamping substrings: a negative start counts as 0 (the count is kept), a start at or past
// the end or a negative count gives an empty text, the end stops a long count.
std::u16string SubstrFrom(std::u16string_view text, int32_t start);
std::u16string Substr(std::u16string_view text, int32_t start, int32_t count);
// The text without U+3000, U+0020 and code units below U+0020.
std::u16string StripBlanks(std::u16string_view text);
// True when the first code unit is in U+0020..U+007E or U+FF61..U+FF9F; false when empty.
bool IsHankaku(std::u16string_view c);
// 1 for a high surrogate, 2 for a low surrogate as the first code unit, else 0.
int32_t SurrogateKind(std::u16string_view c);
// Half-width ASCII and katakana made full-width; voiced kana pairs become one kana.
std::u16string ToZenkaku(std::u16string_view text);
// A number formatted by FormatFixed or FormatNumber without trailing zeros after its decimal
// separator, the locale's (an exponent after "E" is kept); thousands separators stay.
std::u16string TrimZeros(std::u16string_view text);
// Estimated drawn width: width + spacing per full-width character, half of both per
// half-width one; a surrogate pair is one character.
double TextWidthUnits(std::u16string_view text, double width, double spacing);
// True when `name` is an existing file (not a folder), following links; false when empty.
bool FileExistsZ(const std::u16string& name);
// Deletes the file; false when the name is empty or the file could not be deleted.
bool DeleteFileZ(const std::u16string& name);
// True while the Escape key is held down (platform/Keyboard.h has a stand-in for tests).
bool EscPressed();

// ---- Rounding and geometry --------------------------------------------------------------

struct TPointD {
  double x = 0;
  double y = 0;
};

// x rounded to `digits` decimals (1..14; any other value means 0) by its magnitude, the sign
// put back: mode 0 truncates, mode 1 adds 0.9 of the last unit, any other mode adds 0.5.
double RoundDigits(int32_t digits, int32_t mode, double x);
// (px, py) turned about (cx, cy) by `angle` degrees, counter-clockwise.
TPointD RotatePoint(double px, double py, double cx, double cy, double angle);
// Direction of (dx, dy) in radians, in [0, 6.28318530717958); 0 for a vector shorter than
// 1e-14 in both coordinates or within 1e-10 of the +x direction.
double VecAngleRad(double dx, double dy);
// The same in degrees, in [0, 360).
double VecAngleDeg(double dx, double dy);
// `angle` folded into [0, 360) by adding or subtracting 360; within 1e-10 of 0 or 360 gives
// 0. Infinities and NaN give 0.
double NormalizeDeg(double angle);
double Distance(double x1, double y1, double x2, double y2);
// True when |b - a| <= 1e-10, the bound included.
bool SameValueEps(double a, double b);
// Sine and cosine of an angle in radians, correctly rounded to double, with the same bits on
// every platform (common/Trigonometry.h): near a right angle any error shows in the written
// digits.
double SinRad(double radians);
double CosRad(double radians);

// The shortened pi of the whole system, as a double; every degree-to-radian conversion uses it.
inline constexpr double kPi = 3.14159265358979;
