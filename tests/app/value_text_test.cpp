#include <gtest/gtest.h>

#include <functional>

#include "AppTestSupport.h"
#include "app/ValueText.h"
#include "platform/Locale.h"

namespace {

using apptest::Utf8;

class ValueTextTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetLocaleSeparators({u'.', u','}); }
  void TearDown() override { platform::ResetLocaleSeparators(); }
};

struct ValueCase {
  double length;
  const char* changed;  // what differs from a fresh dialog
  std::function<void(ValueTextSettings&)> change;
  std::u16string expected;
};

TEST_F(ValueTextTest, TextFollowsPrecisionRoundingUnitAndFormatting) {
  // clang-format off
  const ValueCase cases[] = {
      {1234.5678, "none", [](ValueTextSettings&) {}, u"1234.568"},
      {1234.5678, "truncate", [](ValueTextSettings& s) { s.roundingMode = 0; }, u"1234.567"},
      // Rounding up adds 0.9 of the last decimal: a remainder of 0.1 of it, which the double
      // holds a little below 0.1, is not rounded up; one above 0.1 is (as the guide says).
      {1234.5671, "round up, remainder 0.1", [](ValueTextSettings& s) { s.roundingMode = 1; },
       u"1234.567"},
      {1234.56711, "round up, remainder 0.11", [](ValueTextSettings& s) { s.roundingMode = 1; },
       u"1234.568"},
      {1234.5678, "separators", [](ValueTextSettings& s) { s.thousandsSeparators = true; },
       u"1,234.568"},
      {1234.5, "2 decimals", [](ValueTextSettings& s) { s.decimals = 2; }, u"1234.5"},
      {1234.5, "2 decimals, zeros kept",
       [](ValueTextSettings& s) {
         s.decimals = 2;
         s.keepTrailingZeros = true;
       },
       u"1234.50"},
      {5000, "none", [](ValueTextSettings&) {}, u"5000"},
      {2500, "0 decimals, zeros kept",
       [](ValueTextSettings& s) {
         s.decimals = 0;
         s.keepTrailingZeros = true;
       },
       u"2500"},
      {1000, "metres", [](ValueTextSettings& s) { s.metres = true; }, u"1"},
      {1000, "metres, zeros kept",
       [](ValueTextSettings& s) {
         s.metres = true;
         s.keepTrailingZeros = true;
       },
       u"1.000"},
      {1000, "metres, unit",
       [](ValueTextSettings& s) {
         s.metres = true;
         s.appendUnit = true;
       },
       u"1ｍ"},
      {1234.5, "unit", [](ValueTextSettings& s) { s.appendUnit = true; }, u"1234.5mm"},
      {1234.5, "prefix", [](ValueTextSettings& s) { s.prefix = u"L="; }, u"L=1234.5"},
      {1234.5, "full-width, unit",
       [](ValueTextSettings& s) {
         s.fullWidth = true;
         s.appendUnit = true;
       },
       u"１２３４．５mm"},
      // Only the number becomes full-width, never the affixes.
      {1234.5, "full-width, affixes",
       [](ValueTextSettings& s) {
         s.fullWidth = true;
         s.prefix = u"L=";
         s.suffix = u"(参考)";
       },
       u"L=１２３４．５(参考)"},
      // Rounding happens after the conversion to metres: 1234.5678 m -> 1.235.
      {1234.5678, "metres, round up",
       [](ValueTextSettings& s) {
         s.metres = true;
         s.roundingMode = 1;
       },
       u"1.235"},
      // Separators go in first; the trailing zeros of "1,234,567.800" are dropped after.
      {1234567.8, "separators", [](ValueTextSettings& s) { s.thousandsSeparators = true; },
       u"1,234,567.8"},
  };
  // clang-format on
  for (const ValueCase& c : cases) {
    ValueTextSettings settings;
    c.change(settings);
    EXPECT_EQ(Utf8(MakeValueText(settings, c.length, 3, 0).text), Utf8(c.expected))
        << "length " << c.length << ", " << c.changed;
  }
}

// Under a locale with "," as the decimal separator and "." for thousands the value follows
// it, and the zero trimming knows which is which.
TEST_F(ValueTextTest, CommaDecimalLocale) {
  platform::SetLocaleSeparators({u',', u'.'});
  const auto separators = [](ValueTextSettings& s) { s.thousandsSeparators = true; };
  // clang-format off
  const ValueCase cases[] = {
      {1000, "separators", separators, u"1.000"},
      {1000.5, "none", [](ValueTextSettings&) {}, u"1000,5"},
      {1234567.8, "separators", separators, u"1.234.567,8"},
      {1000, "precision 1, separators",
       [](ValueTextSettings& s) {
         s.decimals = 1;
         s.thousandsSeparators = true;
       },
       u"1.000"},
      {2000000, "separators", separators, u"2.000.000"},
      {1000, "metres, zeros kept",
       [](ValueTextSettings& s) {
         s.metres = true;
         s.keepTrailingZeros = true;
       },
       u"1,000"},
      {1234.5, "full-width", [](ValueTextSettings& s) { s.fullWidth = true; }, u"１２３４，５"},
  };
  // clang-format on
  for (const ValueCase& c : cases) {
    ValueTextSettings settings;
    c.change(settings);
    EXPECT_EQ(Utf8(MakeValueText(settings, c.length, 3, 0).text), Utf8(c.expected))
        << "length " << c.length << ", " << c.changed;
  }
  // And the usual locale for comparison: 1000 with separators, 1000.5 without.
  platform::SetLocaleSeparators({u'.', u','});
  ValueTextSettings grouped;
  grouped.thousandsSeparators = true;
  EXPECT_EQ(MakeValueText(grouped, 1000, 3, 0).text, u"1,000");
  EXPECT_EQ(MakeValueText(ValueTextSettings{}, 1000.5, 3, 0).text, u"1000.5");
}

TEST_F(ValueTextTest, WidthCountsTheWholeFinalText) {
  ValueTextSettings settings;
  settings.decimals = 1;
  EXPECT_DOUBLE_EQ(MakeValueText(settings, 1234.5, 3, 0).width, 9);
  settings.fullWidth = true;
  EXPECT_DOUBLE_EQ(MakeValueText(settings, 1234.5, 3, 0).width, 18);
  // Prefix, unit and suffix count too: "L=" + "5000" + "mm" is eight half-width characters.
  ValueTextSettings withAffixes;
  withAffixes.prefix = u"L=";
  withAffixes.appendUnit = true;
  EXPECT_DOUBLE_EQ(MakeValueText(withAffixes, 5000, 3, 1).width, 8 * (1.5 + 0.5));
}

TEST(AffixBlankRuleTest, InvisibleAffixesAreDroppedVisibleOnesKeptAsTyped) {
  EXPECT_EQ(AffixAfterBlankRule(u"　　"), u"");
  EXPECT_EQ(AffixAfterBlankRule(u"  \t"), u"");
  EXPECT_EQ(AffixAfterBlankRule(u""), u"");
  EXPECT_EQ(AffixAfterBlankRule(u" L"), u" L");
  EXPECT_EQ(AffixAfterBlankRule(u"L= "), u"L= ");
}

}  // namespace
