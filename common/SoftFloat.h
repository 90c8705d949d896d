// The x87 80-bit extended format and IEEE binary128 in portable C++ on 64-bit integers: every
// operation correctly rounded to nearest, ties to even, with the formats' subnormals,
// infinities and signed zeros, so the results have the same bits as the hardware's (x87
// `long double` with its precision at 64 bits, the compiler's `__float128`). NaN results are
// NaN, with no promise about their payload. common/ExactFloat.h picks these types or the
// hardware's; these are always compiled, so a test can run both side by side.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

#include "common/NumberOperators.h"

namespace arith {
namespace soft {

// ---- 128-bit unsigned integers ----------------------------------------------------------

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  constexpr bool IsZero() const { return (hi | lo) == 0; }
  friend constexpr bool operator==(U128, U128) = default;
};

constexpr bool Less(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
constexpr U128 Add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}
constexpr U128 Subtract(U128 a, U128 b) {  // a >= b, or modulo 2^128
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}
constexpr U128 ShiftLeft(U128 a, int n) {  // 0 <= n < 128
  if (n == 0) return a;
  if (n >= 64) return {a.lo << (n - 64), 0};
  return {a.hi << n | a.lo >> (64 - n), a.lo << n};
}
constexpr U128 ShiftRight(U128 a, int n) {  // 0 <= n < 128
  if (n == 0) return a;
  if (n >= 64) return {0, a.hi >> (n - 64)};
  return {a.hi >> n, a.lo >> n | a.hi << (64 - n)};
}
// a >> n with every bit shifted out ORed into bit 0, for any n >= 0.
constexpr U128 ShiftRightJam(U128 a, int n) {
  if (n == 0) return a;
  if (n >= 128) return {0, a.IsZero() ? 0u : 1u};
  const U128 kept = ShiftRight(a, n);
  const bool lost = !(ShiftLeft(kept, n) == a);
  return {kept.hi, kept.lo | (lost ? 1u : 0u)};
}
constexpr int LeadingZeros(U128 a) {
  return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}
constexpr U128 LowBits(int n) {  // 2^n - 1, 0 <= n <= 128
  if (n >= 128) return {~std::uint64_t{0}, ~std::uint64_t{0}};
  if (n >= 64) return {(std::uint64_t{1} << (n - 64)) - 1, ~std::uint64_t{0}};
  return {0, (std::uint64_t{1} << n) - 1};
}
constexpr U128 And(U128 a, U128 b) { return {a.hi & b.hi, a.lo & b.lo}; }

// The two word operations in 32-bit pieces, for any compiler.
constexpr U128 Multiply64Portable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), middle << 32 | (p00 & 0xffffffffu)};
}

// (high * 2^64 + low) / divisor for high < divisor, divisor's top bit set: the quotient and
// the remainder (two steps of 32-bit digits, as in Knuth's algorithm D).
struct WordQuotient {
  std::uint64_t quotient, remainder;
};
constexpr WordQuotient DivideWordsPortable(std::uint64_t high, std::uint64_t low,
                                           std::uint64_t divisor) {
  const std::uint64_t d1 = divisor >> 32, d0 = divisor & 0xffffffffu;
  std::uint64_t digits[2] = {};
  std::uint64_t rest = high;
  for (int step = 0; step < 2; ++step) {
    const std::uint64_t next = step == 0 ? low >> 32 : low & 0xffffffffu;
    // rest * 2^32 + next, with rest < divisor: the digit is at most 2^32 - 1.
    std::uint64_t q = rest / d1;
    std::uint64_t r = rest % d1;
    while (q > 0xffffffffu || q * d0 > (r << 32 | next)) {
      --q;
      r += d1;
      if (r > 0xffffffffu) break;
    }
    digits[step] = q;
    rest = (rest << 32 | next) - q * divisor;  // modulo 2^64: the true value is below divisor
  }
  return {digits[0] << 32 | digits[1], rest};
}

