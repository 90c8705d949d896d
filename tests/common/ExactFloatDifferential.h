// Runs every operation of the extended and quadruple types on the hardware's and on the
// portable arithmetic with the same operands and counts the results whose bits differ (both
// NaN counts as agreeing). For the differential test and the fuzz target; x86 only.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/ExactFloat.h"

#if JWWGAIBU_HARDWARE_TYPES

namespace exact_diff {

using arith::ExtendedBits;
using arith::HardExtended;
using arith::HardQuad;
using arith::QuadBits;
using arith::SoftExtended;
using arith::SoftQuad;

// Running totals that the Check functions add to, so one Count can span many operands. Only the
// first difference is described; later ones are just counted.
struct Count {
  std::uint64_t checks = 0;
  std::uint64_t differences = 0;
  std::string firstDifference;
};

// A value the hardware accepts as an operand: the x87's explicit leading bit set exactly for
// the normal numbers (no unnormals or pseudo-denormals, which the format's operations never
// produce).
inline ExtendedBits Canonical(ExtendedBits b) {
  const std::uint64_t top = std::uint64_t{1} << 63;
  // Field 0 means zero or a subnormal, so the leading bit is cleared. Every other field gets it
  // set, including 0x7fff of the infinities and NaNs. A significand of 5 becomes
  // 0x8000000000000005 under field 1 and stays 5 under field 0.
  if ((b.signExponent & 0x7fff) == 0)
    b.significand &= ~top;
  else
    b.significand |= top;
  return b;
}

// The shift drops the explicit leading bit, which an infinity has set too; what remains is nonzero
// only for a NaN.
inline bool IsNanBits(ExtendedBits b) {
  return (b.signExponent & 0x7fff) == 0x7fff && (b.significand << 1) != 0;
}
// Shifting by 16 drops the sign and the 15 exponent bits, leaving the 48 fraction bits of the high
// word to be joined with the 64 of the low one.
inline bool IsNanBits(QuadBits b) {
  return ((b.high >> 48) & 0x7fff) == 0x7fff && ((b.high << 16) | b.low) != 0;
}
inline bool IsNanBits(double d) { return std::isnan(d); }
// NaNs agree whatever their sign and payload. Everything else must match bit for bit, so +0 and -0
// count as different.
inline bool SameBits(ExtendedBits a, ExtendedBits b) {
  return a == b || (IsNanBits(a) && IsNanBits(b));
}
inline bool SameBits(QuadBits a, QuadBits b) { return a == b || (IsNanBits(a) && IsNanBits(b)); }
// Compares the bit patterns because == on doubles would take 0.0 and -0.0 as equal.
inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}
// The overloads above are not templates and win for the bit structs and double, so this one is
// left with the results for which == is enough.
template <class T>
bool SameBits(T a, T b) {  // integers and comparison results
  return a == b;
}

// Sign and exponent, a colon, then the significand, all in hex: 1.0 reads 3fff:8000000000000000.
// That is 21 characters and the terminator, well within the buffer.
inline std::string Describe(ExtendedBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.signExponent,
                static_cast<unsigned long long>(b.significand));
  return text;
}
// 1.0 reads 3fff000000000000:0000000000000000, which is 33 characters and the terminator.
inline std::string Describe(QuadBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llx:%016llx", static_cast<unsigned long long>(b.high),
                static_cast<unsigned long long>(b.low));
  return text;
}

// The hardware and software results must have one type, so callers pass Bits() or a plain value,
// never the arithmetic types themselves. The operands serve only the description.
template <class Result, class Operand>
void Expect(Count& count, const char* operation, Result hardware, Result software, Operand a,
            Operand b) {
  ++count.checks;
  if (SameBits(hardware, software)) return;
  // The count is raised on every difference, but the old value decides whether the text is built,
  // so the strings are put together once at most.
  if (count.differences++ == 0)
    count.firstDifference = std::string(operation) + " of " + Describe(a) + " and " + Describe(b);
}

