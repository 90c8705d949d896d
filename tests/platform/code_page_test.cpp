// The ANSI code page: code page 932 as Windows converts it, and choosing another on POSIX.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/CodePage932.h"

namespace {

TEST(CodePage, Cp932RoundTripAndBestFit) {
  const std::u16string japanese = u"寸法値ソ表ｱｶﾞ①㈱髙～－　";
  const std::string bytes = platform::Utf16ToAnsi(japanese);
  EXPECT_EQ(bytes.substr(0, 4), "\x90\xA1\x96\x40");
  EXPECT_EQ(bytes.substr(6, 4), "\x83\x5C\x95\x5C");  // trail bytes equal to the backslash
  EXPECT_EQ(platform::AnsiToUtf16(bytes), japanese);
  EXPECT_EQ(platform::AnsiToUtf16("\\~"), u"\\~");
  EXPECT_EQ(platform::Utf16ToAnsi(u"\\~"), "\\~");
  // Characters the code page lacks: Windows' near match, else "?"; a character beyond the
  // BMP is "??", a lone surrogate "?".
  EXPECT_EQ(platform::Utf16ToAnsi(u"a\u00A5b\u00E9\u00AB"), "a\\be\x81\xE1");
  EXPECT_EQ(platform::Utf16ToAnsi(u"a\U0001F600b"), "a??b");
  EXPECT_EQ(platform::Utf16ToAnsi(u"\xD800x\xDC00"), "?x?");
  EXPECT_EQ(platform::Utf16ToAnsi(u"\u0430\u4E02"), "\x84\x70?");  // Cyrillic a; a kanji not in 932
  // The bytes Windows reads as private-use characters are written back the same.
  EXPECT_EQ(platform::Utf16ToAnsi(u"\u0080\uF8F0\uF8F3"), "\x80\xA0\xFF");
}

// The conversion of every BMP code unit and of every one- and two-byte sequence equals
// Windows' own, as measured on Windows (CodePage932.h): under Wine this checks the table
// against the platform, natively the Linux conversion against the table.
TEST(CodePage, EveryCharacterAndSequenceAsWindowsConvertsThem) {
  if (platform::AnsiCodePageName() != "CP932") GTEST_SKIP() << "the ANSI code page is not 932";
  namespace cp932 = platform::cp932;
  // Every code unit but the surrogates, in one text (one encoder remembers each answer).
  std::u16string units;
  std::string expected;
  for (char32_t u = 1; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    units += static_cast<char16_t>(u);
    cp932::Encode(std::u16string(1, static_cast<char16_t>(u)), expected);
  }
  const std::string encoded = platform::Utf16ToAnsi(units);
  ASSERT_EQ(encoded.size(), expected.size());
  EXPECT_TRUE(encoded == expected);
  for (const char16_t* pair : {u"\U00010000", u"\U0001F600", u"\U00020B9F", u"\U0010FFFF"}) {
    std::string bytes;
    cp932::Encode(pair, bytes);
    EXPECT_EQ(platform::Utf16ToAnsi(pair), bytes);
  }

  // Every byte alone, and every lead byte with every following byte.
  std::string sequences;
  std::u16string decoded;
  for (unsigned b = 1; b < 256; ++b) {
    sequences += static_cast<char>(b);
    sequences += '\n';
    decoded += cp932::DecodeSingle(static_cast<unsigned char>(b));
    decoded += u'\n';
    if (!cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
    for (unsigned trail = 1; trail < 256; ++trail) {
      sequences += static_cast<char>(b);
      sequences += static_cast<char>(trail);
      sequences += '\n';
      if (trail >= 0x40) {
        decoded +=
            cp932::DecodePair(static_cast<unsigned char>(b), static_cast<unsigned char>(trail));
      } else {  // never a trail byte: the lead byte stands alone
        decoded += cp932::DecodeSingle(static_cast<unsigned char>(b));
        decoded += cp932::DecodeSingle(static_cast<unsigned char>(trail));
      }
      decoded += u'\n';
    }
  }
  const std::u16string converted = platform::AnsiToUtf16(sequences);
  ASSERT_EQ(converted.size(), decoded.size());
  EXPECT_TRUE(converted == decoded);
}

#ifndef _WIN32
TEST(CodePage, SettingOnPosix) {
  EXPECT_EQ(platform::AnsiCodePageName(), "CP932");
  platform::SetAnsiCodePage("CP1252");
  EXPECT_EQ(platform::AnsiToUtf16("caf\xE9"), u"café");
  EXPECT_EQ(platform::Utf16ToAnsi(u"café寸"), "caf\xE9?");
  platform::SetAnsiCodePage("no-such-code-page");
  EXPECT_EQ(platform::AnsiToUtf16("a\xE9"), u"a\uFFFD");
  EXPECT_EQ(platform::Utf16ToAnsi(u"a\u00E9"), "a?");
  platform::SetAnsiCodePage("CP932");
  EXPECT_EQ(platform::AnsiToUtf16("\x90\xA1"), u"寸");
}
#endif

}  // namespace
