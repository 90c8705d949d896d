// Rounding and plane geometry: decimal rounding, rotation, vector angles, angle folding,
// distance, comparison with a tolerance, and the sine and cosine every layer draws with, with
// the system's pi. No state.
#pragma once

#include <cstdint>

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
