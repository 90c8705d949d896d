// The locale's number separators, the program's folder, the Escape key and the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/MyFunc.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Locale.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
TEST(Locale, PosixDefault) {
  // Separators are shared by the whole process, so the reset drops any override left by an earlier
  // test before the defaults are read.
  platform::ResetLocaleSeparators();
  EXPECT_EQ(platform::LocaleSeparators().decimal, u'.');
  EXPECT_EQ(platform::LocaleSeparators().thousands, u',');
}
#endif

TEST(Locale, OverrideAndReset) {
  // Kept for comparison after the reset, because the starting separators may depend on the user's
  // locale.
  const platform::NumberSeparators user = platform::LocaleSeparators();
  platform::SetLocaleSeparators({u',', u' '});
  EXPECT_EQ(platform::LocaleSeparators().decimal, u',');
  EXPECT_EQ(platform::LocaleSeparators().thousands, u' ');
  // 12345.25 lies exactly halfway between two one-decimal results, and the expected 12 345,3 shows
  // the tie going up, not to the even digit 2.
  EXPECT_EQ(FormatNumber(1, 12345.25), u"12 345,3");
  platform::ResetLocaleSeparators();
  EXPECT_EQ(platform::LocaleSeparators().decimal, user.decimal);
  EXPECT_EQ(platform::LocaleSeparators().thousands, user.thousands);
}

TEST(ProgramFolder, EndsWithSeparator) {
  const std::u16string folder = platform::ProgramFolder();
  // An assertion that stops the test, since back() on an empty string is undefined.
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == u'/' || folder.back() == u'\\');
  EXPECT_TRUE(fs::is_directory(fs::path(folder)));
}

TEST(EscapeKey, StandIn) {
  bool down = true;
  // The lambda refers to the local `down`, so later changes show through it; it must be removed
  // before the test returns.
  platform::SetEscapeKeyStandIn([&down] { return down; });
  EXPECT_TRUE(EscPressed());
  down = false;
  EXPECT_FALSE(EscPressed());
  platform::SetEscapeKeyStandIn(nullptr);
  EXPECT_FALSE(EscPressed());  // nobody holds the key during the tests
}

#ifdef _WIN32
// A console showing code page 932 (or any other) gets the characters themselves: Japanese
// text and a character outside the code page come back from the screen buffer unchanged.
TEST(Console, WritesCharactersToAWindowsConsole) {
  const HANDLE savedError = GetStdHandle(STD_ERROR_HANDLE);
  // A process can have only one console, so AllocConsole fails unless the current one is released
  // first.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  SetConsoleOutputCP(932);
  // CONOUT$ names the console's screen buffer even when standard output is redirected; read access
  // is needed to fetch the characters back.
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_ERROR_HANDLE, console);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  GetConsoleScreenBufferInfo(console, &before);

  const std::u16string text = u"寸法値の文字種類を指定して下さい ①\n";
  platform::WriteStandardStream(platform::StandardStream::Error, text);

  wchar_t shown[64] = {};
  // Reads 18 cells from the row where the cursor stood before the write, leaving out the final
  // newline.
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, shown, static_cast<DWORD>(text.size() - 1),
                              {0, before.dwCursorPosition.Y}, &read);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  GetConsoleScreenBufferInfo(console, &after);
  // Restored before the console handle closes, so standard error never names a closed handle.
  SetStdHandle(STD_ERROR_HANDLE, savedError);
  CloseHandle(console);
  FreeConsole();
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(shown), read),
            text.substr(0, text.size() - 1));
  EXPECT_EQ(after.dwCursorPosition.Y, before.dwCursorPosition.Y + 1);  // LF ends the line
  EXPECT_EQ(after.dwCursorPosition.X, 0);
}
#endif

}  // namespace
