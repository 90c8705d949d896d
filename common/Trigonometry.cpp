// Correct rounding from a quadruple-precision evaluation (113 bits) with a proven error bound:
// rounding its result to 53 or 64 bits is the correct rounding of the exact value unless the
// exact value and the quadruple result can lie on different sides of a midpoint between two
// neighbours of the target format. That happens only when the quadruple result lies within
// its error bound of such a midpoint (for a random argument about once in 2^40 evaluations
// for extended, 2^51 for double). Then the value is evaluated again with pairs of quadruple
// numbers (about 220 bits), which decides the side.
//
// Only the basic operations of the quadruple type are used (+ - * /, comparisons, conversions:
// common/ExactFloat.h, the compiler's or the portable ones), with the bits of 2/pi, pi/2 and a few
// arc tangents from TrigonometryTables.h. Sine and cosine reduce the argument exactly against 2/pi
// (any finite double or extended number), then sum their series; the arc tangent reduces its ratio
// against the nearest j/64 and sums the series of the remaining small arc tangent.
#include "common/Trigonometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "common/ExactFloat.h"
#include "common/TrigonometryTables.h"

namespace trig {
namespace {

using arith::Extended;
using arith::Quad;

// The steps in double need the same few helpers as the types of common/ExactFloat.h.
bool IsFinite(double x) { return std::isfinite(x); }
double NextUp(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }
double NextDown(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }

// ---- Quadruple numbers: magnitude, powers of two and the bits -------------------------------

constexpr int kQuadBias = 16383;
constexpr int kQuadFractionBits = 112;

// The fields of binary128.
struct QuadFields {
  bool negative;
  int biasedExponent;
  std::uint64_t fractionHigh;  // the top 48 fraction bits
  std::uint64_t fractionLow;   // the other 64
};

QuadFields FieldsOf(Quad q) {
  const arith::QuadBits bits = q.Bits();
  return {(bits.high >> 63) != 0, static_cast<int>((bits.high >> 48) & 0x7fff),
          bits.high & ((std::uint64_t{1} << 48) - 1), bits.low};
}

// 2^e for e in the normal range [-16382, 16383].
Quad PowerOfTwo(int e) {
  return Quad::FromBits({static_cast<std::uint64_t>(e + kQuadBias) << 48, 0});
}

// q * 2^e, exact while the result is normal (in steps, since 2^e itself may not be).
Quad Scaled(Quad q, int e) {
  for (; e > 16000; e -= 16000) q *= PowerOfTwo(16000);
  for (; e < -16000; e += 16000) q *= PowerOfTwo(-16000);
  return q * PowerOfTwo(e);
}

// The exponent of a normal q: q / 2^e lies in [1, 2).
int ExponentOf(Quad q) { return FieldsOf(q).biasedExponent - kQuadBias; }

// ---- Pairs of quadruple numbers: hi + lo with |lo| at most half a unit of hi -----------------

struct QuadPair {
  Quad hi = 0;
  Quad lo = 0;
};

// A constant of the tables: the bits of hi and of lo.
constexpr QuadPair PairOf(const std::uint64_t (&parts)[2][2]) {
  return {Quad::FromBits({parts[0][0], parts[0][1]}), Quad::FromBits({parts[1][0], parts[1][1]})};
}

QuadPair FastTwoSum(Quad a, Quad b) {  // |a| >= |b| or a == 0
  const Quad s = a + b;
  return {s, b - (s - a)};
}

QuadPair TwoSum(Quad a, Quad b) {
  const Quad s = a + b;
  const Quad bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split of a 113-bit significand into two halves of at most 56 bits each, whose
// products are exact. Valid for |a| below 2^16000, far above any value split here.
QuadPair Split(Quad a) {
  constexpr Quad kSplitter = Quad(std::uint64_t{1} << 57) + 1;
  const Quad c = kSplitter * a;
  const Quad hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly as a pair (Dekker), barring underflow of the low products.
QuadPair TwoProduct(Quad a, Quad b) {
  const Quad p = a * b;
  const QuadPair x = Split(a), y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

QuadPair Add(QuadPair a, QuadPair b) {  // accurate also when a and b nearly cancel
  QuadPair s = TwoSum(a.hi, b.hi);
  const QuadPair t = TwoSum(a.lo, b.lo);
  s = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(s.hi, s.lo + t.lo);
}

QuadPair Negate(QuadPair a) { return {-a.hi, -a.lo}; }

QuadPair Multiply(QuadPair a, QuadPair b) {
  const QuadPair p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

QuadPair Multiply(QuadPair a, Quad b) {
  const QuadPair p = TwoProduct(a.hi, b);
  return FastTwoSum(p.hi, p.lo + a.lo * b);
}

QuadPair Divide(QuadPair a, Quad d) {
  const Quad q = a.hi / d;
  const QuadPair p = TwoProduct(q, d);
  const Quad remainder = ((a.hi - p.hi) - p.lo) + a.lo;  // a.hi - p.hi is exact
  return FastTwoSum(q, remainder / d);
}

QuadPair Divide(QuadPair a, QuadPair d) {
  const Quad q = a.hi / d.hi;
  const QuadPair remainder = Add(a, Negate(Multiply(d, q)));
  return FastTwoSum(q, remainder.hi / d.hi);
}

constexpr QuadPair kHalfPi = PairOf(tables::kHalfPi);

// ---- Argument reduction: x = (quadrant + fraction) right angles, modulo four ----------------
//
// For x = M 2^e (M the 113-bit integer significand) the bits t_i 2^-i of 2/pi with i <= e - 2
// add multiples of four right angles to x 2/pi and are skipped; a window of the next bits
// times M gives the quadrant and the fraction. Dropping the bits after the window errs by
// less than 2^(113 - s) right angles (s the fraction bits of the product), so the window grows
// until the fraction's leading bit lies 240 bits above that error.

struct RightAngles {
  unsigned quadrant;  // 0 ... 3
  QuadPair fraction;  // |fraction| <= 1/2 (to within the error), about 226 bits or hi alone
};

enum class FractionWords { High, HighAndLow };  // of the fraction to compute

constexpr int kWordBits = 32;
constexpr int kTableWords = static_cast<int>(std::size(tables::kTwoOverPi));
constexpr int kFirstWindowWords = 14;  // one pass for nearly every argument
constexpr int kSignificantBits = 113 + 240;
constexpr int kMaxProductWords = kTableWords + 4;

// `width` (<= 64) bits of a little-endian word array from bit `low` on; bits outside are 0.
std::uint64_t BitsAt(const std::uint32_t* words, int count, int low, int width) {
  const int first = low >= 0 ? low / kWordBits : -((-low + kWordBits - 1) / kWordBits);
  const int shift = low - first * kWordBits;
  std::uint64_t w[3];
  for (int i = 0; i < 3; ++i) {
    const int index = first + i;
    w[i] = index >= 0 && index < count ? words[index] : 0;
  }
  std::uint64_t bits = (w[1] << 32 | w[0]) >> shift;
  if (shift > 0) bits |= w[2] << (64 - shift);
  return width < 64 ? bits & ((std::uint64_t{1} << width) - 1) : bits;
}

// The 113 bits of `words` from bit `low` on, times 2^scale (exact).
Quad BitsAsQuad(const std::uint32_t* words, int count, int low, int scale) {
  const Quad integer = Quad(BitsAt(words, count, low + 64, 49)) * PowerOfTwo(64) +
                       Quad(BitsAt(words, count, low, 64));
  return integer * PowerOfTwo(scale);
}

// The same when bit `low` + 112 is set, built from the fields at once (no arithmetic).
Quad LeadingBitsAsQuad(const std::uint32_t* words, int count, int low, int scale) {
  return Quad::FromBits({static_cast<std::uint64_t>(scale + kQuadFractionBits + kQuadBias) << 48 |
                             BitsAt(words, count, low + 64, 48),
                         BitsAt(words, count, low, 64)});
}

RightAngles ReduceToRightAngles(Quad x, FractionWords wanted) {  // x normal and finite
  const QuadFields f = FieldsOf(x);
  const std::uint32_t m[4] = {static_cast<std::uint32_t>(f.fractionLow),
                              static_cast<std::uint32_t>(f.fractionLow >> 32),
                              static_cast<std::uint32_t>(f.fractionHigh),
                              static_cast<std::uint32_t>(f.fractionHigh >> 32) | 1u << 16};
  const int e = f.biasedExponent - kQuadBias - kQuadFractionBits;
  const int firstWord = e > 2 ? (e - 2) / kWordBits : 0;
  std::uint32_t product[kMaxProductWords];
  for (int window = kFirstWindowWords;; window += 4) {
    const int words = std::min(window, kTableWords - firstWord);
    const int count = words + 4;
    std::fill(product, product + count, 0);
    for (int j = 0; j < words; ++j) {  // product = M * the window, least significant first
      const std::uint64_t w = tables::kTwoOverPi[firstWord + words - 1 - j];
      std::uint64_t carry = 0;
      for (int i = 0; i < 4; ++i) {
        const std::uint64_t t = w * m[i] + product[i + j] + carry;
        product[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      product[j + 4] = static_cast<std::uint32_t>(carry);
    }
    const int s = kWordBits * (firstWord + words) - e;
    unsigned quadrant = static_cast<unsigned>(BitsAt(product, count, s, 2));
    const bool nextQuadrant = BitsAt(product, count, s - 1, 1) != 0;  // fraction >= 1/2
    if (nextQuadrant) {  // then the fraction is minus the two's complement of its bits
      ++quadrant;
      bool carry = true;
      for (int i = 0; i < count; ++i) {
        product[i] = ~product[i] + (carry ? 1 : 0);
        carry = carry && product[i] == 0;
      }
    }
    int lead = s - 1;  // of the fraction's magnitude, in units of 2^-s
    while (lead >= 0 && BitsAt(product, count, lead - 31, 32) == 0) lead -= 32;
    if (lead >= 0) lead += 32 - std::countl_zero(BitsAt(product, count, lead - 31, 32));
    if (lead < kSignificantBits && words == window) continue;
    if (lead < 0) return {quadrant & 3u, {}};  // never: no argument is that near a multiple
    QuadPair fraction{LeadingBitsAsQuad(product, count, lead - 112, lead - 112 - s), 0};
    if (wanted == FractionWords::HighAndLow)
      fraction.lo = BitsAsQuad(product, count, lead - 225, lead - 225 - s);
    if (nextQuadrant != f.negative) fraction = Negate(fraction);
    return {(f.negative ? 0u - quadrant : quadrant) & 3u, fraction};
  }
}

// Below this no reduction is needed: the series converge for |x| <= pi/4.
constexpr Quad kNoReductionBelow = 0.75;

// x = r + quadrant right angles (modulo four); r as a quadruple number with a relative error
// below 2^-111, or as a pair to about 224 bits.
struct ReducedQuad {
  unsigned quadrant;
  Quad r;
};
struct ReducedPair {
  unsigned quadrant;
  QuadPair r;
};

ReducedQuad ReduceQuad(Quad x) {
  if (Abs(x) < kNoReductionBelow) return {0, x};
  const RightAngles a = ReduceToRightAngles(x, FractionWords::High);
  return {a.quadrant, a.fraction.hi * kHalfPi.hi};
}

ReducedPair ReducePair(Quad x) {
  if (Abs(x) < kNoReductionBelow) return {0, {x, 0}};
  const RightAngles a = ReduceToRightAngles(x, FractionWords::HighAndLow);
  return {a.quadrant, Multiply(a.fraction, kHalfPi)};
}

// sin(r + n pi/2) and cos(r + n pi/2) from sin r or cos r.
bool UsesSine(bool sine, unsigned quadrant) { return sine == (quadrant % 2 == 0); }
bool IsNegated(bool sine, unsigned quadrant) {
  return sine ? quadrant >= 2 : quadrant == 1 || quadrant == 2;
}

// ---- Sine and cosine -------------------------------------------------------------------

// Taylor coefficients (-1)^k / (2k + first)! for k = 1 ... count, rounded to quadruple.
template <int count>
constexpr std::array<Quad, count> Coefficients(int first) {
  std::array<Quad, count> c{};
  Quad factorial = 1;
  int n = first;
  for (int k = 1; k <= count; ++k) {
    factorial *= Quad(n + 1) * Quad(n + 2);
    n += 2;
    c[k - 1] = (k % 2 ? -1 : 1) / factorial;
  }
  return c;
}
// A polynomial c[0] + z (c[1] + z (c[2] + ...)) in a small z whose later terms, each below
// 2^-66 of the value in every use here, are summed in double: their rounding errors stay
// below 2^-115 of the value, and double arithmetic is many times faster.
template <std::size_t quadTerms, std::size_t doubleTerms>
struct Polynomial {
  std::array<Quad, quadTerms> head;
  std::array<double, doubleTerms> tail;
};

template <std::size_t quadTerms, std::size_t doubleTerms>
constexpr Polynomial<quadTerms, doubleTerms> PolynomialOf(
    const std::array<Quad, quadTerms + doubleTerms>& c) {
  Polynomial<quadTerms, doubleTerms> p{};
  for (std::size_t k = 0; k < quadTerms; ++k) p.head[k] = c[k];
  for (std::size_t k = 0; k < doubleTerms; ++k) p.tail[k] = static_cast<double>(c[quadTerms + k]);
  return p;
}

template <std::size_t quadTerms, std::size_t doubleTerms>
Quad Horner(const Polynomial<quadTerms, doubleTerms>& p, Quad z) {
  const double zd = static_cast<double>(z);
  double tail = p.tail[doubleTerms - 1];
  for (std::size_t k = doubleTerms - 1; k-- > 0;) tail = p.tail[k] + zd * tail;
  Quad v = tail;
  for (std::size_t k = quadTerms; k-- > 0;) v = p.head[k] + z * v;
  return v;
}

// For |r| <= pi/4 the first terms left out, r^31/31! and r^32/32!, are below 2^-120 of the
// result; from r^21/21! and r^20/20! on they are below 2^-66 (of the result and of the
// polynomial's value).
constexpr auto kSinePolynomial = PolynomialOf<9, 5>(Coefficients<14>(1));    // r^3 ... r^29
constexpr auto kCosinePolynomial = PolynomialOf<9, 6>(Coefficients<15>(0));  // r^2 ... r^30

// sin x or cos x with a relative error below 2^-108 (reduction 2^-111, series a few units
// of 2^-113).
Quad SinCosQuad(Quad x, bool sine) {
  const ReducedQuad a = ReduceQuad(x);
  const Quad r2 = a.r * a.r;
  const Quad v = UsesSine(sine, a.quadrant) ? a.r + a.r * r2 * Horner(kSinePolynomial, r2)
                                            : 1 + r2 * Horner(kCosinePolynomial, r2);
  return IsNegated(sine, a.quadrant) ? -v : v;
}

// A series of pairs ends with its first term below this part of the sum.
constexpr Quad kSeriesEnd = Quad::Exact(1, -240);

// sin r or cos r for |r| <= pi/4 by their series, to about 220 bits.
QuadPair SeriesPair(QuadPair r, bool sine) {
  const QuadPair r2 = Multiply(r, r);
  QuadPair term = sine ? r : QuadPair{1, 0};
  QuadPair sum = term;
  for (int k = sine ? 2 : 1; k < 120; k += 2) {
    term = Negate(Divide(Multiply(term, r2), Quad(k) * Quad(k + 1)));
    sum = Add(sum, term);
    if (Abs(term.hi) < kSeriesEnd * Abs(sum.hi)) break;
  }
  return sum;
}

QuadPair SinCosPair(Quad x, bool sine) {
  const ReducedPair a = ReducePair(x);
  const QuadPair v = SeriesPair(a.r, UsesSine(sine, a.quadrant));
  return IsNegated(sine, a.quadrant) ? Negate(v) : v;
}

// ---- Arc tangent -----------------------------------------------------------------------
//
// atan t for 0 <= t <= 1 as atan c + atan u with c = j/64 the nearest and
// u = (t - c) / (1 + t c), |u| <= 1/128.

constexpr std::array<QuadPair, 65> kAtanOfSixtyFourths = [] {
  std::array<QuadPair, 65> a{};
  for (int j = 0; j <= 64; ++j) a[j] = PairOf(tables::kAtanOfSixtyFourths[j]);
  return a;
}();

// (-1)^k / (2k + 1) u^2k for k = 1 ... 9: u^21 / 21 is below 2^-140 of u, and from u^11 / 11
// on the terms are below 2^-73.
constexpr auto kAtanPolynomial = PolynomialOf<4, 5>([] {
  std::array<Quad, 9> c{};
  for (int k = 1; k <= 9; ++k) c[k - 1] = Quad(k % 2 ? -1 : 1) / (2 * k + 1);
  return c;
}());

int NearestSixtyFourth(Quad t) { return static_cast<int>(t * 64 + Quad(0.5)); }

// Relative error below 2^-109: t's own 2^-113, the table's 2^-113, a few units in u.
Quad AtanQuad(Quad t) {
  const int j = NearestSixtyFourth(t);
  const Quad c = Quad(j) / 64;
  const Quad u = (t - c) / (1 + t * c);  // t - c is exact
  const Quad u2 = u * u;
  return kAtanOfSixtyFourths[j].hi + (u + u * u2 * Horner(kAtanPolynomial, u2));
}

QuadPair AtanPair(QuadPair t) {
  const int j = NearestSixtyFourth(t.hi);
  const Quad c = Quad(j) / 64;
  const QuadPair u = Divide(Add(t, {-c, 0}), Add(Multiply(t, c), {1, 0}));
  const QuadPair u2 = Multiply(u, u);
  QuadPair power = u, sum = u;
  for (int k = 3; k < 80 && power.hi != 0; k += 2) {
    power = Negate(Multiply(power, u2));
    const QuadPair term = Divide(power, Quad(k));
    sum = Add(sum, term);
    if (Abs(term.hi) < kSeriesEnd * Abs(sum.hi)) break;
  }
  return Add(kAtanOfSixtyFourths[j], sum);
}

// The angle of (x, y) as (right angles) +- atan(over / under), over / under in [0, 1], and
// its sign; the exact values of zero and infinite coordinates come out of the same form.
struct Angle {
  int rightAngles;  // 0, 1 or 2
  bool subtract;
  Quad over, under;
  bool negative;
};

Angle AngleOf(Quad y, Quad x) {  // neither is NaN
  const Quad a = Abs(x), b = Abs(y);
  // The angle of (a, b) in [0, pi/2]: atan(over / under), or pi/2 less it when steep.
  const bool steep = b > a;
  Quad over = steep ? a : b, under = steep ? b : a;
  const Quad infinity = std::numeric_limits<double>::infinity();
  if (under == infinity) {  // infinite coordinates: the ratio 1 or 0
    over = over == infinity ? 1 : 0;
    under = 1;
  } else if (under == 0) {  // (0, 0): the angle 0
    under = 1;
  }
  // Westward (x negative, also -0) the angle is pi less that.
  const bool west = FieldsOf(x).negative;
  const int rightAngles = west ? (steep ? 1 : 2) : (steep ? 1 : 0);
  return {rightAngles, steep != west, over, under, FieldsOf(y).negative};
}

// Below this ratio the arc tangent is the ratio itself to far beyond any precision here.
constexpr Quad kTinyRatio = Quad::Exact(1, -16000);

bool IsTiny(const Angle& angle) {
  return angle.rightAngles == 0 && angle.over < angle.under * kTinyRatio;
}

Quad AngleQuad(const Angle& angle) {
  const Quad atan = AtanQuad(angle.over / angle.under);
  const Quad base = angle.rightAngles * kHalfPi.hi;
  return angle.subtract ? base - atan : base + atan;
}

constexpr Quad kNearSubnormal = Quad::Exact(1, -15000);

// over / under as a pair: the exact remainder of the quotient, with both scaled near 1.
QuadPair RatioPair(Quad over, Quad under) {
  if (over < under * kTinyRatio) return {over / under, 0};  // far below the precision here
  if (under < kNearSubnormal) {                             // subnormal or near: both up, exactly
    over = Scaled(over, 16000);
    under = Scaled(under, 16000);
  }
  const int shift = -ExponentOf(under);
  over = Scaled(over, shift);
  under = Scaled(under, shift);
  const Quad q = over / under;
  const QuadPair p = TwoProduct(q, under);
  return FastTwoSum(q, ((over - p.hi) - p.lo) / under);
}

QuadPair AnglePair(const Angle& angle) {
  const QuadPair atan = AtanPair(RatioPair(angle.over, angle.under));
  const QuadPair base = Multiply(kHalfPi, Quad(angle.rightAngles));
  return Add(base, angle.subtract ? Negate(atan) : atan);
}

// ---- Rounding -----------------------------------------------------------------------------

// Far above the error bounds of the quadruple evaluations (relative 2^-108): a result this near
// a midpoint is decided by the slow evaluation.
constexpr Quad kQuadErrorBound = Quad::Exact(1, -104);

// `q` rounded to T, unless it lies within its error bound of a midpoint of T: then
// `precise` (a pair near the exact value) decides.
template <class T, class Precise>
T RoundOnce(Quad q, Precise precise) {
  const T rounded = static_cast<T>(q);
  const Quad r = rounded;
  if (!IsFinite(rounded) || r == q) return rounded;
  const T neighbour = q > r ? NextUp(rounded) : NextDown(rounded);
  const Quad midpoint = (r + Quad(neighbour)) / 2;  // exact: 65 bits at most
  if (Abs(q - midpoint) > Abs(q) * kQuadErrorBound) return rounded;
  const QuadPair exact = precise();
  const Quad side = (exact.hi - midpoint) + exact.lo;  // the difference is exact: both near
  const bool beyond = q > r ? side > 0 : side < 0;
  return beyond ? neighbour : rounded;
}

// atan(over / under) for a ratio below kTinyRatio: the ratio less about its cube / 3, which
// never moves it across a rounding boundary, but a ratio exactly on a midpoint of the
// subnormal extended numbers goes to the neighbour nearer zero. The quadruple quotient carries
// at least 49 bits more than an extended number there; where it lands on a midpoint, the exact
// product midpoint * under, compared with over, tells the side.
Extended TinyArcTangent(Quad over, Quad under) {
  const Quad q = over / under;
  const auto rounded = static_cast<Extended>(q);
  const Quad r = rounded;
  if (r == q) return rounded;
  const Extended neighbour = q > r ? NextUp(rounded) : NextDown(rounded);  // both >= 0
  const Quad midpoint = (r + Quad(neighbour)) / 2;
  if (q != midpoint) return rounded;
  // over ~ midpoint * under; all three scaled exactly to normal numbers near each other.
  const int shift = -ExponentOf(under);
  const QuadPair product = TwoProduct(Scaled(midpoint, 16446), Scaled(under, shift));
  const Quad excess = (Scaled(over, shift + 16446) - product.hi) - product.lo;
  const bool above = excess > 0;  // an exact quotient is on the midpoint: atan is below
  const Extended lower = rounded < neighbour ? rounded : neighbour;
  const Extended upper = rounded < neighbour ? neighbour : rounded;
  return above ? upper : lower;
}

template <class T>
T SinCos(T radians, bool sine, bool slowOnly) {
  if (!IsFinite(radians)) return radians - radians;  // NaN  NOLINT(misc-redundant-expression)
  if (radians == 0) return sine ? radians : T(1);    // keeps the sign of zero
  const Quad x = radians;
  if (slowOnly) {
    const QuadPair p = SinCosPair(x, sine);
    return RoundOnce<T>(p.hi, [p] { return p; });
  }
  return RoundOnce<T>(SinCosQuad(x, sine), [x, sine] { return SinCosPair(x, sine); });
}

Extended Atan2(Extended y, Extended x, bool slowOnly) {
  if (IsNan(y) || IsNan(x)) return y + x;
  const Angle angle = AngleOf(y, x);
  Extended magnitude;
  if (IsTiny(angle)) {
    magnitude = TinyArcTangent(angle.over, angle.under);
  } else if (slowOnly) {
    const QuadPair p = AnglePair(angle);
    magnitude = RoundOnce<Extended>(p.hi, [p] { return p; });
  } else {
    magnitude = RoundOnce<Extended>(AngleQuad(angle), [&angle] { return AnglePair(angle); });
  }
  return angle.negative ? -magnitude : magnitude;
}

}  // namespace

double Sin(double radians) { return SinCos(radians, true, false); }
double Cos(double radians) { return SinCos(radians, false, false); }
Extended SinExtended(Extended radians) { return SinCos(radians, true, false); }
Extended CosExtended(Extended radians) { return SinCos(radians, false, false); }
Extended Atan2Extended(Extended y, Extended x) { return Atan2(y, x, false); }

namespace detail {

Extended SinExtendedSlow(Extended radians) { return SinCos(radians, true, true); }
Extended CosExtendedSlow(Extended radians) { return SinCos(radians, false, true); }
Extended Atan2ExtendedSlow(Extended y, Extended x) { return Atan2(y, x, true); }

}  // namespace detail
}  // namespace trig