// Where the compiler has a 128-bit integer type, the word operations use it: one multiply or
// divide instruction instead of a few dozen (the same results; a test compares them).
#if defined(__SIZEOF_INT128__)
#define JWWGAIBU_WIDE_WORDS 1
__extension__ typedef unsigned __int128 WideWord;
#else
#define JWWGAIBU_WIDE_WORDS 0
#endif

constexpr U128 Multiply64(std::uint64_t a, std::uint64_t b) {
#if JWWGAIBU_WIDE_WORDS
  const WideWord p = static_cast<WideWord>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return Multiply64Portable(a, b);
#endif
}

constexpr WordQuotient DivideWords(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if JWWGAIBU_WIDE_WORDS
  const WideWord n = static_cast<WideWord>(high) << 64 | low;
  return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
#else
  return DivideWordsPortable(high, low, divisor);
#endif
}

// ---- Formats and unpacked values ---------------------------------------------------------

struct Format {
  int precision;  // significand bits, the leading one included
  int minExponent;
  int maxExponent;
  constexpr int Bias() const { return maxExponent; }
};
inline constexpr Format kDouble{53, -1022, 1023};
inline constexpr Format kExtended{64, -16382, 16383};
inline constexpr Format kQuad{113, -16382, 16383};

enum class Kind { Zero, Finite, Infinite, NaN };

// A value as sign, kind and, when finite and nonzero, significand * 2^(exponent - 127) with
// bit 127 of the significand set (so the value lies in [2^exponent, 2^(exponent + 1))).
struct Unpacked {
  Kind kind = Kind::Zero;
  bool negative = false;
  int exponent = 0;
  U128 significand;
};

constexpr Unpacked Normalized(bool negative, int exponent, U128 significand) {
  const int shift = LeadingZeros(significand);
  return {Kind::Finite, negative, exponent - shift, ShiftLeft(significand, shift)};
}

// The format's integer significand (precision bits at most, the leading one explicit) and
// biased exponent field (0 for subnormals and zero, all ones for infinity); NaN is marked.
struct Encoded {
  Kind kind = Kind::Zero;
  bool negative = false;
  int exponentField = 0;
  U128 significand;
};

// significand * 2^(exponent - 127), plus a little more when `sticky`, rounded to the format.
constexpr Encoded Round(const Format& f, bool negative, int exponent, U128 significand,
                        bool sticky) {
  const int p = f.precision;
  const int level = exponent < f.minExponent ? f.minExponent : exponent;
  const int shift = 128 - p + (level - exponent);
  U128 m;
  bool up = false;
  if (shift > 128) {
    up = false;  // below half the smallest subnormal
  } else if (shift == 128) {
    const U128 half{std::uint64_t{1} << 63, 0};
    up = Less(half, significand) || (significand == half && sticky);
  } else {
    m = ShiftRight(significand, shift);
    const U128 rest = And(significand, LowBits(shift));
    const U128 half = ShiftLeft(U128{0, 1}, shift - 1);
    up = Less(half, rest) || (rest == half && (sticky || (m.lo & 1) != 0));
  }
  int level2 = level;
  if (up) {
    m = Add(m, U128{0, 1});
    if (m == ShiftLeft(U128{0, 1}, p)) {
      m = ShiftRight(m, 1);
      ++level2;
    }
  }
  if (level2 > f.maxExponent) return {Kind::Infinite, negative, 2 * f.maxExponent + 1, {}};
  if (m.IsZero()) return {Kind::Zero, negative, 0, {}};
  const bool normal = !Less(m, ShiftLeft(U128{0, 1}, p - 1));
  return {Kind::Finite, negative, normal ? level2 + f.Bias() : 0, m};
}

constexpr Encoded Exactly(const Format& f, const Unpacked& u) {  // u is in the format
  switch (u.kind) {
    case Kind::Zero: return {Kind::Zero, u.negative, 0, {}};
    case Kind::Infinite: return {Kind::Infinite, u.negative, 2 * f.maxExponent + 1, {}};
    case Kind::NaN: return {Kind::NaN, u.negative, 2 * f.maxExponent + 1, {}};
    case Kind::Finite: break;
  }
  return Round(f, u.negative, u.exponent, u.significand, false);
}

