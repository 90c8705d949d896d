// Integer and geometry rules shared by the command writers and the appenders (library-internal
// header): when two points are the same point, when a value counts as zero, how a four-point solid
// with coinciding corners is reduced, and the text of a dimension without a given value.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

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

// What a four-point solid P1..P4 becomes when corners coincide: nothing, a three-point solid
// of the corners named, or the quadrilateral itself. The first case that holds decides:
// P2 = P1 gives P1 P3 P4; P3 = P1 nothing; P4 = P1 gives P1 P2 P3; P3 = P2 gives P1 P2 P4;
// P4 = P2 nothing; P4 = P3 gives P1 P2 P3. The three-point solid applies its own refusal.
enum class Solid4Shape { Nothing, Corners134, Corners123, Corners124, Quadrilateral };
Solid4Shape ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4);

// The length of the line from (x1, y1) to (x2, y2), rounded to a multiple of 1e-10 (half
// up, in extended precision) and written with FloatToText: the text of a dimension whose
// value was left empty.
std::u16string DimensionLengthText(double x1, double y1, double x2, double y2);

}  // namespace jww
