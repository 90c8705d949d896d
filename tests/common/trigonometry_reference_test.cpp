// Sine, cosine and arc tangent against an arbitrary-precision reference (MPFR): every result
// must be the exact function of its argument rounded once to the step's format. Built only
// natively, where MPFR is installed; the Windows build runs the same code (the byte
// comparison of the batch runs checks the bits agree).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/MyFunc.h"
#include "common/Trigonometry.h"

namespace {

// Enough bits that rounding the reference to 53 or 64 bits is the correct rounding for every
// argument tested (the hardest known cases need about 120).
constexpr mpfr_prec_t kReferenceBits = 300;

enum class Function { Sin, Cos };

class Reference {
 public:
  Reference() { mpfr_inits2(kReferenceBits, x_, y_, r_, static_cast<mpfr_ptr>(nullptr)); }
  ~Reference() { mpfr_clears(x_, y_, r_, static_cast<mpfr_ptr>(nullptr)); }

  long double Of(Function f, long double x, mpfr_prec_t bits) {
    mpfr_set_ld(x_, x, MPFR_RNDN);
    if (f == Function::Sin)
      mpfr_sin(r_, x_, MPFR_RNDN);
    else
      mpfr_cos(r_, x_, MPFR_RNDN);
    return Rounded(bits);
  }
  long double Atan2(long double y, long double x) {
    mpfr_set_ld(y_, y, MPFR_RNDN);
    mpfr_set_ld(x_, x, MPFR_RNDN);
    mpfr_atan2(r_, y_, x_, MPFR_RNDN);
    return Rounded(64);
  }