constexpr Encoded Rounded(const Format& f, const Unpacked& u) {  // u of a wider format
  if (u.kind != Kind::Finite) return Exactly(f, u);
  return Round(f, u.negative, u.exponent, u.significand, false);
}

constexpr Unpacked DefaultNaN() { return {Kind::NaN, true, 0, {}}; }

// ---- Operations on unpacked values, rounded to a format ------------------------------------

constexpr bool MagnitudeLess(const Unpacked& a, const Unpacked& b) {  // both finite
  return a.exponent != b.exponent ? a.exponent < b.exponent : Less(a.significand, b.significand);
}

constexpr Encoded AddUnpacked(const Format& f, Unpacked a, Unpacked b) {
  if (a.kind == Kind::NaN) return Exactly(f, a);
  if (b.kind == Kind::NaN) return Exactly(f, b);
  if (a.kind == Kind::Infinite) {
    if (b.kind == Kind::Infinite && a.negative != b.negative) return Exactly(f, DefaultNaN());
    return Exactly(f, a);
  }
  if (b.kind == Kind::Infinite) return Exactly(f, b);
  if (a.kind == Kind::Zero && b.kind == Kind::Zero)
    return {Kind::Zero, a.negative && b.negative, 0, {}};
  if (a.kind == Kind::Zero) return Exactly(f, b);
  if (b.kind == Kind::Zero) return Exactly(f, a);
  if (MagnitudeLess(a, b)) std::swap(a, b);
  // Two bits of headroom for the carry; the smaller operand's lost bits jam into bit 0, far
  // below the rounding position (at least 15 bits below for every format here).
  const U128 big = ShiftRight(a.significand, 2);
  const U128 small = ShiftRightJam(ShiftRight(b.significand, 2), a.exponent - b.exponent);
  const U128 sum = a.negative == b.negative ? Add(big, small) : Subtract(big, small);
  if (sum.IsZero()) return {Kind::Zero, false, 0, {}};
  const Unpacked s = Normalized(a.negative, a.exponent + 2, sum);
  return Round(f, s.negative, s.exponent, s.significand, false);
}

constexpr Encoded MultiplyUnpacked(const Format& f, const Unpacked& a, const Unpacked& b) {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::NaN) return Exactly(f, a);
  if (b.kind == Kind::NaN) return Exactly(f, b);
  if (a.kind == Kind::Infinite || b.kind == Kind::Infinite) {
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) return Exactly(f, DefaultNaN());
    return Exactly(f, {Kind::Infinite, negative, 0, {}});
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) return {Kind::Zero, negative, 0, {}};
  // The 256-bit product of the significands, in [2^254, 2^256).
  const U128 ll = Multiply64(a.significand.lo, b.significand.lo);
  const U128 lh = Multiply64(a.significand.lo, b.significand.hi);
  const U128 hl = Multiply64(a.significand.hi, b.significand.lo);
  const U128 hh = Multiply64(a.significand.hi, b.significand.hi);
  U128 middle = Add(U128{0, ll.hi}, U128{0, lh.lo});
  middle = Add(middle, U128{0, hl.lo});
  const std::uint64_t w0 = ll.lo, w1 = middle.lo;
  U128 top = Add(hh, U128{0, lh.hi});
  top = Add(top, U128{0, hl.hi});
  top = Add(top, U128{0, middle.hi});
  bool sticky = (w0 | w1) != 0;
  int exponent = a.exponent + b.exponent + 1;
  if ((top.hi >> 63) == 0) {  // product below 2^255: one more bit from below
    top = ShiftLeft(top, 1);
    top.lo |= w1 >> 63;
    sticky = (w0 | (w1 << 1)) != 0;
    exponent -= 1;
  }
  return Round(f, negative, exponent, top, sticky);
}

