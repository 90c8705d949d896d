// Rounding and plane geometry with their exact constants.
#include <gtest/gtest.h>

#include <cmath>

#include "common/ExactFloat.h"
#include "common/MyFunc.h"

namespace {

TEST(Precision, ExtendedArithmeticHasA64BitSignificand) {
  // Everything below depends on the extended steps keeping 64 significant bits.
  volatile double half = 0.5;  // not folded at compile time
  const arith::Extended one = 1, tiny = arith::Extended::Exact(1, -63);
  EXPECT_NE(one + tiny * (2 * half), one);
  EXPECT_EQ(one + tiny / 2, one);  // a tie, to even
}

TEST(RoundDigits, Modes) {
  struct Case {
    int32_t digits;
    int32_t mode;
    double x;
    double result;
  };
  // clang-format off
  const Case cases[] = {
      {2, 0, 1.239, 1.23},   {2, 1, 1.2345, 1.24},  {2, 1, 1.2305, 1.23},  // remainder < 0.1
      {0, 2, 2.5, 3},        {0, 2, -2.5, -3},      {0, 0, -2.7, -2},
      {0, 1, -2.1, -3},      {0, 1, 2.05, 2},       {15, 2, 1.26, 1},
      {-1, 2, 1.26, 1},      {1, 7, 0.25, 0.3},     {3, 2, 1234.5675, 1234.568},
      {14, 0, 0.1, 0.1},     {8, 2, 1.0 / 3, 0.33333333},                 {0, 2, 0, 0},
      {2, 2, 100, 100},      {0, 1, 5, 5},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(RoundDigits(c.digits, c.mode, c.x), c.result)
        << c.digits << " " << c.mode << " " << c.x;
}

TEST(RotatePoint, ShortenedPi) {
  const TPointD turned = RotatePoint(1, 0, 0, 0, 90);
  // cos of 90 degrees with pi = 3.14159265358979 is about 1.6e-15, not 6e-17: the exact
  // cosine of the extended argument, rounded.
  EXPECT_EQ(FloatToText(turned.x), u"1.61923086181904E-15");
  EXPECT_EQ(turned.y, 1);
  const TPointD about = RotatePoint(3, 2, 1, 2, 180);
  EXPECT_NEAR(about.x, -1, 1e-14);
  EXPECT_NEAR(about.y, 2, 1e-14);
  const TPointD none = RotatePoint(5, 7, 1, 2, 0);
  EXPECT_EQ(none.x, 5);
  EXPECT_EQ(none.y, 7);
  const TPointD clockwise = RotatePoint(0, 1, 0, 0, -90);
  EXPECT_NEAR(clockwise.x, 1, 1e-15);
  EXPECT_NEAR(clockwise.y, 0, 1e-14);
}

TEST(VecAngle, CompassDirectionsAreSlightlyOff) {
  struct Case {
    double dx;
    double dy;
    double degrees;
  };
  // The exact doubles; in 15 digits 90.0000000000001, 180.0000000000002 and so on.
  // clang-format off
  const Case cases[] = {
      {1, 0, 0},
      {0, 1, 90.00000000000009},
      {-1, 0, 180.00000000000017},
      {0, -1, 269.9999999999999},
      {1, -1, 314.99999999999994},
      {0, 0, 0},
      {1e-15, -1e-15, 0},  // below the zero-vector tolerance
      {1, -1e-12, 0},      // within 1e-10 of 0
      {1, 1e-12, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(VecAngleDeg(c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
  EXPECT_EQ(FloatToText(VecAngleDeg(0, 1)), u"90.0000000000001");
  EXPECT_EQ(VecAngleRad(-1, 0), 3.141592653589793);
  EXPECT_GT(VecAngleRad(1, -1e-9), 6.28);  // beyond the tolerance: just below a full turn
  EXPECT_LT(VecAngleRad(1, -1e-9), 6.28318530717958);
}

TEST(VecAngle, NegativeZeroIsZero) {
  // The host may write "-0": the direction must not depend on the zero's sign.
  EXPECT_EQ(VecAngleDeg(-10, -0.0), VecAngleDeg(-10, 0.0));
  EXPECT_EQ(VecAngleDeg(-10, -0.0), 180.00000000000017);
  EXPECT_EQ(VecAngleRad(-1, -0.0), VecAngleRad(-1, 0.0));
  EXPECT_EQ(VecAngleDeg(10, -0.0), 0);
  EXPECT_EQ(VecAngleDeg(-0.0, 5), VecAngleDeg(0.0, 5));
}

TEST(NormalizeDeg, Folding) {
  struct Case {
    double angle;
    double result;
  };
  // clang-format off
  const Case cases[] = {
      {-30, 330},   {720, 0},       {359.99999999995, 0}, {1e-11, 0},    {-1e-11, 0},
      {360, 0},     {0, 0},         {45, 45},             {-720.5, 359.5}, {1080.25, 0.25},
      {360 - 1e-9, 360 - 1e-9},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(NormalizeDeg(c.angle), c.result) << c.angle;
  // Outside the angles the system passes: still an answer in [0, 360), and no endless loop.
  EXPECT_EQ(NormalizeDeg(1e300), std::fmod(1e300, 360.0));
  EXPECT_EQ(NormalizeDeg(-1e20) >= 0 && NormalizeDeg(-1e20) < 360, true);
  EXPECT_EQ(NormalizeDeg(INFINITY), 0);
  EXPECT_EQ(NormalizeDeg(NAN), 0);
}

TEST(Distance, Euclidean) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5);
  EXPECT_EQ(Distance(1, 1, 1, 1), 0);
  EXPECT_EQ(Distance(-1, -1, 2, 3), 5);
  // Extended intermediates: no overflow of the squares of large doubles.
  EXPECT_DOUBLE_EQ(Distance(0, 0, 3e200, 4e200), 5e200);
}

TEST(SameValueEps, BoundIncluded) {
  EXPECT_TRUE(SameValueEps(0, 1e-10));
  EXPECT_TRUE(SameValueEps(1e-10, 0));
  EXPECT_FALSE(SameValueEps(0, 1.1e-10));
  EXPECT_TRUE(SameValueEps(5, 5));
  EXPECT_FALSE(SameValueEps(1, 1.000001));
}

}  // namespace
