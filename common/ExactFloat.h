// The two number formats the exact steps work in, as types of their own: `arith::Extended`,
// the x87 80-bit extended format (64-bit significand), and `arith::Quad`, IEEE binary128.
// Where the compiler has both as hardware types (GCC and Clang on x86: `long double` and
// `__float128`) they are thin wrappers over those; elsewhere, or with
// JWWGAIBU_PORTABLE_ARITHMETIC=1, they are the portable software types of
// common/SoftFloat.h. Both give the same bits for every operation.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/NumberOperators.h"
#include "common/SoftFloat.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && \
    defined(__SIZEOF_FLOAT128__) && __LDBL_MANT_DIG__ == 64
#define JWWGAIBU_HARDWARE_TYPES 1
#else
#define JWWGAIBU_HARDWARE_TYPES 0
#endif

#ifndef JWWGAIBU_PORTABLE_ARITHMETIC
#define JWWGAIBU_PORTABLE_ARITHMETIC 0
#endif

namespace arith {

#if JWWGAIBU_HARDWARE_TYPES

// 2^n for a normal result, in constant expressions too (std::ldexp is not constexpr).
template <class T>
constexpr T PowerOfTwo(int n) {
  T result = 1, base = n < 0 ? T(0.5) : T(2);
  for (unsigned k = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n); k != 0;
       k >>= 1) {
    if (k & 1) result *= base;
    if (k > 1) base *= base;
  }
  return result;
}

class HardQuad;

class HardExtended : public NumberOperators<HardExtended> {
 public:
  constexpr HardExtended() = default;
  HardExtended(long double) = delete;  // only through Of(): no stray long double arithmetic
  constexpr HardExtended(double value) : v_(value) {}  // NOLINT: exact
  template <std::integral I>
  constexpr HardExtended(I value) : v_(static_cast<long double>(value)) {}  // NOLINT: exact

  static HardExtended FromBits(ExtendedBits bits) {
    long double v = 0;
    std::memcpy(&v, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &bits.signExponent, 2);
    return Of(v);
  }
  ExtendedBits Bits() const {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &v_, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&v_) + 8, 2);
    return bits;
  }
  static constexpr HardExtended Exact(std::uint64_t significand, int exponent) {
    return Of(static_cast<long double>(significand) * PowerOfTwo<long double>(exponent));
  }

  explicit constexpr operator double() const { return static_cast<double>(v_); }
  template <std::integral I>
  explicit constexpr operator I() const {
    return static_cast<I>(v_);
  }

  constexpr HardExtended operator-() const { return Of(-v_); }
  friend constexpr HardExtended operator+(HardExtended a, HardExtended b) {
    return Of(a.v_ + b.v_);
  }
  friend constexpr HardExtended operator-(HardExtended a, HardExtended b) {
    return Of(a.v_ - b.v_);
  }
  friend constexpr HardExtended operator*(HardExtended a, HardExtended b) {
    return Of(a.v_ * b.v_);
  }
  friend constexpr HardExtended operator/(HardExtended a, HardExtended b) {
    return Of(a.v_ / b.v_);
  }
  static constexpr std::partial_ordering Order(HardExtended a, HardExtended b) {
    return OrderOfValues(a.v_, b.v_);
  }

  friend HardExtended Abs(HardExtended x) { return Of(std::fabs(x.v_)); }
  friend HardExtended Sqrt(HardExtended x) { return Of(std::sqrt(x.v_)); }
  friend HardExtended Trunc(HardExtended x) { return Of(std::trunc(x.v_)); }
  friend HardExtended Ldexp(HardExtended x, int n) { return Of(std::ldexp(x.v_, n)); }
  friend HardExtended Frexp(HardExtended x, int* exponent) {
    return Of(std::frexp(x.v_, exponent));
  }
  friend bool IsFinite(HardExtended x) { return std::isfinite(x.v_); }
  friend bool IsNan(HardExtended x) { return std::isnan(x.v_); }
  // The neighbours are a matter of bits, taken from the portable type rather than from the C
  // library: MinGW's nextafterl gives other bits than the next value after a signed zero.
  friend HardExtended NextUp(HardExtended x) {
    return FromBits(NextUp(SoftExtended::FromBits(x.Bits())).Bits());
  }
  friend HardExtended NextDown(HardExtended x) {
    return FromBits(NextDown(SoftExtended::FromBits(x.Bits())).Bits());
  }

 private:
  friend class HardQuad;
  static constexpr HardExtended Of(long double v) {
    HardExtended x;
    x.v_ = v;
    return x;
  }
  long double v_ = 0;
};

class HardQuad : public NumberOperators<HardQuad> {
 public:
  constexpr HardQuad() = default;
  HardQuad(long double) = delete;                  // no stray long double arithmetic comes in
  constexpr HardQuad(double value) : v_(value) {}  // NOLINT: exact
  constexpr HardQuad(HardExtended value) : v_(value.v_) {}  // NOLINT: exact
  template <std::integral I>
  constexpr HardQuad(I value) : v_(static_cast<__float128>(value)) {}  // NOLINT: exact

  static constexpr HardQuad FromBits(QuadBits bits) {
    const std::uint64_t words[2] = {bits.low, bits.high};
    return Of(std::bit_cast<__float128>(words));
  }
  constexpr QuadBits Bits() const {
    const auto words = std::bit_cast<std::array<std::uint64_t, 2>>(v_);
    return {words[1], words[0]};
  }
  static constexpr HardQuad Exact(std::uint64_t significand, int exponent) {
    return Of(static_cast<__float128>(significand) * PowerOfTwo<__float128>(exponent));
  }

  explicit constexpr operator double() const { return static_cast<double>(v_); }
  explicit constexpr operator HardExtended() const {
    return HardExtended::Of(static_cast<long double>(v_));
  }
  template <std::integral I>
  explicit constexpr operator I() const {
    return static_cast<I>(v_);
  }

  constexpr HardQuad operator-() const { return Of(-v_); }
  friend constexpr HardQuad operator+(HardQuad a, HardQuad b) { return Of(a.v_ + b.v_); }
  friend constexpr HardQuad operator-(HardQuad a, HardQuad b) { return Of(a.v_ - b.v_); }
  friend constexpr HardQuad operator*(HardQuad a, HardQuad b) { return Of(a.v_ * b.v_); }
  friend constexpr HardQuad operator/(HardQuad a, HardQuad b) { return Of(a.v_ / b.v_); }
  static constexpr std::partial_ordering Order(HardQuad a, HardQuad b) {
    return OrderOfValues(a.v_, b.v_);
  }
  friend constexpr HardQuad Abs(HardQuad q) {
    const QuadBits bits = q.Bits();
    return FromBits({bits.high & ~(std::uint64_t{1} << 63), bits.low});
  }

 private:
  static constexpr HardQuad Of(__float128 v) {
    HardQuad q;
    q.v_ = v;
    return q;
  }
  __float128 v_ = 0;
};

#endif

#if JWWGAIBU_HARDWARE_TYPES && !JWWGAIBU_PORTABLE_ARITHMETIC
using Extended = HardExtended;
using Quad = HardQuad;
#else
using Extended = SoftExtended;
using Quad = SoftQuad;
#endif

}  // namespace arith