constexpr Encoded DivideUnpacked(const Format& f, const Unpacked& a, const Unpacked& b) {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::NaN) return Exactly(f, a);
  if (b.kind == Kind::NaN) return Exactly(f, b);
  if (a.kind == Kind::Infinite) {
    if (b.kind == Kind::Infinite) return Exactly(f, DefaultNaN());
    return Exactly(f, {Kind::Infinite, negative, 0, {}});
  }
  if (b.kind == Kind::Infinite) return {Kind::Zero, negative, 0, {}};
  if (b.kind == Kind::Zero) {
    if (a.kind == Kind::Zero) return Exactly(f, DefaultNaN());
    return Exactly(f, {Kind::Infinite, negative, 0, {}});
  }
  if (a.kind == Kind::Zero) return {Kind::Zero, negative, 0, {}};
  const U128 x = a.significand, y = b.significand;
  if (x.lo == 0 && y.lo == 0) {  // 64-bit significands: two word divisions
    const bool first = x.hi >= y.hi;
    const std::uint64_t rest = first ? x.hi - y.hi : x.hi;
    const WordQuotient q1 = DivideWords(rest, 0, y.hi);
    const WordQuotient q2 = DivideWords(q1.remainder, 0, y.hi);
    if (first) {
      const U128 q{std::uint64_t{1} << 63 | q1.quotient >> 1, q1.quotient << 63 | q2.quotient >> 1};
      return Round(f, negative, a.exponent - b.exponent, q,
                   (q2.quotient & 1) != 0 || q2.remainder != 0);
    }
    return Round(f, negative, a.exponent - b.exponent - 1, U128{q1.quotient, q2.quotient},
                 q2.remainder != 0);
  }
  // One quotient bit per step: precision + 3 bits, the first possibly zero.
  const int steps = f.precision + 3;
  U128 remainder = x, quotient;
  bool carry = false;
  for (int i = 0; i < steps; ++i) {
    quotient = ShiftLeft(quotient, 1);
    if (carry || !Less(remainder, y)) {
      remainder = Subtract(remainder, y);
      quotient.lo |= 1;
    }
    carry = (remainder.hi >> 63) != 0;
    remainder = ShiftLeft(remainder, 1);
  }
  const Unpacked q = Normalized(negative, a.exponent - b.exponent - (steps - 1) + 127, quotient);
  return Round(f, negative, q.exponent, q.significand, carry || !remainder.IsZero());
}

// Square root for formats of at most 64 significand bits.
constexpr Encoded SqrtUnpacked(const Format& f, const Unpacked& a) {
  if (a.kind == Kind::NaN || a.kind == Kind::Zero) return Exactly(f, a);
  if (a.negative) return Exactly(f, DefaultNaN());
  if (a.kind == Kind::Infinite) return Exactly(f, a);
  // a = s 2^(exponent - 63); the root of s 2^x (x = 66 or 67, the rest even) has 65 or 66
  // bits: one beyond the precision, and a nonzero remainder as sticky (no root is a tie).
  const std::uint64_t s = a.significand.hi;
  const int t = a.exponent - 63;
  const int x = (t - 66) % 2 == 0 ? 66 : 67;
  U128 remainder, root;
  for (int pair = 65; pair >= 0; --pair) {
    const int shift = 2 * pair - x;
    std::uint64_t bits = 0;
    if (shift >= 0 && shift < 64)
      bits = (s >> shift) & 3;
    else if (shift == -1)
      bits = (s & 1) << 1;
    remainder = ShiftLeft(remainder, 2);
    remainder.lo |= bits;
    const U128 trial = Add(ShiftLeft(root, 2), U128{0, 1});
    root = ShiftLeft(root, 1);
    if (!Less(remainder, trial)) {
      remainder = Subtract(remainder, trial);
      root.lo |= 1;
    }
  }
  const Unpacked r = Normalized(false, (t - x) / 2 + 127, root);
  return Round(f, false, r.exponent, r.significand, !remainder.IsZero());
}