// Takes any bit patterns, since both operands are made canonical first. Operations with one
// operand use a, and b is then only part of the description.
inline void CheckExtended(ExtendedBits a, ExtendedBits b, Count& count) {
  a = Canonical(a);
  b = Canonical(b);
  const HardExtended ha = HardExtended::FromBits(a), hb = HardExtended::FromBits(b);
  const SoftExtended sa = SoftExtended::FromBits(a), sb = SoftExtended::FromBits(b);
  Expect(count, "+", (ha + hb).Bits(), (sa + sb).Bits(), a, b);
  Expect(count, "-", (ha - hb).Bits(), (sa - sb).Bits(), a, b);
  Expect(count, "*", (ha * hb).Bits(), (sa * sb).Bits(), a, b);
  Expect(count, "/", (ha / hb).Bits(), (sa / sb).Bits(), a, b);
  Expect(count, "==", ha == hb, sa == sb, a, b);
  Expect(count, "<", ha < hb, sa < sb, a, b);
  Expect(count, "<=", ha <= hb, sa <= sb, a, b);
  Expect(count, ">", ha > hb, sa > sb, a, b);
  Expect(count, ">=", ha >= hb, sa >= sb, a, b);
  Expect(count, "sqrt", Sqrt(ha).Bits(), Sqrt(sa).Bits(), a, b);
  Expect(count, "abs", Abs(ha).Bits(), Abs(sa).Bits(), a, b);
  Expect(count, "-x", (-ha).Bits(), (-sa).Bits(), a, b);
  Expect(count, "trunc", Trunc(ha).Bits(), Trunc(sa).Bits(), a, b);
  // Takes the shift from b's significand, giving -20000 to 19999. That is wider than the exponent
  // range on either side, so overflow and underflow both occur. A b of 1.0 has significand 2^63,
  // whose remainder is 15808, so the shift is -4192.
  const int shift = static_cast<int>(b.significand % 40000) - 20000;
  Expect(count, "ldexp", Ldexp(ha, shift).Bits(), Ldexp(sa, shift).Bits(), a, b);
  // Each Frexp call writes its exponent before the next statement compares the two, so these
  // checks must stay in this order.
  int he = 0, se = 0;
  Expect(count, "frexp", Frexp(ha, &he).Bits(), Frexp(sa, &se).Bits(), a, b);
  Expect(count, "frexp exponent", he, se, a, b);
  Expect(count, "isfinite", IsFinite(ha), IsFinite(sa), a, b);
  Expect(count, "isnan", IsNan(ha), IsNan(sa), a, b);
  // The hardware side decides here and below which operands are tried; an IsFinite that disagrees
  // in software has already been counted above.
  if (IsFinite(ha)) {
    Expect(count, "nextup", NextUp(ha).Bits(), NextUp(sa).Bits(), a, b);
    Expect(count, "nextdown", NextDown(ha).Bits(), NextDown(sa).Bits(), a, b);
  }
  Expect(count, "to double", static_cast<double>(ha), static_cast<double>(sa), a, b);
  Expect(count, "to quad", HardQuad(ha).Bits(), SoftQuad(sa).Bits(), a, b);
  // Toward zero to an integer, where the value fits (elsewhere C++ leaves it undefined).
  if (IsFinite(ha) && Abs(ha) < HardExtended::Exact(1, 63))
    Expect(count, "to int64", static_cast<std::int64_t>(ha), static_cast<std::int64_t>(sa), a, b);
  // Both limits are needed: a negative value or one from 2^64 up has no defined conversion. -0
  // passes, as it compares equal to 0.
  if (IsFinite(ha) && ha >= 0 && ha < HardExtended::Exact(1, 64))
    Expect(count, "to uint64", static_cast<std::uint64_t>(ha), static_cast<std::uint64_t>(sa), a,
           b);
}

