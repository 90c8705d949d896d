// Correct rounding from libquadmath's results. sinq, cosq and atan2q are accurate to a few
// units in the last of 113 bits; rounding such a result to 53 or 64 bits is the correct
// rounding of the exact value unless the exact value and the quadruple result can lie on
// different sides of a midpoint between two neighbours of the target format. That happens
// only when the quadruple result lies within its error bound of such a midpoint (for a
// random argument about once in 2^40 evaluations for extended, 2^51 for double). Then the
// value is evaluated again with a pair of quadruple numbers (about 220 bits), which decides
// the side.
#include "common/Trigonometry.h"

#include <cmath>
#include <limits>

// libquadmath's functions, declared here rather than through <quadmath.h>, which only GCC
// finds (clang builds the fuzz targets against the same library).
extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 atan2q(__float128, __float128);
__float128 fmaq(__float128, __float128, __float128);
__float128 fabsq(__float128);
__float128 rintq(__float128);
__float128 fmodq(__float128, __float128);
}

namespace trig {
namespace {

using Quad = __float128;

// A quadruple constant from two extended parts (64 + 49 bits), which add exactly; standard
// C++ has no literal for the type.
constexpr Quad Joined(long double hi, long double lo) { return Quad(hi) + Quad(lo); }

// Far above the documented error of the quadruple functions (1 to 2 units in the last
// place, relative 2^-112): a result this near a midpoint is decided by the slow evaluation.
constexpr Quad kQuadErrorBound = Quad(0x1p-104L);

// ---- Pairs of quadruple numbers: hi + lo with |lo| at most half a unit of hi -------------

struct QuadPair {
  Quad hi = 0;
  Quad lo = 0;
};

QuadPair FastTwoSum(Quad a, Quad b) {  // |a| >= |b|
  const Quad s = a + b;
  return {s, b - (s - a)};
}

QuadPair TwoSum(Quad a, Quad b) {
  const Quad s = a + b;
  const Quad bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

QuadPair TwoProduct(Quad a, Quad b) {
  const Quad p = a * b;
  return {p, fmaq(a, b, -p)};  // fmaq rounds once, so this is the exact error of a * b
}

QuadPair Add(QuadPair a, QuadPair b) {
  const QuadPair s = TwoSum(a.hi, b.hi);
  return FastTwoSum(s.hi, s.lo + a.lo + b.lo);
}

QuadPair Negate(QuadPair a) { return {-a.hi, -a.lo}; }

QuadPair Multiply(QuadPair a, QuadPair b) {
  const QuadPair p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + a.hi * b.lo + a.lo * b.hi);
}

QuadPair Multiply(QuadPair a, Quad b) {
  const QuadPair p = TwoProduct(a.hi, b);
  return FastTwoSum(p.hi, p.lo + a.lo * b);
}

QuadPair Divide(QuadPair a, Quad d) {
  const Quad q1 = a.hi / d;
  const Quad remainder = fmaq(-q1, d, a.hi) + a.lo;
  return FastTwoSum(q1, remainder / d);
}

// pi / 2 in three quadruple parts (340 bits).
constexpr Quad kHalfPi1 = Joined(0xc.90fdaa22168c235p-3L, -0xe.ce675d1fc9p-69L);
constexpr Quad kHalfPi2 = Joined(0xe.68948127044533ep-118L, 0xc.74020bbea64p-183L);
constexpr Quad kHalfPi3 = Joined(-0x9.d8c9bb5d6bef0cep-232L, -0xe.5fd91083574p-298L);

// Beyond this the three-part reduction loses too many bits; the slow path keeps the
// quadruple result there (no angle of a drawing comes near it).
constexpr Quad kReductionLimit = Quad(0x1p62L);

// sin(r) and cos(r) for |r| <= pi/4 by their series, to about 220 bits.
QuadPair Series(QuadPair r, bool sine) {
  const QuadPair r2 = Multiply(r, r);
  QuadPair term = sine ? r : QuadPair{1, 0};
  QuadPair sum = term;
  for (int k = sine ? 2 : 1; k < 120; k += 2) {
    term = Negate(Divide(Multiply(term, r2), Quad(k) * Quad(k + 1)));
    sum = Add(sum, term);
    if (fabsq(term.hi) < Quad(0x1p-240L) * fabsq(sum.hi)) break;
  }
  return sum;
}

// sin(x) (or cos(x)) as a pair: x reduced by the nearest multiple n of pi / 2.
QuadPair SinCosPair(Quad x, bool sine) {
  const Quad n = rintq(x / kHalfPi1);
  QuadPair r = TwoSum(x, -TwoProduct(n, kHalfPi1).hi);
  r = Add(r, {-TwoProduct(n, kHalfPi1).lo, 0});
  r = Add(r, Negate(TwoProduct(n, kHalfPi2)));
  r = Add(r, {-n * kHalfPi3, 0});
  const long long quadrant = static_cast<long long>(fmodq(n, 4)) & 3;
  // sin(r + n pi/2) and cos(r + n pi/2) by the quadrant.
  const bool useSine = sine ? quadrant % 2 == 0 : quadrant % 2 == 1;
  const bool negative = sine ? quadrant >= 2 : quadrant == 1 || quadrant == 2;
  const QuadPair v = Series(r, useSine);
  return negative ? Negate(v) : v;
}

// atan2(y, x) as a pair: one Newton step on x sin t - y cos t = 0 from the quadruple result
// doubles its precision.
QuadPair Atan2Pair(Quad y, Quad x) {
  const Quad t = atan2q(y, x);
  const QuadPair s = SinCosPair(t, true);
  const QuadPair c = SinCosPair(t, false);
  const QuadPair f = Add(Multiply(s, x), Negate(Multiply(c, y)));
  const Quad slope = x * c.hi + y * s.hi;
  return FastTwoSum(t, -(f.hi + f.lo) / slope);
}

// `q` rounded to T, unless it lies within its error bound of a midpoint of T: then
// `precise` (a pair near the exact value) decides.
template <class T, class Precise>
T RoundOnce(Quad q, Precise precise) {
  const T rounded = static_cast<T>(q);
  const Quad r = rounded;
  if (!std::isfinite(rounded) || r == q) return rounded;
  const T neighbour =
      std::nextafter(rounded, q > r ? std::numeric_limits<T>::infinity()
                                    : -std::numeric_limits<T>::infinity());
  const Quad midpoint = (r + Quad(neighbour)) / 2;  // exact: 65 bits at most
  if (fabsq(q - midpoint) > fabsq(q) * kQuadErrorBound) return rounded;
  const QuadPair exact = precise();
  const Quad side = (exact.hi - midpoint) + exact.lo;  // the difference is exact: both near
  const bool beyond = q > r ? side > 0 : side < 0;
  return beyond ? neighbour : rounded;
}

bool Reducible(Quad x) { return fabsq(x) < kReductionLimit; }

template <class T>
T SinOf(Quad x) {
  return RoundOnce<T>(sinq(x), [x] { return Reducible(x) ? SinCosPair(x, true) : QuadPair{sinq(x), 0}; });
}

template <class T>
T CosOf(Quad x) {
  return RoundOnce<T>(cosq(x), [x] { return Reducible(x) ? SinCosPair(x, false) : QuadPair{cosq(x), 0}; });
}

}  // namespace

double Sin(double radians) { return SinOf<double>(radians); }
double Cos(double radians) { return CosOf<double>(radians); }
long double SinExtended(long double radians) { return SinOf<long double>(radians); }
long double CosExtended(long double radians) { return CosOf<long double>(radians); }

long double Atan2Extended(long double y, long double x) {
  const Quad qy = y, qx = x;
  // Zero and infinite arguments give exact results or multiples of pi/4, never near a
  // midpoint, so the pair is only evaluated for finite nonzero ones.
  return RoundOnce<long double>(atan2q(qy, qx), [qy, qx] { return Atan2Pair(qy, qx); });
}

namespace detail {

long double SinExtendedSlow(long double radians) {
  const QuadPair p = SinCosPair(radians, true);
  return RoundOnce<long double>(p.hi, [p] { return p; });
}

long double CosExtendedSlow(long double radians) {
  const QuadPair p = SinCosPair(radians, false);
  return RoundOnce<long double>(p.hi, [p] { return p; });
}

long double Atan2ExtendedSlow(long double y, long double x) {
  const QuadPair p = Atan2Pair(y, x);
  return RoundOnce<long double>(p.hi, [p] { return p; });
}

}  // namespace detail
}  // namespace trig
