// Sine, cosine and arc tangent against an arbitrary-precision reference (MPFR): every result
// must be the exact function of its argument rounded once to the step's format. Built only
// natively, where MPFR is installed; every build checks the known values, which are checked
// against MPFR here (and the byte comparison of the batch runs checks the bits agree).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "common/Geometry.h"
#include "common/Trigonometry.h"
#include "common/TrigonometryTables.h"
#include "tests/common/TrigonometryKnownValues.h"

namespace {

using trig_known::Same;

// The reference computes in long double, which is the x87 extended format where this test is
// built (x86); the trigonometry's own extended type takes its bits.
arith::Extended ToExtended(long double x) {
  arith::ExtendedBits bits;
  std::memcpy(&bits.significand, &x, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return arith::Extended::FromBits(bits);
}
long double ToLongDouble(arith::Extended x) {
  const arith::ExtendedBits bits = x.Bits();
  long double v = 0;
  std::memcpy(&v, &bits.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &bits.signExponent, 2);
  return v;
}
bool SameLd(long double a, long double b) { return Same(ToExtended(a), ToExtended(b)); }

// The extended functions on long double.
namespace ld {
long double SinExtended(long double x) { return ToLongDouble(trig::SinExtended(ToExtended(x))); }
long double CosExtended(long double x) { return ToLongDouble(trig::CosExtended(ToExtended(x))); }
long double Atan2Extended(long double y, long double x) {
  return ToLongDouble(trig::Atan2Extended(ToExtended(y), ToExtended(x)));
}
long double SinExtendedSlow(long double x) {
  return ToLongDouble(trig::detail::SinExtendedSlow(ToExtended(x)));
}
long double CosExtendedSlow(long double x) {
  return ToLongDouble(trig::detail::CosExtendedSlow(ToExtended(x)));
}
long double Atan2ExtendedSlow(long double y, long double x) {
  return ToLongDouble(trig::detail::Atan2ExtendedSlow(ToExtended(y), ToExtended(x)));
}
}  // namespace ld

// The arguments' precision (exact for any long double).
constexpr mpfr_prec_t kReferenceBits = 300;

enum class Function { Sin, Cos };

class Reference {
 public:
  Reference() { mpfr_inits2(kReferenceBits, x_, y_, r_, static_cast<mpfr_ptr>(nullptr)); }
  ~Reference() { mpfr_clears(x_, y_, r_, static_cast<mpfr_ptr>(nullptr)); }

  long double Of(Function f, long double x, mpfr_prec_t bits) {
    mpfr_set_ld(x_, x, MPFR_RNDN);
    return RoundedOnce(bits, [this, f] {
      return f == Function::Sin ? mpfr_sin(r_, x_, MPFR_RNDN) : mpfr_cos(r_, x_, MPFR_RNDN);
    });
  }
  long double Atan2(long double y, long double x) {
    mpfr_set_ld(y_, y, MPFR_RNDN);
    mpfr_set_ld(x_, x, MPFR_RNDN);
    return RoundedOnce(64, [this] { return mpfr_atan2(r_, y_, x_, MPFR_RNDN); });
  }

 private:
  // The function evaluated straight into the target's precision and exponent range, so that
  // subnormal results are rounded once too.
  template <class Evaluate>
  long double RoundedOnce(mpfr_prec_t bits, Evaluate evaluate) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_prec(r_, bits);
    mpfr_set_emin(bits == 53 ? -1073 : -16444);
    mpfr_set_emax(bits == 53 ? 1024 : 16384);
    int inexact = evaluate();
    inexact = mpfr_check_range(r_, inexact, MPFR_RNDN);
    mpfr_subnormalize(r_, inexact, MPFR_RNDN);
    const long double v = mpfr_get_ld(r_, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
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
    ASSERT_EQ(ld::SinExtended(x), reference.Of(Function::Sin, x, 64)) << static_cast<double>(x);
    ASSERT_EQ(ld::CosExtended(x), reference.Of(Function::Cos, x, 64)) << static_cast<double>(x);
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
    ASSERT_EQ(ld::Atan2Extended(y, x), reference.Atan2(y, x)) << y << "," << x;
  // The signed-zero rules.
  EXPECT_EQ(ld::Atan2Extended(0.0L, -1.0L), reference.Atan2(0.0L, -1.0L));
  EXPECT_EQ(ld::Atan2Extended(-0.0L, -1.0L), reference.Atan2(-0.0L, -1.0L));
  EXPECT_TRUE(std::signbit(ld::Atan2Extended(-0.0L, 1.0L)));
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
    ASSERT_EQ(ld::SinExtendedSlow(x), reference.Of(Function::Sin, x, 64)) << static_cast<double>(x);
    ASSERT_EQ(ld::CosExtendedSlow(x), reference.Of(Function::Cos, x, 64)) << static_cast<double>(x);
    const double y = coordinate(random), z = coordinate(random);
    ASSERT_EQ(ld::Atan2ExtendedSlow(y, z), reference.Atan2(y, z)) << y << "," << z;
  }
  for (const long double x : TestRadians()) {
    if (std::fabs(x) > 1e6) continue;
    ASSERT_EQ(ld::SinExtendedSlow(x), reference.Of(Function::Sin, x, 64)) << static_cast<double>(x);
  }
}

// Arguments q 2^e nearest a multiple of pi/2 for their exponent, the hardest for a reduction:
// q the largest continued-fraction denominator below 2^bits of the fraction of 2^e 2/pi (the
// integer part adds whole right angles). With the negated ones.
std::vector<long double> NearMultiplesOfHalfPi(int bits, const std::vector<int>& exponents) {
  std::vector<long double> arguments;
  for (const int e : exponents) {
    mpfr_t v, a;
    mpfr_inits2(e + 600, v, a, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_ui_div(v, 2, v, MPFR_RNDN);
    mpfr_mul_2si(v, v, e, MPFR_RNDN);
    mpfr_frac(v, v, MPFR_RNDN);
    const long double limit = std::ldexp(1.0L, bits);
    long double previous = 0, denominator = 1;  // exact below 2^64
    for (int step = 0; step < 200; ++step) {
      mpfr_ui_div(v, 1, v, MPFR_RNDN);
      mpfr_floor(a, v);
      mpfr_sub(v, v, a, MPFR_RNDN);
      const long double next = mpfr_get_ld(a, MPFR_RNDN) * denominator + previous;
      if (next >= limit) break;
      previous = denominator;
      denominator = next;
    }
    mpfr_clears(v, a, static_cast<mpfr_ptr>(nullptr));
    arguments.push_back(std::ldexp(denominator, e));
    arguments.push_back(-std::ldexp(denominator, e));
  }
  return arguments;
}

// Any finite value of the format: random bits for double, a random 64-bit significand and
// exponent for long double.
std::vector<double> RandomDoubles(int count) {
  std::mt19937_64 random(1023);
  std::vector<double> values;
  while (static_cast<int>(values.size()) < count) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

std::vector<long double> RandomLongDoubles(int count) {
  std::mt19937_64 random(16383);
  std::uniform_int_distribution<int> exponent(-16445 - 63, 16320);
  std::vector<long double> values;
  for (int i = 0; i < count; ++i) {
    const long double significand = static_cast<long double>(random() | std::uint64_t{1} << 63);
    const long double v = std::ldexp(significand, exponent(random));  // subnormals rounded
    values.push_back(i % 2 ? v : -v);
  }
  return values;
}

// The binary128 number of the bits {high word, low word} (a normal number or zero).
void SetQuadBits(mpfr_t v, const std::uint64_t (&bits)[2]) {
  const int field = static_cast<int>((bits[0] >> 48) & 0x7fff);
  const std::uint64_t top = bits[0] & ((std::uint64_t{1} << 48) - 1);
  mpfr_set_ui(v, field == 0 ? top : top | std::uint64_t{1} << 48, MPFR_RNDN);  // 64-bit long
  mpfr_mul_2ui(v, v, 64, MPFR_RNDN);
  mpfr_add_ui(v, v, bits[1], MPFR_RNDN);
  mpfr_mul_2si(v, v, field == 0 ? 0 : field - 16383 - 112, MPFR_RNDN);
  if (bits[0] >> 63) mpfr_neg(v, v, MPFR_RNDN);
}

TEST(TrigonometryTables, MatchTheReference) {
  constexpr int kWords = static_cast<int>(std::size(trig::tables::kTwoOverPi));
  mpfr_t v, sum, part;
  mpfr_inits2(kWords * 32 + 64, v, sum, part, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_ui_div(v, 2, v, MPFR_RNDN);
  for (int i = 0; i < kWords; ++i) {
    mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
    const unsigned long word = mpfr_get_ui(v, MPFR_RNDZ);
    mpfr_sub_ui(v, v, word, MPFR_RNDN);
    ASSERT_EQ(trig::tables::kTwoOverPi[i], word) << "word " << i;
  }
  // The two quadruple numbers of each constant add up to it within 2^-224 of its value.
  const auto expectClose = [&](const std::uint64_t(&parts)[2][2], const char* what) {
    mpfr_set_ui(sum, 0, MPFR_RNDN);
    for (const auto& bits : parts) {
      SetQuadBits(part, bits);
      mpfr_add(sum, sum, part, MPFR_RNDN);  // exact at this precision
    }
    mpfr_sub(sum, sum, v, MPFR_RNDN);
    mpfr_mul_2si(sum, sum, 224, MPFR_RNDN);
    EXPECT_LE(mpfr_cmpabs(sum, v), 0) << what;
  };
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_div_2ui(v, v, 1, MPFR_RNDN);
  expectClose(trig::tables::kHalfPi, "pi/2");
  for (int j = 0; j <= 64; ++j) {
    mpfr_set_ui(v, j, MPFR_RNDN);
    mpfr_div_ui(v, v, 64, MPFR_RNDN);
    mpfr_atan(v, v, MPFR_RNDN);
    expectClose(trig::tables::kAtanOfSixtyFourths[j], "atan(j/64)");
  }
  mpfr_clears(v, sum, part, static_cast<mpfr_ptr>(nullptr));
}

// Every finite argument is reduced exactly: huge ones, the nearest to multiples of pi/2 for
// many exponents, subnormals and signed zeros.
TEST(Trigonometry, ArgumentsOfEverySizeAreCorrectlyRounded) {
  Reference reference;
  std::vector<double> doubles = {0.0,
                                 -0.0,
                                 std::numeric_limits<double>::denorm_min(),
                                 -0x1.8p-1070,
                                 std::numeric_limits<double>::min(),
                                 1e-300,
                                 1e-8,
                                 -1e-8,
                                 0.75,
                                 std::nextafter(0.75, 0.0),
                                 1e22,
                                 -1e22,
                                 1e300,
                                 std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max(),
                                 0x1p1023,
                                 0x1.0000000000001p1023,
                                 6381956970095103 * 0x1p797,
                                 -6381956970095103 * 0x1p797,
                                 0x1p53,
                                 0x1p64,
                                 0x1.921fb54442d18p0,
                                 0x1.921fb54442d18p1,
                                 1e15 * 1.5707963267948966};
  for (const long double x : NearMultiplesOfHalfPi(53, {0, 1, 10, 30, 60, 100, 300, 797, 900, 971}))
    doubles.push_back(static_cast<double>(x));
  for (const double x : RandomDoubles(2000)) doubles.push_back(x);
  for (const double x : doubles) {
    ASSERT_PRED2(SameLd, trig::Sin(x), reference.Of(Function::Sin, x, 53)) << x;
    ASSERT_PRED2(SameLd, trig::Cos(x), reference.Of(Function::Cos, x, 53)) << x;
    ASSERT_PRED2(SameLd, ld::SinExtended(x), reference.Of(Function::Sin, x, 64)) << x;
    ASSERT_PRED2(SameLd, ld::CosExtended(x), reference.Of(Function::Cos, x, 64)) << x;
  }

  std::vector<long double> longDoubles = {0.0L,
                                          -0.0L,
                                          std::numeric_limits<long double>::denorm_min(),
                                          -0x3p-16445L,
                                          std::numeric_limits<long double>::min(),
                                          1e4932L,
                                          -1e4932L,
                                          std::numeric_limits<long double>::max(),
                                          -std::numeric_limits<long double>::max(),
                                          0x1p16383L,
                                          0x8.000000000000001p16380L,
                                          1e22L,
                                          0xc.90fdaa22168c235p-3L,
                                          0xc.90fdaa22168c234p-2L};
  for (const long double x :
       NearMultiplesOfHalfPi(64, {0, 1, 20, 64, 100, 1000, 5000, 10000, 16000, 16256, 16319}))
    longDoubles.push_back(x);
  for (const long double x : RandomLongDoubles(2000)) longDoubles.push_back(x);
  for (const long double x : longDoubles) {
    const long double s = reference.Of(Function::Sin, x, 64);
    const long double c = reference.Of(Function::Cos, x, 64);
    ASSERT_PRED2(SameLd, ld::SinExtended(x), s) << static_cast<double>(x);
    ASSERT_PRED2(SameLd, ld::CosExtended(x), c) << static_cast<double>(x);
    ASSERT_PRED2(SameLd, ld::SinExtendedSlow(x), s) << static_cast<double>(x);
    ASSERT_PRED2(SameLd, ld::CosExtendedSlow(x), c) << static_cast<double>(x);
  }
}

TEST(Trigonometry, NonFiniteArgumentsGiveNaN) {
  for (const long double x :
       {std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(trig::Sin(static_cast<double>(x))));
    EXPECT_TRUE(std::isnan(trig::Cos(static_cast<double>(x))));
    EXPECT_TRUE(std::isnan(ld::SinExtended(x)));
    EXPECT_TRUE(std::isnan(ld::CosExtended(x)));
    EXPECT_TRUE(std::isnan(ld::SinExtendedSlow(x)));
  }
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(ld::Atan2Extended(nan, 1)));
  EXPECT_TRUE(std::isnan(ld::Atan2Extended(1, nan)));
  EXPECT_TRUE(std::isnan(ld::Atan2ExtendedSlow(nan, nan)));
}

// Zero and infinite coordinates (the signed-zero rules), ratios from the largest to the
// smallest long double, subnormal results (3 and 7 times the smallest over 2 lie on midpoints:
// the arc tangent, just below, goes to the neighbour nearer zero), each in all four quadrants.
TEST(Trigonometry, Atan2OfExtremeVectorsIsCorrectlyRounded) {
  Reference reference;
  using Limits = std::numeric_limits<long double>;
  const long double kInfinity = Limits::infinity(), kMax = Limits::max(), kMin = Limits::min(),
                    kTiny = Limits::denorm_min();
  struct Vector {
    long double y, x;
  };
  std::vector<Vector> vectors = {{0, 0},
                                 {0, 1},
                                 {1, 0},
                                 {0, kInfinity},
                                 {kInfinity, 0},
                                 {kInfinity, kInfinity},
                                 {kInfinity, 1},
                                 {1, kInfinity},
                                 {kMax, kInfinity},
                                 {1, 1},
                                 {kMax, kMax},
                                 {kTiny, kTiny},
                                 {1, kMax},
                                 {kMax, 1},
                                 {kTiny, 1},
                                 {kTiny, kMax},
                                 {kMax, kTiny},
                                 {kMin, kMax},
                                 {kMin, 3},
                                 {3 * kTiny, 2},
                                 {7 * kTiny, 2},
                                 {5 * kTiny, 3},
                                 {kTiny, 3 * kTiny},
                                 {1e-4000L, 1e500L},
                                 {1e-4900L, 1e30L},
                                 {0x1p-16000L, 1},
                                 {0x1.8p-16001L, 1},
                                 {1e-20L, 1},
                                 {1, 1e-20L},
                                 {1e-30L, 7},
                                 {3, 4},
                                 {0x1p-70L, 1},
                                 {1, 0x1.0000000000000002p0L}};
  const std::vector<long double> coordinates = RandomLongDoubles(2000);
  for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2)
    vectors.push_back({coordinates[i], coordinates[i + 1]});
  for (const Vector& v : vectors) {
    for (const long double ySign : {1.0L, -1.0L}) {
      for (const long double xSign : {1.0L, -1.0L}) {
        const long double y = ySign * v.y, x = xSign * v.x;
        const long double expected = reference.Atan2(y, x);
        ASSERT_PRED2(SameLd, ld::Atan2Extended(y, x), expected)
            << static_cast<double>(y) << "," << static_cast<double>(x);
        ASSERT_PRED2(SameLd, ld::Atan2ExtendedSlow(y, x), expected)
            << static_cast<double>(y) << "," << static_cast<double>(x);
      }
    }
  }
}

// The values every build checks (the program's own tests, also under Wine) are the reference's.
TEST(TrigonometryKnownValues, MatchTheReference) {
  Reference reference;
  for (const auto& c : trig_known::kDoubleCases) {
    EXPECT_PRED2(Same, c.sin, ToExtended(reference.Of(Function::Sin, c.x, 53))) << c.x;
    EXPECT_PRED2(Same, c.cos, ToExtended(reference.Of(Function::Cos, c.x, 53))) << c.x;
    EXPECT_PRED2(Same, c.sinExtended, ToExtended(reference.Of(Function::Sin, c.x, 64))) << c.x;
    EXPECT_PRED2(Same, c.cosExtended, ToExtended(reference.Of(Function::Cos, c.x, 64))) << c.x;
  }
  for (const auto& c : trig_known::kExtendedCases) {
    const long double x = ToLongDouble(c.x);
    EXPECT_PRED2(Same, c.sin, ToExtended(reference.Of(Function::Sin, x, 64)))
        << static_cast<double>(x);
    EXPECT_PRED2(Same, c.cos, ToExtended(reference.Of(Function::Cos, x, 64)))
        << static_cast<double>(x);
  }
  for (const auto& c : trig_known::kAtan2Cases)
    EXPECT_PRED2(Same, c.angle, ToExtended(reference.Atan2(ToLongDouble(c.y), ToLongDouble(c.x))))
        << static_cast<double>(c.y) << "," << static_cast<double>(c.x);
}

}  // namespace