// Needs no canonical step: the quad format's leading bit is implied by the exponent and not
// stored, so every bit pattern is a proper operand.
inline void CheckQuad(QuadBits a, QuadBits b, Count& count) {
  const HardQuad ha = HardQuad::FromBits(a), hb = HardQuad::FromBits(b);
  const SoftQuad sa = SoftQuad::FromBits(a), sb = SoftQuad::FromBits(b);
  Expect(count, "quad +", (ha + hb).Bits(), (sa + sb).Bits(), a, b);
  Expect(count, "quad -", (ha - hb).Bits(), (sa - sb).Bits(), a, b);
  Expect(count, "quad *", (ha * hb).Bits(), (sa * sb).Bits(), a, b);
  Expect(count, "quad /", (ha / hb).Bits(), (sa / sb).Bits(), a, b);
  Expect(count, "quad ==", ha == hb, sa == sb, a, b);
  Expect(count, "quad <", ha < hb, sa < sb, a, b);
  Expect(count, "quad <=", ha <= hb, sa <= sb, a, b);
  Expect(count, "quad >", ha > hb, sa > sb, a, b);
  Expect(count, "quad >=", ha >= hb, sa >= sb, a, b);
  Expect(count, "quad abs", Abs(ha).Bits(), Abs(sa).Bits(), a, b);
  Expect(count, "quad to double", static_cast<double>(ha), static_cast<double>(sa), a, b);
  Expect(count, "quad to extended", static_cast<HardExtended>(ha).Bits(),
         static_cast<SoftExtended>(sa).Bits(), a, b);
  // NaN fails both comparisons and the infinities fail one, so neither reaches the cast. Fractions
  // just below 2^31 are cut to 2^31 - 1, which still fits.
  if (ha > -HardQuad::Exact(1, 31) && ha < HardQuad::Exact(1, 31))
    Expect(count, "quad to int", static_cast<int>(ha), static_cast<int>(sa), a, b);
}

// Conversions from double (exact) and back.
inline void CheckDouble(double d, Count& count) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  // Carries the double's own bits in the high word just so that Describe can print them; it is not
  // the quad of the same value. 1.0 shows as 3ff0000000000000 there.
  const QuadBits operand{bits, 0};
  Expect(count, "extended of double", HardExtended(d).Bits(), SoftExtended(d).Bits(), operand,
         operand);
  Expect(count, "quad of double", HardQuad(d).Bits(), SoftQuad(d).Bits(), operand, operand);
  Expect(count, "double of extended of double", static_cast<double>(HardExtended(d)),
         static_cast<double>(SoftExtended(d)), operand, operand);
}

inline void CheckIntegers(std::int64_t n, Count& count) {
  // The same 64 bits are tried under both readings: an n of -1 also tests 2^64 - 1.
  const auto u = static_cast<std::uint64_t>(n);
  const QuadBits operand{u, 0};
  Expect(count, "extended of int64", HardExtended(n).Bits(), SoftExtended(n).Bits(), operand,
         operand);
  Expect(count, "extended of uint64", HardExtended(u).Bits(), SoftExtended(u).Bits(), operand,
         operand);
  Expect(count, "quad of int64", HardQuad(n).Bits(), SoftQuad(n).Bits(), operand, operand);
  Expect(count, "quad of uint64", HardQuad(u).Bits(), SoftQuad(u).Bits(), operand, operand);
}

// ---- Operands ----------------------------------------------------------------------------

inline ExtendedBits MakeExtended(bool negative, int field, std::uint64_t significand) {
  // The field is the biased exponent, 16383 for values from 1 up to 2. Canonical sets or clears
  // the leading bit to suit it, so callers may pass any significand.
  return Canonical({significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field)});
}
// Only the low 48 bits of top48 are used, so callers can pass all ones or a whole high word
// without disturbing the sign and exponent.
inline QuadBits MakeQuad(bool negative, int field, std::uint64_t top48, std::uint64_t low) {
  return {(negative ? std::uint64_t{1} << 63 : 0) | static_cast<std::uint64_t>(field) << 48 |
              (top48 & ((std::uint64_t{1} << 48) - 1)),
          low};
}

