// Free helpers shared by every layer: text <-> number conversion, zero-based text access,
// character classes, full-width conversion, small file and keyboard wrappers, rounding and
// plane geometry. No state; the formatting functions read the locale's separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "Extended precision" below means the x87 80-bit format with a 64-bit mantissa.
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the rounding and geometry helpers need 80-bit long double");

// ---- Number conversion ----------------------------------------------------------------

// Blanks, optional sign, decimal digits or "$"/"0x"/"x"-prefixed hexadecimal; the whole text
// must match and fit in 32 bits, else 0.
int32_t StrToIntZ(std::u16string_view text);
// Blanks, optional sign, digits with an optional "." (either run may be empty), optional
// exponent; "." is the only decimal point whatever the locale. Converted in extended
// precision and rounded to double. Empty or malformed text gives 0.
double StrToFloatZ(std::u16string_view text);
std::u16string IntToText(int32_t n);
// General format, 15 significant digits rounded half away from zero on the exact decimal
// expansion; plain notation for decimal exponents -3..15, else "1.5E-5" style.
std::u16string FloatToText(double x);
std::u16string BoolToStr01(bool b);
// Exactly `digits` decimals, half away from zero, locale decimal separator.
std::u16string FormatFixed(int32_t digits, double value);
// As FormatFixed, with the locale's thousands separator in the integer part.
std::u16string FormatNumber(int32_t digits, double value);
int32_t RGBValue(int32_t r, int32_t g, int32_t b);

// ---- Text -------------------------------------------------------------------------------

int32_t StrLen(std::u16string_view text);
std::u16string CharAt(std::u16string_view text, int32_t index);
int32_t PosZ(std::u16string_view sub, std::u16string_view text);
std::u16string SubstrFrom(std::u16string_view text, int32_t start);
std::u16string Substr(std::u16string_view text, int32_t start, int32_t count);
std::u16string StripBlanks(std::u16string_view text);
bool IsHankaku(std::u16string_view c);
int32_t SurrogateKind(std::u16string_view c);
std::u16string ToZenkaku(std::u16string_view text);
std::u16string TrimZeros(std::u16string_view text);
double TextWidthUnits(std::u16string_view text, double width, double spacing);
bool FileExistsZ(const std::u16string& name);
bool DeleteFileZ(const std::u16string& name);
bool EscPressed();

// ---- Rounding and geometry --------------------------------------------------------------

struct TPointD {
  double x = 0;
  double y = 0;
};

double RoundDigits(int32_t digits, int32_t mode, double x);
TPointD RotatePoint(double px, double py, double cx, double cy, double angle);
double VecAngleRad(double dx, double dy);
double VecAngleDeg(double dx, double dy);
double NormalizeDeg(double angle);
double Distance(double x1, double y1, double x2, double y2);
bool SameValueEps(double a, double b);

// The shortened pi of the whole system, as a double; every degree-to-radian conversion uses it.
inline constexpr double kPi = 3.14159265358979;
