// Windows user locale, keyboard state and console.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "platform/Console.h"
#include "platform/Locale.h"
#include "platform/OsInterface.h"

namespace platform::os {
namespace {

// The first character of a locale value, or `fallback` when the value is empty (the
// toolkit's format settings fall back the same way).
char16_t LocaleChar(LCTYPE type, char16_t fallback) {
  wchar_t value[8] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 8) < 2) return fallback;
  return static_cast<char16_t>(value[0]);
}

}  // namespace

NumberSeparators UserLocaleSeparators() {
  NumberSeparators separators;
  separators.decimal = LocaleChar(LOCALE_SDECIMAL, u'.');
  separators.thousands = LocaleChar(LOCALE_STHOUSAND, u',');
  return separators;
}

bool OsEscapeKeyDown() { return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

bool WriteToConsole(StandardStream stream, std::u16string_view text) {
  const HANDLE handle =
      ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return false;
  // In pieces the console takes at once, never splitting a surrogate pair.
  constexpr std::size_t kPiece = 8192;
  while (!text.empty()) {
    std::size_t length = std::min(text.size(), kPiece);
    if (length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
    DWORD written = 0;
    if (!::WriteConsoleW(handle, text.data(), static_cast<DWORD>(length), &written, nullptr) ||
        written == 0)
      break;  // nothing else would reach the console either
    text.remove_prefix(std::min<std::size_t>(written, text.size()));
  }
  return true;
}

void WriteBytesUnchanged(std::FILE* file) { _setmode(_fileno(file), _O_BINARY); }

}  // namespace platform::os
