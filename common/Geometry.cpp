// Rounding and plane geometry. Intermediates are long double (x87 extended) and become
// double only where a value is stored or returned: the exact constants and that precision
// decide the numbers that reach the drawing.
#include <cmath>

#include "common/MyFunc.h"
#include "common/Trigonometry.h"

namespace {

// Degrees to radians with the shortened pi 3.14159265358979.
constexpr long double kDegree = 3.14159265358979L / 180;
constexpr long double kFullTurn = 6.28318530717958L;
constexpr long double kZeroVector = 1e-14L;
constexpr long double kAngleTolerance = 1e-10L;
// SameValueEps takes its tolerance as a double, so a difference of exactly 1e-10 (the double)
// counts as equal.
constexpr double kSameValueTolerance = 1e-10;
constexpr long double kRoundUp = 0.9L;
constexpr long double kRoundHalf = 0.5L;

// Beyond this many turns NormalizeDeg first takes the remainder, so that the folding loops
// stay short (and end at all for huge values).
constexpr double kFoldLimit = 360.0 * 100;

}  // namespace

double RoundDigits(int32_t digits, int32_t mode, double x) {
  double factor = 1;
  if (digits >= 1 && digits <= 14) {
    for (int32_t i = 0; i < digits; ++i) factor *= 10;  // exact: every power up to 10^22 is
  }
  long double t = std::fabs(static_cast<long double>(x)) * factor;
  if (mode == 1)
    t += kRoundUp;
  else if (mode != 0)
    t += kRoundHalf;
  const auto r = static_cast<double>(std::trunc(t) / factor);
  return x >= 0 ? r : -r;
}

TPointD RotatePoint(double px, double py, double cx, double cy, double angle) {
  const long double a = angle * kDegree;
  const long double c = trig::CosExtended(a);
  const long double s = trig::SinExtended(a);
  const long double dx = static_cast<long double>(px) - cx;
  const long double dy = static_cast<long double>(py) - cy;
  TPointD turned;
  turned.x = static_cast<double>(cx + c * dx - s * dy);
  turned.y = static_cast<double>(cy + s * dx + c * dy);
  return turned;
}

double VecAngleRad(double dx, double dy) {
  if (std::fabs(static_cast<long double>(dx)) < kZeroVector &&
      std::fabs(static_cast<long double>(dy)) < kZeroVector)
    return 0;
  // A negative zero y is the same direction as +0 (atan2 would give -pi for it, which the
  // full turn then makes a different angle than the pi of +0).
  if (dy == 0) dy = 0;
  double theta = static_cast<double>(
      trig::Atan2Extended(static_cast<long double>(dy), static_cast<long double>(dx)));
  if (SameValueEps(0, theta)) return 0;
  if (theta < 0) theta = static_cast<double>(theta + kFullTurn);
  return theta;
}

double VecAngleDeg(double dx, double dy) {
  return static_cast<double>(VecAngleRad(dx, dy) / kDegree);
}

double NormalizeDeg(double angle) {
  if (!std::isfinite(angle)) return 0;
  if (std::fabs(angle) > kFoldLimit) angle = std::fmod(angle, 360.0);
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  const long double magnitude = std::fabs(static_cast<long double>(angle));
  if (magnitude <= kAngleTolerance || std::fabs(magnitude - 360) <= kAngleTolerance) return 0;
  return angle;
}

double Distance(double x1, double y1, double x2, double y2) {
  const long double dx = static_cast<long double>(x2) - x1;
  const long double dy = static_cast<long double>(y2) - y1;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

bool SameValueEps(double a, double b) {
  return std::fabs(static_cast<long double>(b) - a) <= kSameValueTolerance;
}

double SinRad(double radians) { return trig::Sin(radians); }
double CosRad(double radians) { return trig::Cos(radians); }