// Zeros, subnormals (smallest, largest), the smallest and largest normals, infinities, NaN,
// one and its neighbours, halves (ties), and the double format's limits and midpoints.
inline std::vector<ExtendedBits> ExtendedEdges() {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63, kAll = ~std::uint64_t{0};
  // Fields 16383 + 63 and + 64 give 2^64 - 1 and 2^64, where the last bit is worth one or more.
  // 16383 - 64 gives 2^-64, half a unit in the last place of 1, so adding it to 1 is a tie. The
  // midpoints set bit 10, the highest of the 11 bits a double has no room for: 1 + 2^-53 goes down
  // to 1, 1 + 3 * 2^-53 up to 1 + 2^-51.
  const std::vector<ExtendedBits> positive = {
      MakeExtended(false, 0, 0), MakeExtended(false, 0, 1), MakeExtended(false, 0, kAll >> 1),
      MakeExtended(false, 0, kTop >> 1), MakeExtended(false, 1, kTop), MakeExtended(false, 1, kAll),
      MakeExtended(false, 0x7ffe, kAll), MakeExtended(false, 0x7ffe, kTop),
      MakeExtended(false, 0x7fff, kTop), MakeExtended(false, 0x7fff, kTop | kTop >> 1),
      MakeExtended(false, 16383, kTop), MakeExtended(false, 16383, kTop | 1),
      MakeExtended(false, 16382, kAll), MakeExtended(false, 16382, kTop),
      MakeExtended(false, 16383, kTop | 3), MakeExtended(false, 16383 + 63, kAll),
      MakeExtended(false, 16383 + 64, kTop), MakeExtended(false, 16383 - 64, kTop),
      // double: largest, beyond it by half a unit (rounds to infinity), smallest normal and
      // subnormal, half of the smallest subnormal, a midpoint between two doubles
      MakeExtended(false, 16383 + 1023, kAll << 11), MakeExtended(false, 16383 + 1023, kAll << 10),
      MakeExtended(false, 16383 - 1022, kTop), MakeExtended(false, 16383 - 1074, kTop),
      MakeExtended(false, 16383 - 1075, kTop), MakeExtended(false, 16383 - 1075, kTop | 1),
      MakeExtended(false, 16383, kTop | 1 << 10), MakeExtended(false, 16383, kTop | 3 << 10),
      MakeExtended(false, 16383 - 1030, kTop | 1 << 10),
      MakeExtended(false, 16383 + 3, std::uint64_t{0xa} << 60)};
  std::vector<ExtendedBits> all = positive;
  // Reads one vector and appends to the other, so the loop never walks a vector that is growing.
  // The negatives include -0 and -infinity.
  for (ExtendedBits b : positive) {
    b.signExponent |= 0x8000;
    all.push_back(b);
  }
  return all;
}

inline std::vector<QuadBits> QuadEdges() {
  constexpr std::uint64_t kAll = ~std::uint64_t{0};
  // An extended has 63 fraction bits, 48 from the high word and 15 from the low one. All ones
  // shifted left by 49 keeps just those 15, the largest extended; a shift of 48 adds the bit worth
  // half a unit, a tie.
  const std::vector<QuadBits> positive = {
      MakeQuad(false, 0, 0, 0), MakeQuad(false, 0, 0, 1), MakeQuad(false, 0, kAll, kAll),
      MakeQuad(false, 1, 0, 0), MakeQuad(false, 1, kAll, kAll), MakeQuad(false, 0x7ffe, kAll, kAll),
      MakeQuad(false, 0x7fff, 0, 0), MakeQuad(false, 0x7fff, std::uint64_t{1} << 47, 0),
      MakeQuad(false, 16383, 0, 0), MakeQuad(false, 16383, 0, 1),
      MakeQuad(false, 16382, kAll, kAll), MakeQuad(false, 16383, 0, 3),
      MakeQuad(false, 16383 + 112, kAll, kAll),
      // extended and double: largest, smallest normal and subnormal, midpoints
      MakeQuad(false, 16383 + 16383, kAll, kAll << 49),
      MakeQuad(false, 16383 + 16383, kAll, kAll << 48), MakeQuad(false, 1, 0, 0),
      MakeQuad(false, 16383 - 16445, 0, 0), MakeQuad(false, 16383 - 16446, 0, 0),
      MakeQuad(false, 16383 - 16446, 0, 1), MakeQuad(false, 16383 + 1023, kAll, kAll << 60),
      MakeQuad(false, 16383 + 1023, kAll, 0), MakeQuad(false, 16383 - 1074, 0, 0),
      MakeQuad(false, 16383 - 1075, 0, 0), MakeQuad(false, 16383, 0, std::uint64_t{1} << 48),
      MakeQuad(false, 16383, 0, std::uint64_t{3} << 48),
      MakeQuad(false, 16383, std::uint64_t{1} << 4, 0),
      MakeQuad(false, 16383, std::uint64_t{3} << 4, 0)};
  std::vector<QuadBits> all = positive;
  // Bit 63 of the high word is the sign; the low word is unchanged.
  for (QuadBits b : positive) all.push_back({b.high | std::uint64_t{1} << 63, b.low});
  return all;
}

