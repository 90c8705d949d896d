// The portable extended and quadruple arithmetic against the hardware's, bit for bit: every
// operation over a table of edge values (all pairs) and over millions of seeded random
// operands. Runs where the compiler has the hardware types (x86); NaN results only need to be
// NaN on both sides (their payloads are nobody's business).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "common/ExactFloat.h"
#include "tests/common/ExactFloatDifferential.h"

namespace {

// The word operations in 32-bit pieces give what the 128-bit integer type gives.
TEST(SoftFloat, PortableWordOperationsAgree) {
#if JWWGAIBU_WIDE_WORDS
  std::mt19937_64 random(24);
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
    ASSERT_EQ(arith::soft::Multiply64Portable(a, b), arith::soft::Multiply64(a, b))
        << a << " " << b;
    const std::uint64_t divisor = random() | std::uint64_t{1} << 63;
    const std::uint64_t high = random() % divisor, low = random() >> (random() % 64);
    const auto portable = arith::soft::DivideWordsPortable(high, low, divisor);
    const auto wide = arith::soft::DivideWords(high, low, divisor);
    ASSERT_EQ(portable.quotient, wide.quotient) << high << " " << low << " " << divisor;
    ASSERT_EQ(portable.remainder, wide.remainder) << high << " " << low << " " << divisor;
  }
#else
  GTEST_SKIP() << "no 128-bit integer type to compare with";
#endif
}

#if JWWGAIBU_HARDWARE_TYPES

using exact_diff::Count;

TEST(ExactFloat, EdgeValuesAgreeWithTheHardware) {
  const std::vector<arith::ExtendedBits> extended = exact_diff::ExtendedEdges();
  const std::vector<arith::QuadBits> quad = exact_diff::QuadEdges();
  Count count;
  for (const auto& a : extended) {
    for (const auto& b : extended) exact_diff::CheckExtended(a, b, count);
  }
  for (const auto& a : quad) {
    for (const auto& b : quad) exact_diff::CheckQuad(a, b, count);
  }
  for (const double d : exact_diff::DoubleEdges()) exact_diff::CheckDouble(d, count);
  EXPECT_EQ(count.differences, 0u) << count.firstDifference;
  std::printf("edge values: %zu extended and %zu quadruple operands, %llu comparisons\n",
              extended.size(), quad.size(), static_cast<unsigned long long>(count.checks));
}

TEST(ExactFloat, RandomOperandsAgreeWithTheHardware) {
  constexpr int kPairs = 2'000'000;
  std::mt19937_64 random(20261217);
  Count count;
  for (int i = 0; i < kPairs; ++i) {
    const arith::ExtendedBits a = exact_diff::RandomExtended(random);
    const arith::ExtendedBits b = exact_diff::RandomExtendedNear(random, a);
    exact_diff::CheckExtended(a, b, count);
    const arith::QuadBits p = exact_diff::RandomQuad(random);
    const arith::QuadBits q = exact_diff::RandomQuadNear(random, p);
    exact_diff::CheckQuad(p, q, count);
    exact_diff::CheckDouble(std::bit_cast<double>(random()), count);
    exact_diff::CheckIntegers(static_cast<std::int64_t>(random()) >> (random() % 64), count);
  }
  EXPECT_EQ(count.differences, 0u) << count.firstDifference;
  std::printf("random operands: %d extended and %d quadruple pairs, %llu comparisons\n", kPairs,
              kPairs, static_cast<unsigned long long>(count.checks));
}

#else

TEST(ExactFloat, EdgeValuesAgreeWithTheHardware) {
  GTEST_SKIP() << "no hardware extended and quadruple types to compare with";
}

#endif

}  // namespace