// x * 2^n.
constexpr Encoded ScaleUnpacked(const Format& f, Unpacked a, int n) {
  if (a.kind != Kind::Finite) return Exactly(f, a);
  const long long e = static_cast<long long>(a.exponent) + n;
  if (e > 4 * f.maxExponent) return Exactly(f, {Kind::Infinite, a.negative, 0, {}});
  if (e < 4 * f.minExponent) return {Kind::Zero, a.negative, 0, {}};
  return Round(f, a.negative, static_cast<int>(e), a.significand, false);
}

// Toward zero to an integer value.
constexpr Encoded TruncUnpacked(const Format& f, Unpacked a) {
  if (a.kind != Kind::Finite || a.exponent >= 127) return Exactly(f, a);
  if (a.exponent < 0) return {Kind::Zero, a.negative, 0, {}};
  a.significand = And(a.significand, ShiftLeft(LowBits(a.exponent + 1), 127 - a.exponent));
  return Exactly(f, a);
}

// The neighbour away from zero (`away`) or toward zero of a finite value, exactly.
constexpr Encoded NeighbourUnpacked(const Format& f, const Unpacked& a, bool away) {
  if (a.kind == Kind::Zero) {
    if (!away) return Exactly(f, a);
    return Round(f, a.negative, f.minExponent - f.precision + 1, U128{std::uint64_t{1} << 63, 0},
                 false);
  }
  const int level = a.exponent < f.minExponent ? f.minExponent : a.exponent;
  const bool powerOfTwo = a.significand == U128{std::uint64_t{1} << 63, 0};
  const int unit =
      level - f.precision + 1 -
      (!away && powerOfTwo && level == a.exponent && a.exponent > f.minExponent ? 1 : 0);
  const Unpacked step{Kind::Finite, away ? a.negative : !a.negative, unit,
                      U128{std::uint64_t{1} << 63, 0}};
  Encoded next = AddUnpacked(f, a, step);
  next.negative = a.negative;  // also for the zero next to the smallest subnormal
  return next;
}

// The order of two values, unordered when either is NaN; the two zeros are equivalent.
constexpr std::partial_ordering CompareUnpacked(const Unpacked& a, const Unpacked& b) {
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) return std::partial_ordering::unordered;
  if (a.kind == Kind::Zero && b.kind == Kind::Zero) return std::partial_ordering::equivalent;
  const auto sign = [](const Unpacked& u) {
    return u.kind == Kind::Zero ? 0 : u.negative ? -1 : 1;
  };
  if (sign(a) != sign(b)) return sign(a) <=> sign(b);
  // Of two negative values, the one of the larger magnitude is the smaller.
  const Unpacked& x = a.negative ? b : a;
  const Unpacked& y = a.negative ? a : b;
  const auto rank = [](const Unpacked& u) { return u.kind == Kind::Infinite ? 1 : 0; };
  if (rank(x) != rank(y)) return rank(x) <=> rank(y);
  if (x.kind != Kind::Finite) return std::partial_ordering::equivalent;
  return MagnitudeLess(x, y)   ? std::partial_ordering::less
         : MagnitudeLess(y, x) ? std::partial_ordering::greater
                               : std::partial_ordering::equivalent;
}

// Toward zero, for values whose integer part fits 64 bits.
constexpr std::uint64_t IntegerMagnitude(const Unpacked& a) {
  if (a.kind != Kind::Finite || a.exponent < 0 || a.exponent > 63) return 0;
  return a.significand.hi >> (63 - a.exponent);
}

constexpr Unpacked FromInteger(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return {Kind::Zero, negative, 0, {}};
  return Normalized(negative, 127, U128{0, magnitude});
}

// ---- The formats' bits -----------------------------------------------------------------------

