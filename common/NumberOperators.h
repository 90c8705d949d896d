// The operators every number class of the exact steps has in the same way. A class T derives
// from NumberOperators<T> and gives its own unary and binary + - * / and a static
// `Order(a, b)`; the compound assignments and the comparisons follow from those, so the four
// classes (portable and hardware, extended and quadruple) cannot differ in them. Order is
// unordered when either value is NaN, which makes every comparison but != false, as the
// hardware's.
#pragma once

#include <compare>

namespace arith {

template <class T>
class NumberOperators {
 public:
  friend constexpr T& operator+=(T& a, T b) { return a = a + b; }
  friend constexpr T& operator-=(T& a, T b) { return a = a - b; }
  friend constexpr T& operator*=(T& a, T b) { return a = a * b; }
  friend constexpr T& operator/=(T& a, T b) { return a = a / b; }
  friend constexpr bool operator==(T a, T b) {
    return T::Order(a, b) == std::partial_ordering::equivalent;
  }
  friend constexpr std::partial_ordering operator<=>(T a, T b) { return T::Order(a, b); }
};

// The order of two values of a built-in floating type, NaN unordered.
template <class F>
constexpr std::partial_ordering OrderOfValues(F a, F b) {
  if (a < b) return std::partial_ordering::less;
  if (b < a) return std::partial_ordering::greater;
  return a == b ? std::partial_ordering::equivalent : std::partial_ordering::unordered;
}

}  // namespace arith
