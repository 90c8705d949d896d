// Text <-> number conversion: grammar, exact rounding, locale separators.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/FloatToTextExact.h"
#include "common/NumberText.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

std::string Narrow(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

// Restores the default separators after a test that overrides them.
class LocaleOverride {
 public:
  LocaleOverride(char16_t decimal, char16_t thousands) {
    platform::SetLocaleSeparators({decimal, thousands});
  }
  ~LocaleOverride() { platform::ResetLocaleSeparators(); }
};

// The separators the tests expect; the machine's own locale must not leak in.
class NumberText : public ::testing::Test {
 protected:
  LocaleOverride locale_{u'.', u','};
};

TEST(StrToIntZ, Grammar) {
  struct Case {
    const char16_t* text;
    int32_t value;
  };
  // clang-format off
  const Case cases[] = {
      {u"", 0},           {u"12", 12},          {u"   12", 12},       {u"12 ", 0},
      {u"$1F", 31},       {u"$1f", 31},         {u"0x1F", 31},        {u"0X1f", 31},
      {u"x1F", 31},       {u"X10", 16},         {u"-$10", -16},       {u"+5", 5},
      {u"-7", -7},        {u"00012", 12},       {u"1.5", 0},          {u"2147483647", 2147483647},
      {u"2147483648", 0}, {u"-2147483648", INT32_MIN},                {u"-2147483649", 0},
      {u"$7FFFFFFF", INT32_MAX},                {u"$80000000", 0},    {u"-$80000000", INT32_MIN},
      {u"$FFFFFFFF", 0},  {u"99999999999999999999", 0},               {u"--1", 0},
      {u"+-1", 0},        {u"$", 0},            {u"0x", 0},           {u"-", 0},
      {u" ", 0},          {u"\t12", 0},         {u"1e3", 0},          {u"$G", 0},
      {u"12a", 0},        {u"１２", 0},         {u"1 2", 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(StrToIntZ(c.text), c.value) << Narrow(c.text);
}

TEST(StrToFloatZ, Grammar) {
  struct Case {
    const char16_t* text;
    double value;
  };
  // clang-format off
  const Case cases[] = {
      {u"1.5", 1.5},     {u"+1.5", 1.5},   {u"1.5e3", 1500}, {u".5", 0.5},     {u"5.", 5},
      {u"  2.5", 2.5},   {u"-2.5", -2.5},  {u"1E-2", 0.01},  {u"1e+2", 100},   {u"-.5e1", -5},
      {u"0", 0},         {u"000.000", 0},  {u"1,5", 0},      {u"1.5 ", 0},     {u"", 0},
      {u" ", 0},         {u".", 0},        {u"-", 0},        {u"e5", 0},       {u"1e", 0},
      {u"1e+", 0},       {u"1.5.2", 0},    {u"1,234.5", 0},  {u"nan", 0},      {u"inf", 0},
      {u"0x10", 0},      {u"$10", 0},      {u"1e5x", 0},     {u"\t1", 0},      {u"1d5", 0},
      {u"++1", 0},       {u"１.5", 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(StrToFloatZ(c.text), c.value) << Narrow(c.text);
}

TEST(StrToFloatZ, OutOfRangeAndHugeTexts) {
  EXPECT_EQ(StrToFloatZ(u"1e999"), 0);  // beyond double: read as malformed
  EXPECT_EQ(StrToFloatZ(u"-1e400"), 0);
  EXPECT_EQ(StrToFloatZ(u"1.8e308"), 0);
  EXPECT_EQ(StrToFloatZ(u"1e-999"), 0);
  EXPECT_EQ(StrToFloatZ(u"1e99999999999999999999999"), 0);
  EXPECT_EQ(StrToFloatZ(u"1e-99999999999999999999999"), 0);
  EXPECT_EQ(StrToFloatZ(u"1.7976931348623157e308"), std::numeric_limits<double>::max());
  EXPECT_EQ(StrToFloatZ(u"4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());

  // Thousands of digits still convert exactly, and quickly.
  std::u16string manyDigits = u"0.";
  manyDigits.append(5000, u'0');
  manyDigits += u"1";
  EXPECT_EQ(StrToFloatZ(manyDigits), 0);
  EXPECT_EQ(StrToFloatZ(manyDigits + u"e5010"), 1e9);
  std::u16string longInteger = u"1";
  longInteger.append(300, u'0');
  EXPECT_EQ(StrToFloatZ(longInteger), 1e300);
  longInteger.append(20, u'0');
  EXPECT_EQ(StrToFloatZ(longInteger), 0);
}

// The value is rounded to the 64-bit mantissa first and then to double, so a number just
// above a midpoint between two doubles can land on the midpoint and round to even.
TEST(StrToFloatZ, RoundsThroughExtendedPrecision) {
  // 2^64 + 2^11 + 1: extended rounds to 2^64 + 2^11 (a double midpoint), then to even.
  EXPECT_EQ(StrToFloatZ(u"18446744073709553665"), 0x1p64);
  // 1 + 2^-53 + 2^-70: extended rounds to 1 + 2^-53, then to even.
  EXPECT_EQ(
      StrToFloatZ(u"1.0000000000000001110231494954629083427022351315827108919620513916015625"),
      1.0);
  // 1 + 2^-53 + 2^-64 is an extended midpoint: exactly on it rounds to even (1 + 2^-53, then
  // 1), anything above it to 1 + 2^-53 + 2^-63 (then up), even when the excess comes after
  // 1500 zeros.
  const std::u16string midpoint =
      u"1.0000000000000001110765125711399292640635394491255283355712890625";
  EXPECT_EQ(StrToFloatZ(midpoint), 1.0);
  std::u16string above = midpoint;
  above.append(1500, u'0');
  above += u'1';
  EXPECT_EQ(StrToFloatZ(above), 0x1.0000000000001p0);
  // 2^53 + 1 is exact in extended and a tie in double.
  EXPECT_EQ(StrToFloatZ(u"9007199254740993"), 9007199254740992.0);
}

TEST(StrToFloatZ, AgreesWithCorrectRoundingOnOrdinaryNumbers) {
  // Numbers as the host writes them: at most 17 significant digits, moderate exponents. For
  // these the two roundings agree with one rounding to double except in rare double-rounding
  // cases, which the check allows for by accepting the neighbour on the even side.
  std::mt19937_64 random(820);
  for (int i = 0; i < 20000; ++i) {
    const double reference = std::ldexp(static_cast<double>(random() >> 11), -53) *
                             std::pow(10.0, static_cast<int>(random() % 40) - 20);
    char buffer[64];
    const int digits = 1 + static_cast<int>(random() % 17);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, reference,
                                   std::chars_format::scientific, digits - 1)
                         .ptr;
    const std::string text(buffer, end);
    double expected = 0;
    std::from_chars(buffer, end, expected);
    const double got = StrToFloatZ(std::u16string(text.begin(), text.end()));
    if (got != expected) {
      EXPECT_EQ(std::nextafter(got, expected), expected) << text;
    }
  }
}

TEST(IntToText, Decimal) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(-12), u"-12");
  EXPECT_EQ(IntToText(1234567), u"1234567");
  EXPECT_EQ(IntToText(INT32_MIN), u"-2147483648");
}

TEST_F(NumberText, FloatToTextGeneralFormat) {
  struct Case {
    double value;
    const char16_t* text;
  };
  // clang-format off
  const Case cases[] = {
      {3, u"3"},
      {2.5, u"2.5"},
      {-2.5, u"-2.5"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {0.1, u"0.1"},
      {0.3, u"0.3"},
      {0.0001, u"0.0001"},
      {0.000123, u"0.000123"},
      {0.00001, u"1E-5"},
      {-0.00001, u"-1E-5"},
      {1e15, u"1E15"},
      {123456789012345, u"123456789012345"},
      {999999999999999, u"999999999999999"},
      {999999999999999.9, u"1E15"},           // rounding carries into the next power
      {9.999999999999995e-5, u"0.0001"},      // and back into plain notation
      {1000000000000005, u"1.00000000000001E15"},  // a tie rounds away from zero
      {1000000000000025, u"1.00000000000003E15"},  // not to even
      {-1000000000000025, u"-1.00000000000003E15"},
      {12345678901234.25, u"12345678901234.3"},
      {12345678901234.75, u"12345678901234.8"},
      {1.5e300, u"1.5E300"},
      {1e-300, u"1E-300"},
      {1.25e-7, u"1.25E-7"},
      {100, u"100"},
      {1234.5, u"1234.5"},
      {0, u"0"},
      {-0.0, u"0"},
      {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
      {90.00000000000009, u"90.0000000000001"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
}

// Rounds the exact decimal expansion (to_chars gives all of its digits at this precision)
// to 15 significant digits by hand: the plain rule FloatToText must follow.
std::string FifteenDigitsOf(double value, int& exponent) {
  char buffer[1000];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                 std::chars_format::scientific, 800)
                       .ptr;
  const std::string text(buffer, end);
  exponent = std::stoi(text.substr(text.find('e') + 1));
  std::string digits = text.substr(0, 1) + text.substr(2, 14);
  if (text[16] >= '5') {
    int i = 14;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[i];
    }
  }
  return digits;
}

TEST_F(NumberText, FloatToTextMatchesTheExactExpansion) {
  std::mt19937_64 random(731);
  for (int i = 0; i < 5000; ++i) {
    // Half arbitrary doubles, half decimal ties and near-ties, where rounding goes wrong.
    double value;
    if (i % 2) {
      std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value) || value == 0) continue;
    } else {
      value = static_cast<double>(random() % 10000000000000000ULL) / 10 *
              std::pow(10.0, static_cast<int>(random() % 30) - 15);
      if (value == 0) continue;
    }
    int exponent = 0;
    std::string digits = FifteenDigitsOf(value, exponent);
    digits.erase(digits.find_last_not_of('0') + 1);
    // Distinct decimals of at most 15 digits read back as distinct doubles, so comparing
    // the values read back compares the texts' digits and exponents.
    const std::string expected =
        digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    const std::string text = Narrow(FloatToText(std::fabs(value)));
    double expectedValue = 0;
    double textValue = 0;
    std::from_chars(expected.data(), expected.data() + expected.size(), expectedValue);
    std::from_chars(text.data(), text.data() + text.size(), textValue);
    EXPECT_EQ(textValue, expectedValue) << text << " " << expected;
  }
}

// FloatToText takes a shortcut (the value scaled to a 15-digit integer); it must give the
// same text as the exact expansion for every kind of double: arbitrary bit patterns, short decimals
// and their neighbours, 16-digit decimal ties, values just below a power of ten whose scaled form
// rounds up to the next one, the notation boundaries, and the ends of the range.
TEST_F(NumberText, FloatToTextShortcutMatchesTheExactPath) {
  std::vector<double> values;
  const auto addWithNeighbours = [&values](double v) {
    double below = v;
    double above = v;
    values.push_back(v);
    for (int k = 0; k < 3; ++k) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, std::numeric_limits<double>::infinity());
      values.push_back(below);
      values.push_back(above);
    }
  };
  const auto read = [](const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
  };
  for (int e = -330; e <= 310; ++e) {
    addWithNeighbours(read("1e" + std::to_string(e)));
    addWithNeighbours(read("9.999999999999995e" + std::to_string(e)));
    addWithNeighbours(read("9.99999999999999e" + std::to_string(e)));
  }
  for (const double v : {1e-4, 5e-5, 1e15, 999999999999999.0, 999999999999999.5, 0.5, 2.5,
                         std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::denorm_min(), 1.0 / 3, 2.0 / 3}) {
    addWithNeighbours(v);
  }
  std::mt19937_64 random(2024);
  for (int i = 0; i < 40000; ++i) {
    std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // A decimal of 1 to 17 digits, and a 16-digit one that ends in 5: a tie at 15 digits.
    const std::string exponent =
        std::string("e").append(std::to_string(static_cast<int>(random() % 60) - 30));
    const int length = 1 + static_cast<int>(random() % 17);
    std::string digits = std::to_string(random() % 100000000000000000ULL).substr(0, length);
    addWithNeighbours(read(digits + exponent));
    const std::string tie = std::to_string(100000000000000ULL + random() % 900000000000000ULL);
    values.push_back(read(tie + "5" + exponent));
  }
  for (const double v : values) {
    if (!std::isfinite(v) || v == 0) continue;
    for (const double x : {v, -v}) {
      ASSERT_EQ(Narrow(FloatToText(x)), Narrow(detail::FloatToTextExact(x))) << std::hexfloat << x;
    }
  }
  EXPECT_GT(values.size(), 200000u);
}

TEST_F(NumberText, AppendFloatTextAppends) {
  std::u16string text = u"x ";
  AppendFloatText(text, 2.5);
  AppendFloatText(text, -1e-5);
  EXPECT_EQ(text, u"x 2.5-1E-5");
}

TEST_F(NumberText, FormatFixedAndFormatNumber) {
  EXPECT_EQ(FormatFixed(3, 2.5), u"2.500");
  EXPECT_EQ(FormatFixed(0, 1234.4), u"1234");
  EXPECT_EQ(FormatFixed(0, 2.5), u"3");  // half away from zero
  EXPECT_EQ(FormatFixed(0, -2.5), u"-3");
  EXPECT_EQ(FormatFixed(0, 0.5), u"1");
  EXPECT_EQ(FormatFixed(2, 1.005), u"1.00");  // the double is just below 1.005
  EXPECT_EQ(FormatFixed(2, 1.125), u"1.13");  // exact tie
  EXPECT_EQ(FormatFixed(1, 0.25), u"0.3");
  EXPECT_EQ(FormatFixed(2, 9.999), u"10.00");
  EXPECT_EQ(FormatFixed(8, 1.0 / 3), u"0.33333333");
  EXPECT_EQ(FormatFixed(2, -1.5), u"-1.50");
  EXPECT_EQ(FormatFixed(2, -0.001), u"0.00");  // no sign on a value that rounds to zero
  EXPECT_EQ(FormatFixed(2, 0), u"0.00");
  EXPECT_EQ(FormatFixed(-1, 2.4), u"2");
  EXPECT_EQ(FormatFixed(0, 1e20), u"100000000000000000000");

  EXPECT_EQ(FormatNumber(2, 1234567.891), u"1,234,567.89");
  EXPECT_EQ(FormatNumber(0, 999.5), u"1,000");
  EXPECT_EQ(FormatNumber(0, 123), u"123");
  EXPECT_EQ(FormatNumber(1, -1234.56), u"-1,234.6");
  EXPECT_EQ(FormatNumber(0, 100000), u"100,000");
}

TEST(NumberTextLocale, CommaDecimalSeparator) {
  LocaleOverride locale(u',', u'.');
  // Numbers read back keep "." and no grouping; shown text follows the locale.
  EXPECT_EQ(FloatToText(2.5), u"2.5");
  EXPECT_EQ(FloatToText(-1234.25), u"-1234.25");
  EXPECT_EQ(FloatToText(1.5e-7), u"1.5E-7");
  std::u16string appended = u"x ";
  AppendFloatText(appended, 198.75);
  EXPECT_EQ(appended, u"x 198.75");
  EXPECT_EQ(detail::FloatToTextExact(0.1), u"0.1");
  EXPECT_EQ(FloatToLocaleText(2.5), u"2,5");
  EXPECT_EQ(FloatToLocaleText(1.5e-7), u"1,5E-7");
  EXPECT_EQ(FloatToLocaleText(1234), u"1234");
  EXPECT_EQ(FormatFixed(2, 2.5), u"2,50");
  EXPECT_EQ(FormatNumber(2, 1234567.891), u"1.234.567,89");
  EXPECT_EQ(FormatNumber(0, 1000), u"1.000");
  // Reading does not follow the locale: "." stays the only decimal point.
  EXPECT_EQ(StrToFloatZ(u"2,5"), 0);
  EXPECT_EQ(StrToFloatZ(u"2.5"), 2.5);
}

TEST(BoolAndColour, Values) {
  EXPECT_EQ(BoolToStr01(true), u"1");
  EXPECT_EQ(BoolToStr01(false), u"0");
  EXPECT_EQ(RGBValue(0, 192, 192), 12632064);
  EXPECT_EQ(RGBValue(255, 0, 0), 255);
  EXPECT_EQ(RGBValue(0, 0, 255), 16711680);
  EXPECT_EQ(RGBValue(256, 0, 0), 256);  // components are not masked
  EXPECT_EQ(RGBValue(0, 0, 256), 16777216);
}

}  // namespace
