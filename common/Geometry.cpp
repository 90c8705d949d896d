// Rounding and plane geometry. Intermediates are in the x87 extended format (arith::Extended)
// and become double only where a value is stored or returned: the exact constants and that
// precision decide the numbers that reach the drawing.
#include <cmath>

#include "common/ExactFloat.h"
#include "common/Geometry.h"
#include "common/Trigonometry.h"

namespace {

using arith::Extended;

// The decimal constants rounded to the extended format, as significand and power of two.
// Degrees to radians with the shortened pi 3.14159265358979.
constexpr Extended kDegree = Extended::Exact(0x6487ed5110b443ef, -61) / 180;
constexpr Extended kFullTurn = Extended::Exact(0x6487ed5110b443ef, -60);        // 6.28318530717958
constexpr Extended kZeroVector = Extended::Exact(0xb424dc35095cd80f, -110);     // 1e-14
constexpr Extended kAngleTolerance = Extended::Exact(0xdbe6fecebdedd5bf, -97);  // 1e-10
// SameValueEps takes its tolerance as a double, so a difference of exactly 1e-10 (the double)
// counts as equal.
constexpr double kSameValueTolerance = 1e-10;
constexpr Extended kRoundUp = Extended::Exact(0x7333333333333333, -63);  // 0.9
constexpr Extended kRoundHalf = 0.5;

// Beyond this many turns NormalizeDeg first takes the remainder, so that the folding loops
// stay short (and end at all for huge values).
constexpr double kFoldLimit = 360.0 * 100;

}  // namespace

double RoundDigits(int32_t digits, int32_t mode, double x) {
  double factor = 1;
  if (digits >= 1 && digits <= 14) {
    for (int32_t i = 0; i < digits; ++i) factor *= 10;  // exact: every power up to 10^22 is
  }
  Extended t = Abs(Extended(x)) * factor;
  if (mode == 1)
    t += kRoundUp;
  else if (mode != 0)
    t += kRoundHalf;
  const auto r = static_cast<double>(Trunc(t) / factor);
  return x >= 0 ? r : -r;
}

TPointD RotatePoint(double px, double py, double cx, double cy, double angle) {
  const Extended a = angle * kDegree;
  const Extended c = trig::CosExtended(a);
  const Extended s = trig::SinExtended(a);
  const Extended dx = Extended(px) - cx;
  const Extended dy = Extended(py) - cy;
  TPointD turned;
  turned.x = static_cast<double>(cx + c * dx - s * dy);
  turned.y = static_cast<double>(cy + s * dx + c * dy);
  return turned;
}

double VecAngleRad(double dx, double dy) {
  if (Abs(Extended(dx)) < kZeroVector && Abs(Extended(dy)) < kZeroVector) return 0;
  // A negative zero y is the same direction as +0 (atan2 would give -pi for it, which the
  // full turn then makes a different angle than the pi of +0).
  if (dy == 0) dy = 0;
  double theta = static_cast<double>(trig::Atan2Extended(dy, dx));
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
  const Extended magnitude = Abs(Extended(angle));
  if (magnitude <= kAngleTolerance || Abs(magnitude - 360) <= kAngleTolerance) return 0;
  return angle;
}

double Distance(double x1, double y1, double x2, double y2) {
  const Extended dx = Extended(x2) - x1;
  const Extended dy = Extended(y2) - y1;
  return static_cast<double>(Sqrt(dx * dx + dy * dy));
}

bool SameValueEps(double a, double b) { return Abs(Extended(b) - a) <= kSameValueTolerance; }

double SinRad(double radians) { return trig::Sin(radians); }
double CosRad(double radians) { return trig::Cos(radians); }
