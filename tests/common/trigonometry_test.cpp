// The correctly rounded trigonometry gives the same bits on this build as the reference does
// (the known values are checked against MPFR natively).
#include <gtest/gtest.h>

#include "common/Trigonometry.h"
#include "tests/common/TrigonometryKnownValues.h"

namespace {

using trig_known::Same;

// EXPECT_PRED2 records a mismatch and carries on, so one run reports every differing case.
TEST(Trigonometry, KnownValues) {
  for (const auto& c : trig_known::kDoubleCases) {
    EXPECT_PRED2(Same, trig::Sin(c.x), c.sin) << c.x;
    EXPECT_PRED2(Same, trig::Cos(c.x), c.cos) << c.x;
    // The extended functions take the same double argument but have expected values of their own.
    EXPECT_PRED2(Same, trig::SinExtended(c.x), c.sinExtended) << c.x;
    EXPECT_PRED2(Same, trig::CosExtended(c.x), c.cosExtended) << c.x;
  }
  for (const auto& c : trig_known::kExtendedCases) {
    // The cast only shortens x for the failure message; the call gets c.x itself.
    EXPECT_PRED2(Same, trig::SinExtended(c.x), c.sin) << static_cast<double>(c.x);
    EXPECT_PRED2(Same, trig::CosExtended(c.x), c.cos) << static_cast<double>(c.x);
    // The slow routines are called directly, so they are checked whether or not the public
    // functions reach them for this x.
    EXPECT_PRED2(Same, trig::detail::SinExtendedSlow(c.x), c.sin) << static_cast<double>(c.x);
    EXPECT_PRED2(Same, trig::detail::CosExtendedSlow(c.x), c.cos) << static_cast<double>(c.x);
  }
  // y comes before x, as in std::atan2, both in the call and in the message.
  for (const auto& c : trig_known::kAtan2Cases) {
    EXPECT_PRED2(Same, trig::Atan2Extended(c.y, c.x), c.angle)
        << static_cast<double>(c.y) << "," << static_cast<double>(c.x);
    EXPECT_PRED2(Same, trig::detail::Atan2ExtendedSlow(c.y, c.x), c.angle)
        << static_cast<double>(c.y) << "," << static_cast<double>(c.x);
  }
}

}  // namespace
