// No build of this project contracts `a * b + c` into one fused multiply-add: the product is
// rounded to double before the sum, as on a CPU without the instruction, so every CPU writes
// the same digits.
#include <gtest/gtest.h>

#include <cmath>

#include "MultiplyAdd.h"

namespace {

// (1 + 2^-30)(1 - 2^-30) = 1 - 2^-60 rounds to 1, so the sum with -1 is 0; fused, it is -2^-60.
const double kA = 1 + std::ldexp(1.0, -30), kB = 1 - std::ldexp(1.0, -30), kC = -1;

TEST(Contraction, ThePairTellsFusedFromRoundedTwice) {
  EXPECT_EQ(std::fma(kA, kB, kC), -std::ldexp(1.0, -60));
}

TEST(Contraction, LibraryCodeRoundsTheProductFirst) { EXPECT_EQ(ProductThenSum(kA, kB, kC), 0.0); }

TEST(Contraction, ProgramCodeRoundsTheProductFirst) {
  volatile double a = kA, b = kB, c = kC;  // not folded at compile time
  const double sum = a * b + c;
  EXPECT_EQ(sum, 0.0);
}

}  // namespace