constexpr Unpacked UnpackDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7ff) return {fraction ? Kind::NaN : Kind::Infinite, negative, 0, {}};
  if (field == 0 && fraction == 0) return {Kind::Zero, negative, 0, {}};
  const std::uint64_t m = field ? fraction | std::uint64_t{1} << 52 : fraction;
  const int e = field ? field - 1023 : -1022;
  return Normalized(negative, e - 52 + 127, U128{0, m});
}

constexpr double PackDouble(const Encoded& e) {
  std::uint64_t bits = std::uint64_t{e.negative} << 63;
  if (e.kind == Kind::NaN) {
    bits |= std::uint64_t{0xfff} << 51;
  } else {
    bits |= static_cast<std::uint64_t>(e.exponentField) << 52;
    bits |= e.significand.lo & ((std::uint64_t{1} << 52) - 1);
  }
  return std::bit_cast<double>(bits);
}

}  // namespace soft

// The x87 80-bit extended format: a 64-bit significand with its leading bit explicit and the
// sign with the 15-bit exponent, as the hardware stores them.
struct ExtendedBits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  friend constexpr bool operator==(ExtendedBits, ExtendedBits) = default;
};

// IEEE binary128 as two 64-bit halves.
struct QuadBits {
  std::uint64_t high = 0;  // sign, 15-bit exponent, the top 48 fraction bits
  std::uint64_t low = 0;
  friend constexpr bool operator==(QuadBits, QuadBits) = default;
};

class SoftQuad;

