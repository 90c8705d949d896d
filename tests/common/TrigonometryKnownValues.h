// Arguments with their correctly rounded results, for the program's own test run on every
// build (also under Wine, where there is no reference): typical angles, the hardest
// reductions, the largest and smallest arguments, signed zeros, and arc tangents of extreme
// vectors. The reference tests check every value here against MPFR.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/ExactFloat.h"

namespace trig_known {

using arith::Extended;

// significand * 2^exponent in the extended format.
constexpr Extended E(std::uint64_t significand, int exponent) {
  return Extended::Exact(significand, exponent);
}

constexpr Extended kInfinity = std::numeric_limits<double>::infinity();
constexpr Extended kMax = E(0xffffffffffffffff, 16320);
constexpr Extended kMin = E(1, -16382);
constexpr Extended kTiny = E(1, -16445);

// A double argument: its sine and cosine rounded to double and to extended.
struct DoubleCase {
  double x;
  double sin, cos;
  Extended sinExtended, cosExtended;
};
// clang-format off
inline constexpr DoubleCase kDoubleCases[] = {
    {0.5235987755982988, 0x1.fffffffffffffp-2, 0x1.bb67ae8584cabp-1, E(0xfffffffffffff8d5, -65), E(0xddb3d742c26555af, -64)},
    {90.0 / 180 * 3.14159265358979, 0x1p+0, 0x1.d1a62633145cp-50, E(0x1, 0), E(0xe8d313198a2e037, -109)},
    {-2.1537410750528, -0x1.ab70d599f7bb3p-1, -0x1.19d9226881bffp-1, -E(0x6adc35667deeca33, -63), -E(0x119d9226881bff65, -61)},
    {1e22, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -E(0xda29d5bb5f9cb87d, -64), E(0x42f8b3bc0723ce4d, -63)},
    {0x1.fffffffffffffp1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, E(0xa297e4c59a74b5b1, -71), -E(0x7fff98bb3eadd4f, -59)},
    {6381956970095103 * 0x1p797, 0x1p+0, -0x1.14ae72e6ba22fp-61, E(0x1, 0), -E(0x8a5739735d1177a3, -124)},
    {-1e300, 0x1.a2c16b010e385p-1, -0x1.2699022adc4c1p-1, E(0x68b05ac0438e15b9, -63), -E(0x49a6408ab7130309, -63)},
    {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1p+0, E(0x1, -1074), E(0x1, 0)},
    {-0.0, -0x0p+0, 0x1p+0, -E(0, 0), E(0x1, 0)},
};
// clang-format on

struct ExtendedCase {
  Extended x, sin, cos;
};
// clang-format off
inline constexpr ExtendedCase kExtendedCases[] = {
    {90 * (E(0x6487ed5110b443ef, -61) / 180), E(0x1, 0), E(0xe95b13198a2e037, -109)},
    {E(0xffffffffffffffff, 16320), E(0x3f7f6752db4397df, -62), -E(0x800bbd0061d4f543, -66)},
    {9162392940060399122 * E(0x1, 16000), E(0x1, 0), -E(0xd5e3e21c9228027f, -128)},
    {-1709574369680320586 * E(0x1, 16319), E(0x1, 0), E(0x37c6674c273134b, -122)},
    {-E(0xd72cb2a95c7ef6cd, 16320), -E(0x20effc76993fed99, -65), E(0xff783fff16eced75, -64)},
    {E(0x1, -16445), E(0x1, -16445), E(0x1, 0)},
};
// clang-format on

struct Atan2Case {
  Extended y, x, angle;
};
// clang-format off
inline constexpr Atan2Case kAtan2Cases[] = {
    {1, 1, E(0xc90fdaa22168c235, -64)},
    {-2730.5, 910, -E(0x9fe28831fd49a85f, -63)},
    {0, -1, E(0xc90fdaa22168c235, -62)},
    {-0.0, -1, -E(0xc90fdaa22168c235, -62)},
    {-0.0, 0, -E(0, 0)},
    {3 * kTiny, 2, E(0x1, -16445)},
    {1, kMax, E(0x1, -16384)},
    {kMax, -kMin, E(0xc90fdaa22168c235, -63)},
    {-kInfinity, -kInfinity, -E(0x12d97c7f3321d235, -59)},
    {E(0x270f5ce193ce017, -13345), -E(0xf9b2ff649b8695d7, 1597), E(0xc90fdaa22168c235, -62)},
};
// clang-format on

// Equal values with the same sign of zero, or both NaN (doubles convert exactly).
inline bool Same(Extended a, Extended b) {
  return (IsNan(a) && IsNan(b)) ||
         (a == b && (a.Bits().signExponent >> 15) == (b.Bits().signExponent >> 15));
}

}  // namespace trig_known