 private:
  long double Rounded(mpfr_prec_t bits) {
    mpfr_prec_round(r_, bits, MPFR_RNDN);
    const long double v = mpfr_get_ld(r_, MPFR_RNDN);
    mpfr_set_prec(r_, kReferenceBits);
    return v;
  }
  mpfr_t x_, y_, r_;
};

// The argument the program makes of an angle in degrees: t / 180 * pi with the shortened pi,
// as a double, and the extended one of RotatePoint.
double RadiansOf(double degrees) { return degrees / 180 * kPi; }
long double ExtendedRadiansOf(double degrees) { return degrees * (3.14159265358979L / 180); }

// Random angles, and angles within 1e-6 degrees of every multiple of 90 degrees over a few
// turns either way (where an imprecise reduction shows first).
std::vector<double> TestDegrees() {
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> anyAngle(-1080, 1080);
  std::uniform_real_distribution<double> nearby(-1e-6, 1e-6);
  std::vector<double> degrees;
  for (int i = 0; i < 20000; ++i) degrees.push_back(anyAngle(random));
  for (int k = -12; k <= 12; ++k) {
    degrees.push_back(90.0 * k);
    for (int i = 0; i < 400; ++i) degrees.push_back(90.0 * k + nearby(random));
    for (int ulps = 1; ulps <= 3; ++ulps) {
      degrees.push_back(std::nextafter(90.0 * k, 1e9));
      degrees.push_back(std::nextafter(90.0 * k, -1e9));
    }
  }
  return degrees;
}

// Raw radians: random magnitudes from tiny to large, and near multiples of the true pi / 2.
std::vector<long double> TestRadians() {
  std::mt19937_64 random(90);
  std::uniform_real_distribution<double> mantissa(1, 2);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_real_distribution<double> nearby(-1e-6, 1e-6);
  std::vector<long double> radians;
  for (int i = 0; i < 20000; ++i) {
    const long double x = std::ldexp(static_cast<long double>(mantissa(random)), exponent(random));
    radians.push_back(i % 2 ? x : -x);
  }
  const long double halfPi = 1.5707963267948966192313216916397514L;
  for (int k = -40; k <= 40; ++k)
    for (int i = 0; i < 100; ++i) radians.push_back(k * halfPi + nearby(random));
  return radians;
}

TEST(Trigonometry, DoubleStepsAreCorrectlyRounded) {
  Reference reference;
  for (const double degrees : TestDegrees()) {
    const double x = RadiansOf(degrees);
    ASSERT_EQ(SinRad(x), static_cast<double>(reference.Of(Function::Sin, x, 53))) << degrees;
    ASSERT_EQ(CosRad(x), static_cast<double>(reference.Of(Function::Cos, x, 53))) << degrees;
  }
  for (const long double x : TestRadians()) {
    const auto d = static_cast<double>(x);
    ASSERT_EQ(trig::Sin(d), static_cast<double>(reference.Of(Function::Sin, d, 53))) << d;
    ASSERT_EQ(trig::Cos(d), static_cast<double>(reference.Of(Function::Cos, d, 53))) << d;
  }
}

TEST(Trigonometry, ExtendedStepsAreCorrectlyRounded) {
  Reference reference;
  std::vector<long double> arguments;
  for (const double degrees : TestDegrees()) arguments.push_back(ExtendedRadiansOf(degrees));
  for (const long double x : TestRadians()) arguments.push_back(x);
  for (const long double x : arguments) {
    ASSERT_EQ(trig::SinExtended(x), reference.Of(Function::Sin, x, 64)) << static_cast<double>(x);
    ASSERT_EQ(trig::CosExtended(x), reference.Of(Function::Cos, x, 64)) << static_cast<double>(x);
  }
}

TEST(Trigonometry, Atan2IsCorrectlyRounded) {
  Reference reference;
  std::mt19937_64 random(360);
  std::uniform_real_distribution<double> coordinate(-5000, 5000);
  std::uniform_real_distribution<double> small(-1e-6, 1e-6);
  std::vector<std::pair<double, double>> vectors;  // (y, x)
  for (int i = 0; i < 20000; ++i) vectors.push_back({coordinate(random), coordinate(random)});
  // Near the axes, where the angle is near a multiple of 90 degrees.
  for (int i = 0; i < 4000; ++i) {
    const double along = coordinate(random);
    vectors.push_back({small(random), along});
    vectors.push_back({along, small(random)});
  }
  for (const auto& [y, x] : vectors)
    ASSERT_EQ(trig::Atan2Extended(y, x), reference.Atan2(y, x)) << y << "," << x;
  // The signed-zero rules.
  EXPECT_EQ(trig::Atan2Extended(0.0L, -1.0L), reference.Atan2(0.0L, -1.0L));
  EXPECT_EQ(trig::Atan2Extended(-0.0L, -1.0L), reference.Atan2(-0.0L, -1.0L));
  EXPECT_TRUE(std::signbit(trig::Atan2Extended(-0.0L, 1.0L)));
}

// The slower evaluation decides the rare results that lie too near a rounding boundary; it
// must be right on its own.
TEST(Trigonometry, SlowEvaluationIsCorrectlyRounded) {
  Reference reference;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> angle(-100, 100);
  std::uniform_real_distribution<double> coordinate(-5000, 5000);
  for (int i = 0; i < 3000; ++i) {
    const long double x = angle(random);
    ASSERT_EQ(trig::detail::SinExtendedSlow(x), reference.Of(Function::Sin, x, 64)) << static_cast<double>(x);
    ASSERT_EQ(trig::detail::CosExtendedSlow(x), reference.Of(Function::Cos, x, 64)) << static_cast<double>(x);
    const double y = coordinate(random), z = coordinate(random);
    ASSERT_EQ(trig::detail::Atan2ExtendedSlow(y, z), reference.Atan2(y, z)) << y << "," << z;
  }
  for (const long double x : TestRadians()) {
    if (std::fabs(x) > 1e6) continue;
    ASSERT_EQ(trig::detail::SinExtendedSlow(x), reference.Of(Function::Sin, x, 64)) << static_cast<double>(x);
  }
}

}  // namespace
