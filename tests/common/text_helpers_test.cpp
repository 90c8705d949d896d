// Zero-based text access, character classes, full-width conversion, zero trimming, width.
#include <gtest/gtest.h>

#include <string>

#include "common/TextHelpers.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

// Failure messages go to a narrow stream, which has no text output for char16_t strings, so they
// are converted to UTF-8 first.
std::string Narrow(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

const std::u16string kSmile = u"\U0001F600";  // a surrogate pair

TEST(TextAccess, LengthAndCharAt) {
  EXPECT_EQ(StrLen(u""), 0);
  EXPECT_EQ(StrLen(u"abc"), 3);
  EXPECT_EQ(StrLen(kSmile), 2);  // code units, not characters
  EXPECT_EQ(CharAt(u"abc", 0), u"a");
  EXPECT_EQ(CharAt(u"abc", 2), u"c");
  // The index counts code units too, so index 1 yields the second half of the pair on its own.
  EXPECT_EQ(CharAt(kSmile, 1), kSmile.substr(1));
}

TEST(TextAccess, PosZ) {
  // Positions are zero-based and "not found" is -1, so a caller must not test the result as a
  // boolean: a match at the start gives 0.
  EXPECT_EQ(PosZ(u"E", u"1.5E+10"), 3);
  EXPECT_EQ(PosZ(u".", u"100"), -1);
  EXPECT_EQ(PosZ(u"a", u"abca"), 0);
  EXPECT_EQ(PosZ(u"ca", u"abca"), 2);
  // An empty pattern counts as not found, unlike std::u16string_view::find, which would return 0
  // here.
  EXPECT_EQ(PosZ(u"", u"abc"), -1);
  EXPECT_EQ(PosZ(u"a", u""), -1);
  EXPECT_EQ(PosZ(u"abcd", u"abc"), -1);
}

TEST(TextAccess, SubstrClamps) {
  struct Case {
    // A negative start moves to 0 without shortening the count: (-2, 2) gives "ab", not "". A
    // count beyond the end is cut to what remains, and a zero or negative count gives "".
    int32_t start;
    int32_t count;
    const char16_t* result;
  };
  // clang-format off
  const Case cases[] = {
      {1, 5, u"bc"}, {5, 1, u""},   {-2, 2, u"ab"},  {0, 3, u"abc"}, {3, 1, u""},
      {1, 0, u""},   {1, -1, u""},  {-5, 10, u"abc"}, {2, 1, u"c"},  {0, INT32_MAX, u"abc"},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(Substr(u"abc", c.start, c.count), c.result) << c.start << "," << c.count;
  EXPECT_EQ(SubstrFrom(u"abc", 1), u"bc");
  EXPECT_EQ(SubstrFrom(u"abc", -1), u"abc");
  EXPECT_EQ(SubstrFrom(u"abc", 3), u"");
  EXPECT_EQ(SubstrFrom(u"abc", 7), u"");
}

TEST(CharacterClass, IsHankaku) {
  struct Case {
    const char16_t* c;
    // True for U+0020 to U+007E and for U+FF61 to U+FF9F. The table checks both ends of each range
    // against outside values such as tab, U+007F, U+FF60 and U+FFA0; an empty string is false.
    bool hankaku;
  };
  // clang-format off
  const Case cases[] = {
      {u" ", true},       {u"~", true},      {u"A", true},      {u"ｱ", true},
      {u"\uFF61", true},  {u"\uFF9F", true}, {u"\u3000", false}, {u"ア", false},
      {u"\t", false},     {u"\u00A5", false}, {u"\u007F", false}, {u"\uFF60", false},
      {u"\uFFA0", false}, {u"", false},      {u"Ａ", false},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(IsHankaku(c.c), c.hankaku) << Narrow(c.c);
}

TEST(CharacterClass, SurrogateKind) {
  // The first half of a pair (U+D800 to U+DBFF) gives 1, the second half (U+DC00 to U+DFFF) gives
  // 2, and anything else, even an empty string, gives 0.
  EXPECT_EQ(SurrogateKind(kSmile), 1);
  EXPECT_EQ(SurrogateKind(kSmile.substr(1)), 2);
  EXPECT_EQ(SurrogateKind(u"\xD800"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDBFF"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDC00"), 2);
  EXPECT_EQ(SurrogateKind(u"\xDFFF"), 2);
  EXPECT_EQ(SurrogateKind(u"a"), 0);
  EXPECT_EQ(SurrogateKind(u"\uE000"), 0);
  EXPECT_EQ(SurrogateKind(u""), 0);
}

TEST(CharacterClass, StripBlanks) {
  EXPECT_EQ(StripBlanks(u" \u3000\t  \u3000"), u"");
  // Blanks go from inside the text as well as from its ends.
  EXPECT_EQ(StripBlanks(u" a\u3000b "), u"ab");
  // Control characters count as blanks too.
  EXPECT_EQ(StripBlanks(u"\r\n\x01x\x1F"), u"x");
  EXPECT_EQ(StripBlanks(u"ｱ\u00A0!"), u"ｱ\u00A0!");  // only U+3000 among non-ASCII blanks
  EXPECT_EQ(StripBlanks(u""), u"");
}

TEST(FullWidth, ToZenkaku) {
  struct Case {
    const char16_t* text;
    // The result can be shorter than the text: a half-width kana followed by a sound mark becomes
    // one character where a combined form exists, so ｶ and ﾞ give ガ. A mark with nothing to join
    // is converted alone, ﾟ becoming the degree sign.
    const char16_t* result;
  };
  // clang-format off
  const Case cases[] = {
      {u"12.5", u"１２．５"},
      {u"-1,234", u"－１，２３４"},
      {u" ", u"\u3000"},
      {u"ｶﾞｷﾞ", u"ガギ"},
      {u"ﾊﾟ", u"パ"},
      {u"ｳﾞ", u"ヴ"},
      {u"ﾎﾟ", u"ポ"},
      {u"ﾟ", u"°"},
      {u"ﾞｶ", u"゛カ"},
      {u"ｱﾞ", u"ア゛"},       // no voiced form in the table: two characters
      {u"ｶﾟ", u"カ°"},
      {u"ｶ", u"カ"},
      {u"\"'\\", u"”’￥"},
      {u"!~Az", u"！～Ａｚ"},
      {u"｡｢｣､･ｦｧｰﾝ", u"。「」、・ヲァーン"},
      {u"寸法Ａア", u"寸法Ａア"},  // already full-width
      {u"\t\u00A5", u"\t\u00A5"},  // no full-width form
      {u"", u""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ToZenkaku(c.text), c.result) << Narrow(c.text);
  // A surrogate pair has no full-width form and must come through with both halves intact.
  EXPECT_EQ(ToZenkaku(kSmile), kSmile);
}

TEST(Numbers, TrimZeros) {
  struct Case {
    const char16_t* text;
    // Zeros go only from the end of the decimals, and the separator goes too once no decimals are
    // left: "1.000" gives "1", but "100" stays. An exponent after a capital E is kept while the
    // digits before it are trimmed, so "2.0E-5" gives "2E-5"; a lowercase e is not recognised, so
    // "1.50e3" is unchanged.
    const char16_t* result;
  };
  // clang-format off
  const Case cases[] = {
      {u"1.500", u"1.5"},       {u"1.000", u"1"},         {u"12,300.00", u"12,300"},
      {u"100", u"100"},         {u"1.", u"1"},            {u"1.500E+10", u"1.5E+10"},
      {u".", u""},              {u"", u""},               {u"0.000", u"0"},
      {u"-2.50", u"-2.5"},      {u"2.0E-5", u"2E-5"},     {u"1,50", u"1,50"},
      {u"100E5", u"100E5"},     {u"1.50e3", u"1.50e3"},   {u"10.10", u"10.1"},
  };
  // clang-format on
  platform::SetLocaleSeparators({u'.', u','});
  // The comma groups thousands here, so "1,50" has no decimals and keeps its zero.
  for (const Case& c : cases) EXPECT_EQ(TrimZeros(c.text), c.result) << Narrow(c.text);
  // The locale's decimal separator marks the decimals; its thousands separator stays.
  platform::SetLocaleSeparators({u',', u'.'});
  // clang-format off
  const Case comma[] = {
      {u"1000,500", u"1000,5"}, {u"1.000", u"1.000"},     {u"1.000,000", u"1.000"},
      {u"12.300,10", u"12.300,1"}, {u"0,000", u"0"},      {u"2,5", u"2,5"},
  };
  // clang-format on
  for (const Case& c : comma) EXPECT_EQ(TrimZeros(c.text), c.result) << Narrow(c.text);
  // The separators outlive this test unless reset. EXPECT_EQ does not return on failure, so this
  // line is reached even after a mismatch.
  platform::ResetLocaleSeparators();
}

TEST(Numbers, TextWidthUnits) {
  // A full-width character takes the second argument plus the third, a half-width one half of that
  // sum: 6 * (3 + 0) / 2 = 9.
  EXPECT_EQ(TextWidthUnits(u"12.5mm", 3, 0), 9);
  EXPECT_EQ(TextWidthUnits(u"１２．５", 3, 0.5), 14);
  // The pair is measured as one full-width character, 3 + 1, not as two.
  EXPECT_EQ(TextWidthUnits(kSmile, 3, 1), 4);
  EXPECT_EQ(TextWidthUnits(u"", 3, 1), 0);
  // The third argument is halved for the half-width letter as well, and is added after the last
  // character: (2 + 1) / 2 + (2 + 1) = 4.5.
  EXPECT_EQ(TextWidthUnits(u"a寸", 2, 1), 4.5);
  EXPECT_EQ(TextWidthUnits(u"\xD800", 2, 0), 2);        // a lone surrogate counts as full-width
  EXPECT_EQ(TextWidthUnits(u"\xD800\xD800", 2, 0), 4);  // not a pair
  EXPECT_EQ(TextWidthUnits(u"\t", 2, 0), 2);            // control characters too
}

}  // namespace