class SoftExtended : public NumberOperators<SoftExtended> {
 public:
  constexpr SoftExtended() = default;
  SoftExtended(long double) = delete;   // no silent rounding through double
  constexpr SoftExtended(double value)  // NOLINT: exact, as the hardware's
      : bits_(Pack(soft::Exactly(soft::kExtended, soft::UnpackDouble(value)))) {}
  template <std::integral I>
  constexpr SoftExtended(I value)  // NOLINT: exact (64 bits at most)
      : bits_(Pack(soft::Exactly(soft::kExtended, FromInteger(value)))) {}

  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    SoftExtended x;
    x.bits_ = bits;
    return x;
  }
  constexpr ExtendedBits Bits() const { return bits_; }
  // significand * 2^exponent, exact while the result is a normal number (for constants).
  static constexpr SoftExtended Exact(std::uint64_t significand, int exponent) {
    return FromEncoded(soft::ScaleUnpacked(soft::kExtended, FromInteger(significand), exponent));
  }

  explicit constexpr operator double() const {
    return soft::PackDouble(soft::Rounded(soft::kDouble, Unpack()));
  }
  template <std::integral I>
  explicit constexpr operator I() const {  // toward zero; the value must fit I
    const std::uint64_t m = soft::IntegerMagnitude(Unpack());
    return static_cast<I>(Unpack().negative ? 0 - m : m);
  }

  constexpr SoftExtended operator-() const {
    return FromBits({bits_.significand, static_cast<std::uint16_t>(bits_.signExponent ^ 0x8000)});
  }
  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return FromEncoded(soft::AddUnpacked(soft::kExtended, a.Unpack(), b.Unpack()));
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + -b; }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return FromEncoded(soft::MultiplyUnpacked(soft::kExtended, a.Unpack(), b.Unpack()));
  }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return FromEncoded(soft::DivideUnpacked(soft::kExtended, a.Unpack(), b.Unpack()));
  }
  static constexpr std::partial_ordering Order(SoftExtended a, SoftExtended b) {
    return soft::CompareUnpacked(a.Unpack(), b.Unpack());
  }

  friend constexpr SoftExtended Abs(SoftExtended x) {
    return FromBits(
        {x.bits_.significand, static_cast<std::uint16_t>(x.bits_.signExponent & 0x7fff)});
  }
  friend constexpr SoftExtended Sqrt(SoftExtended x) {
    return FromEncoded(soft::SqrtUnpacked(soft::kExtended, x.Unpack()));
  }
  friend constexpr SoftExtended Trunc(SoftExtended x) {
    return FromEncoded(soft::TruncUnpacked(soft::kExtended, x.Unpack()));
  }
  friend constexpr SoftExtended Ldexp(SoftExtended x, int n) {
    return FromEncoded(soft::ScaleUnpacked(soft::kExtended, x.Unpack(), n));
  }
  // The fraction in [0.5, 1) and *exponent with x = fraction * 2^*exponent; x itself and 0
  // for zero, infinities and NaN.
  friend constexpr SoftExtended Frexp(SoftExtended x, int* exponent) {
    soft::Unpacked u = x.Unpack();
    *exponent = 0;
    if (u.kind != soft::Kind::Finite) return x;
    *exponent = u.exponent + 1;
    u.exponent = -1;
    return FromEncoded(soft::Exactly(soft::kExtended, u));
  }
  friend constexpr bool IsFinite(SoftExtended x) {
    return (x.bits_.signExponent & 0x7fff) != 0x7fff;
  }
  friend constexpr bool IsNan(SoftExtended x) { return x.Unpack().kind == soft::Kind::NaN; }
  // The neighbours toward +infinity and -infinity of a finite value.
  friend constexpr SoftExtended NextUp(SoftExtended x) {
    soft::Unpacked u = x.Unpack();
    if (u.kind == soft::Kind::Zero) u.negative = false;
    return FromEncoded(soft::NeighbourUnpacked(soft::kExtended, u, !u.negative));
  }
  friend constexpr SoftExtended NextDown(SoftExtended x) {
    soft::Unpacked u = x.Unpack();
    if (u.kind == soft::Kind::Zero) u.negative = true;
    return FromEncoded(soft::NeighbourUnpacked(soft::kExtended, u, u.negative));
  }

 private:
  friend class SoftQuad;

  template <std::integral I>
  static constexpr soft::Unpacked FromInteger(I value) {
    if constexpr (std::signed_integral<I>) {
      const bool negative = value < 0;
      const auto magnitude = static_cast<std::uint64_t>(value);
      return soft::FromInteger(negative, negative ? 0 - magnitude : magnitude);
    } else {
      return soft::FromInteger(false, value);
    }
  }
  constexpr bool IsNegative() const { return (bits_.signExponent & 0x8000) != 0; }

  constexpr soft::Unpacked Unpack() const {
    const bool negative = IsNegative();
    const int field = bits_.signExponent & 0x7fff;
    const std::uint64_t m = bits_.significand;
    if (field == 0x7fff)
      return {(m << 1) != 0 ? soft::Kind::NaN : soft::Kind::Infinite, negative, 0, {}};
    if (m == 0) return {soft::Kind::Zero, negative, 0, {}};
    const int e = field ? field - soft::kExtended.Bias() : soft::kExtended.minExponent;
    return soft::Normalized(negative, e - 63 + 127, soft::U128{0, m});
  }
  static constexpr SoftExtended FromEncoded(const soft::Encoded& e) {
    const auto sign = static_cast<std::uint16_t>(e.negative ? 0x8000 : 0);
    if (e.kind == soft::Kind::NaN)
      return FromBits({std::uint64_t{3} << 62, static_cast<std::uint16_t>(sign | 0x7fff)});
    if (e.kind == soft::Kind::Infinite)
      return FromBits({std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 0x7fff)});
    return FromBits({e.significand.lo, static_cast<std::uint16_t>(sign | e.exponentField)});
  }
  static constexpr ExtendedBits Pack(const soft::Encoded& e) { return FromEncoded(e).bits_; }

  ExtendedBits bits_;
};

class SoftQuad : public NumberOperators<SoftQuad> {
 public:
  constexpr SoftQuad() = default;
  SoftQuad(long double) = delete;   // no silent rounding through double
  constexpr SoftQuad(double value)  // NOLINT: exact
      : bits_(Pack(soft::Exactly(soft::kQuad, soft::UnpackDouble(value)))) {}
  constexpr SoftQuad(SoftExtended value)  // NOLINT: exact
      : bits_(Pack(soft::Exactly(soft::kQuad, value.Unpack()))) {}
  template <std::integral I>
  constexpr SoftQuad(I value)  // NOLINT: exact
      : bits_(Pack(soft::Exactly(soft::kQuad, SoftExtended::FromInteger(value)))) {}

