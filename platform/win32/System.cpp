// Windows user locale and keyboard state.
#include <windows.h>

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

}  // namespace platform::os
