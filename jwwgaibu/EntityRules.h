// Integer, geometry and argument rules shared by the command writers and the appenders
// (library-internal header): when two points are the same point, when a value counts as zero,
// how out-of-range arguments are corrected, which entities are refused, how a four-point solid
// with coinciding corners is reduced, and the text of a dimension without a given value.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace jww {

// 32-bit addition that wraps like the host's Integer arithmetic instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline constexpr double kTolerance = 1e-10;

// Both coordinate differences strictly below the tolerance.
inline bool SamePoint(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kTolerance && std::fabs(y1 - y2) < kTolerance;
}

// A length, radius or vector component at most the tolerance away from zero.
inline bool CountsAsZero(double v) { return std::fabs(v) <= kTolerance; }

// ---- Argument rules shared by the writers and the appenders ------------------------------

// Line widths run from 0 to 30000; anything else is width 0.
inline int32_t WidthInRange(int32_t wid) { return wid < 0 || wid > 30000 ? 0 : wid; }

// Text settings run from 0 to 8; anything else is setting 0.
inline int32_t TextSettingInRange(int32_t mbs) { return mbs < 0 || mbs > 8 ? 0 : mbs; }

// A solid colour is a 24-bit value; anything outside 0 to 0xFFFFFF is black (0).
inline int32_t SolidColourInRange(int32_t col) { return col < 0 || col > 0xFFFFFF ? 0 : col; }

// The solid colour r + g * 256 + b * 65536, each component outside 0 to 255 taken as 0.
int32_t SolidColourFromRGB(int32_t r, int32_t g, int32_t b);

// The entity flags kept from `att`: bits 1, 2, 4 and 16, and bit 8 only when bit 16 is clear
// (flag 5 takes the place of flag 4); other bits are dropped.
inline int32_t EntityFlagBits(int32_t att) {
  int32_t flags = att & (1 | 2 | 4 | 16);
  if ((att & 8) != 0 && (att & 16) == 0) flags |= 8;
  return flags;
}

// Marker codes run from -7 to 11; any other code is -3.
inline int32_t MarkerCode(int32_t cod) { return cod < -7 || cod > 11 ? -3 : cod; }

// A marker size that counts as zero is size 1.
inline double MarkerSize(double bai) { return CountsAsZero(bai) ? 1.0 : bai; }

// A circle, arc or circular solid needs a radius above the tolerance (negative radii too are
// refused).
inline bool RefusesRadius(double r) { return r <= kTolerance; }

// The writers refuse an arc or circular solid without radius or of flatness zero.
inline bool RefusesRadiusOrFlatness(double r, double h) {
  return RefusesRadius(r) || CountsAsZero(h);
}

// "sc" solids take the codes 0, 5, 100 and -1.
inline bool RefusesSolidC(double r, double h, int32_t cod) {
  return RefusesRadiusOrFlatness(r, h) || (cod != 0 && cod != 5 && cod != 100 && cod != -1);
}

// "se" solids take the codes 0 and 100.
inline bool RefusesSolidD(double r, double h, int32_t cod) {
  return RefusesRadiusOrFlatness(r, h) || (cod != 0 && cod != 100);
}

// A ring ("so", "sg") needs an inner radius strictly between zero and the outer one.
inline bool RefusesRingSolid(double r, double h, double ri) {
  return RefusesRadiusOrFlatness(r, h) || ri <= kTolerance || ri >= r - kTolerance;
}

// A three-point solid needs three distinct corners.
inline bool RefusesSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  return SamePoint(x1, y1, x2, y2) || SamePoint(x2, y2, x3, y3) || SamePoint(x3, y3, x1, y1);
}

// A text needs a direction vector and something visible (StripBlanks leaves something).
bool RefusesText(double x2, double y2, std::u16string_view text);

// A dimension needs a line of some length and a text direction vector.
inline bool RefusesDimension(double lx1, double ly1, double lx2, double ly2, double tx2,
                             double ty2) {
  return SamePoint(lx1, ly1, lx2, ly2) || (CountsAsZero(tx2) && CountsAsZero(ty2));
}

// What a four-point solid P1..P4 becomes when corners coincide: nothing, a three-point solid
// of the corners named, or the quadrilateral itself. The first case that holds decides:
// P2 = P1 gives P1 P3 P4; P3 = P1 nothing; P4 = P1 gives P1 P2 P3; P3 = P2 gives P1 P2 P4;
// P4 = P2 nothing; P4 = P3 gives P1 P2 P3. The three-point solid applies its own refusal.
enum class Solid4Shape { Nothing, Corners134, Corners123, Corners124, Quadrilateral };
Solid4Shape ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4);

// The length of the line from (x1, y1) to (x2, y2), rounded to a multiple of 1e-10 (half
// up, in extended precision) and written with FloatToLocaleText: the text of a dimension whose
// value was left empty.
std::u16string DimensionLengthText(double x1, double y1, double x2, double y2);

// The value text of a dimension on the line (x1, y1)-(x2, y2): `m` as given, or the line's
// length (DimensionLengthText) when nothing in `m` is visible.
std::u16string DimensionText(double x1, double y1, double x2, double y2, const std::u16string& m);

// A dimension's value is always a text of number 2, the "cs" text.
inline constexpr int32_t kDimensionTextNo = 2;

}  // namespace jww