  static constexpr SoftQuad FromBits(QuadBits bits) {
    SoftQuad q;
    q.bits_ = bits;
    return q;
  }
  constexpr QuadBits Bits() const { return bits_; }
  static constexpr SoftQuad Exact(std::uint64_t significand, int exponent) {
    return FromEncoded(
        soft::ScaleUnpacked(soft::kQuad, SoftExtended::FromInteger(significand), exponent));
  }

  explicit constexpr operator double() const {
    return soft::PackDouble(soft::Rounded(soft::kDouble, Unpack()));
  }
  explicit constexpr operator SoftExtended() const {
    return SoftExtended::FromEncoded(soft::Rounded(soft::kExtended, Unpack()));
  }
  template <std::integral I>
  explicit constexpr operator I() const {  // toward zero; the value must fit I
    const std::uint64_t m = soft::IntegerMagnitude(Unpack());
    return static_cast<I>(Unpack().negative ? 0 - m : m);
  }

  constexpr SoftQuad operator-() const { return FromBits({bits_.high ^ kSignBit, bits_.low}); }
  friend constexpr SoftQuad operator+(SoftQuad a, SoftQuad b) {
    return FromEncoded(soft::AddUnpacked(soft::kQuad, a.Unpack(), b.Unpack()));
  }
  friend constexpr SoftQuad operator-(SoftQuad a, SoftQuad b) { return a + -b; }
  friend constexpr SoftQuad operator*(SoftQuad a, SoftQuad b) {
    return FromEncoded(soft::MultiplyUnpacked(soft::kQuad, a.Unpack(), b.Unpack()));
  }
  friend constexpr SoftQuad operator/(SoftQuad a, SoftQuad b) {
    return FromEncoded(soft::DivideUnpacked(soft::kQuad, a.Unpack(), b.Unpack()));
  }
  static constexpr std::partial_ordering Order(SoftQuad a, SoftQuad b) {
    return soft::CompareUnpacked(a.Unpack(), b.Unpack());
  }

  friend constexpr SoftQuad Abs(SoftQuad q) {
    return FromBits({q.bits_.high & ~kSignBit, q.bits_.low});
  }

 private:
  static constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

  constexpr soft::Unpacked Unpack() const {
    const bool negative = (bits_.high & kSignBit) != 0;
    const int field = static_cast<int>((bits_.high >> 48) & 0x7fff);
    const soft::U128 fraction{bits_.high & ((std::uint64_t{1} << 48) - 1), bits_.low};
    if (field == 0x7fff)
      return {fraction.IsZero() ? soft::Kind::Infinite : soft::Kind::NaN, negative, 0, {}};
    if (field == 0 && fraction.IsZero()) return {soft::Kind::Zero, negative, 0, {}};
    const soft::U128 m =
        field ? soft::U128{fraction.hi | std::uint64_t{1} << 48, fraction.lo} : fraction;
    const int e = field ? field - soft::kQuad.Bias() : soft::kQuad.minExponent;
    return soft::Normalized(negative, e - 112 + 127, m);
  }
  static constexpr SoftQuad FromEncoded(const soft::Encoded& e) {
    const std::uint64_t sign = e.negative ? kSignBit : 0;
    if (e.kind == soft::Kind::NaN) return FromBits({sign | std::uint64_t{0xffff} << 47, 0});
    return FromBits({sign | static_cast<std::uint64_t>(e.exponentField) << 48 |
                         (e.significand.hi & ((std::uint64_t{1} << 48) - 1)),
                     e.significand.lo});
  }
  static constexpr QuadBits Pack(const soft::Encoded& e) { return FromEncoded(e).bits_; }

  QuadBits bits_;
};

}  // namespace arith
