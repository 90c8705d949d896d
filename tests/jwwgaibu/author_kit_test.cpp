// What the library offers a tool author beside the host's own interface: numbers for files,
// the text type alone, the selection echoed in one call, texts placed by angle and alignment,
// exchange files built from records and saved to memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Locale.h"

namespace {

using Lines = std::vector<std::u16string>;
using testsupport::Queued;

class AuthorKitTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetLocaleSeparators(); }
};

TEST_F(AuthorKitTest, FormatFixedDotWritesAPointInEveryLocale) {
  struct Case {
    int32_t digits;
    double value;
    const char16_t* text;
  };
  const Case cases[] = {
      {2, 1234.565, u"1234.57"}, {0, 2.5, u"3"},     {3, -0.0004, u"0.000"},
      {1, -12.25, u"-12.3"},     {25, 0.5, u"0.500000000000000000"},  // at most 18 decimals
      {-4, 7.5, u"8"},
  };
  for (const platform::NumberSeparators locale :
       {platform::NumberSeparators{u'.', u','}, platform::NumberSeparators{u',', u'.'},
        platform::NumberSeparators{u'\u066B', u'\u066C'}}) {
    platform::SetLocaleSeparators(locale);
    for (const Case& c : cases) {
      EXPECT_EQ(jww::FormatFixedDot(c.digits, c.value), c.text) << c.value;
    }
  }
  // The person's form keeps the locale's separator.
  platform::SetLocaleSeparators({u',', u'.'});
  EXPECT_EQ(FormatFixed(2, 1.5), u"1,50");
  EXPECT_EQ(jww::FormatFixedDot(2, 1.0 / 0.0), FormatFixed(2, 1.0 / 0.0));
}

TEST_F(AuthorKitTest, TextTypeAloneQueuesTheNumberedTypeOrTheCurrentFreeType) {
  TJGdata jg;
  jg.OpenTempData("cn0 2.5 3 0.5 4\r\n");  // the host's current type is the free one
  jg.S_Init();
  jg.S_Mjs(3);
  jg.S_Mjs(3);   // unchanged: nothing
  jg.S_Mjs(0);   // the host's free-type sizes and colour
  jg.S_Mjs(12);  // outside 0-10: the current type, here the free one, already written
  jg.S_Mjs(10);
  EXPECT_EQ(Queued(jg), (Lines{u"cn3", u"cn0 2.5 3 0.5 4", u"cn10"}));
}

}  // namespace