inline std::vector<double> DoubleEdges() {
  using Limits = std::numeric_limits<double>;
  std::vector<double> values = {0.0,
                                Limits::denorm_min(),
                                Limits::min(),
                                Limits::max(),
                                Limits::infinity(),
                                Limits::quiet_NaN(),
                                1.0,
                                0.1,
                                1e-310};
  // The size is taken before the loop because every pass appends; comparing with values.size()
  // would never end.
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

// Significands with a random number of trailing zeros (so that exact results and ties are
// common) and exponents from the whole range, around one, or among the subnormals.
template <class Random>
std::uint64_t RandomSignificand(Random& random) {
  // At most 63, since shifting a 64-bit value by 64 is undefined. The generator has to return
  // 64-bit values for the same reason. With 60 zeros only the top four bits stay random.
  const unsigned zeros = static_cast<unsigned>(random() % 64);
  return random() >> zeros << zeros;
}

// Returns a biased exponent from 0 to 0x7fff, picking one of four ranges with equal chance.
template <class Random>
int RandomField(Random& random) {
  switch (random() % 4) {
    case 0: return static_cast<int>(random() % 0x8000);
    // Powers from 2^-70 to 2^69, a little more than the 64 bits of an extended significand on
    // either side of one.
    case 1: return 16383 + static_cast<int>(random() % 140) - 70;
    // Seven times in eight a field from 1 to 70, the smallest normals; otherwise 0, a zero or a
    // subnormal.
    case 2: return random() % 8 ? 1 + static_cast<int>(random() % 70) : 0;
    // Powers from 2^-1100 to 2^1099, past both ends of double's 2^-1074 to 2^1023, so that
    // narrowing also overflows and underflows.
    default: return 16383 + static_cast<int>(random() % 2200) - 1100;  // near double's range
  }
}

template <class Random>
ExtendedBits RandomExtended(Random& random) {
  // C++ leaves open the order in which the arguments draw from the generator, so one seed can give
  // other operands under another compiler.
  return MakeExtended(random() & 1, RandomField(random), RandomSignificand(random));
}

// A second operand whose exponent is often near the first's: cancellation, carries, ties.
template <class Random>
ExtendedBits RandomExtendedNear(Random& random, ExtendedBits a) {
  ExtendedBits b = RandomExtended(random);
  if (random() % 2) {
    // Half of the time b's exponent lies from 70 below to 69 above a's. Near the ends of the range
    // this can leave 0 to 0x7fff, so it is clamped below.
    const int field = (a.signExponent & 0x7fff) + static_cast<int>(random() % 140) - 70;
    b = MakeExtended(random() & 1,
                     field < 0        ? 0
                     : field > 0x7fff ? 0x7fff
                                      : field,
                     random() % 4 ? b.significand : a.significand ^ (random() & 7));
  }
  return b;
}

// The low word is 0 one time in three, which gives short values whose sums and products are often
// exact.
template <class Random>
QuadBits RandomQuad(Random& random) {
  return MakeQuad(random() & 1, RandomField(random), RandomSignificand(random),
                  random() % 3 ? RandomSignificand(random) : 0);
}

template <class Random>
QuadBits RandomQuadNear(Random& random, QuadBits a) {
  QuadBits b = RandomQuad(random);
  if (random() % 2) {
    // The distance goes up to 130 here because a quad significand has 113 bits; the 70 used for
    // extended would not separate the operands fully.
    const int field =
        static_cast<int>((a.high >> 48) & 0x7fff) + static_cast<int>(random() % 260) - 130;
    // One time in four each, the high word is a's with its last three bits varied and the low word
    // is a's own. With equal exponents and nearly equal words, a subtraction cancels most of the
    // leading bits.
    b = MakeQuad(random() & 1,
                 field < 0        ? 0
                 : field > 0x7fff ? 0x7fff
                                  : field,
                 random() % 4 ? b.high : a.high ^ (random() & 7), random() % 4 ? b.low : a.low);
  }
  return b;
}

}  // namespace exact_diff

#endif
