// Arguments with their correctly rounded results, for the program's own test run on every
// build (also under Wine, where there is no reference): typical angles, the hardest
// reductions, the largest and smallest arguments, signed zeros, and arc tangents of extreme
// vectors. The reference tests check every value here against MPFR.
#pragma once

#include <cmath>
#include <limits>

namespace trig_known {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kMax = std::numeric_limits<long double>::max();
constexpr long double kMin = std::numeric_limits<long double>::min();
constexpr long double kTiny = std::numeric_limits<long double>::denorm_min();

// A double argument: its sine and cosine rounded to double and to extended.
struct DoubleCase {
  double x;
  double sin, cos;
  long double sinExtended, cosExtended;
};
inline constexpr DoubleCase kDoubleCases[] = {
    {0.5235987755982988, 0x1.fffffffffffffp-2, 0x1.bb67ae8584cabp-1, 0xf.ffffffffffff8d5p-5L, 0xd.db3d742c26555afp-4L},
    {90.0 / 180 * 3.14159265358979, 0x1p+0, 0x1.d1a62633145cp-50, 0x8p-3L, 0xe.8d313198a2e037p-53L},
    {-2.1537410750528, -0x1.ab70d599f7bb3p-1, -0x1.19d9226881bffp-1, -0xd.5b86accfbdd9466p-4L, -0x8.cec913440dffb28p-4L},
    {1e22, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -0xd.a29d5bb5f9cb87dp-4L, 0x8.5f167780e479c9ap-4L},
    {0x1.fffffffffffffp1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, 0xa.297e4c59a74b5b1p-11L, -0xf.fff31767d5ba9ep-4L},
    {6381956970095103 * 0x1p797, 0x1p+0, -0x1.14ae72e6ba22fp-61, 0x8p-3L, -0x8.a5739735d1177a3p-64L},
    {-1e300, 0x1.a2c16b010e385p-1, -0x1.2699022adc4c1p-1, 0xd.160b580871c2b72p-4L, -0x9.34c81156e260612p-4L},
    {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1p+0, 0x8p-1077L, 0x8p-3L},
    {-0.0, -0x0p+0, 0x1p+0, -0x0p+0L, 0x8p-3L},
};

struct ExtendedCase {
  long double x, sin, cos;
};
inline constexpr ExtendedCase kExtendedCases[] = {
    {90 * (3.14159265358979L / 180), 0x8p-3L, 0xe.95b13198a2e037p-53L},
    {0xf.fffffffffffffffp16380L, 0xf.dfd9d4b6d0e5f7cp-4L, -0x8.00bbd0061d4f543p-6L},
    {9162392940060399122 * 0x1p16000L, 0x8p-3L, -0xd.5e3e21c9228027fp-68L},
    {-1709574369680320586 * 0x1p16319L, 0x8p-3L, 0xd.f199d309cc4d2cp-68L},
    {-1e4932L, -0x8.3bff1da64ffb664p-7L, 0xf.f783fff16eced75p-4L},
    {0x0.000000000000001p-16385L, 0x0.000000000000001p-16385L, 0x8p-3L},
};

struct Atan2Case {
  long double y, x, angle;
};
inline constexpr Atan2Case kAtan2Cases[] = {
    {1, 1, 0xc.90fdaa22168c235p-4L},
    {-2730.5, 910, -0x9.fe28831fd49a85fp-3L},
    {0, -1, 0xc.90fdaa22168c235p-2L},
    {-0.0L, -1, -0xc.90fdaa22168c235p-2L},
    {-0.0L, 0, -0x0p+0L},
    {3 * kTiny, 2, 0x0.000000000000001p-16385L},
    {1, kMax, 0x2p-16385L},
    {kMax, -kMin, 0xc.90fdaa22168c235p-3L},
    {-kInfinity, -kInfinity, -0x9.6cbe3f9990e91a8p-2L},
    {1e-4000L, -1e500L, 0xc.90fdaa22168c235p-2L},
};

// Equal values with the same sign of zero, or both NaN.
inline bool Same(long double a, long double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

}  // namespace trig_known
