// POSIX has no user locale for this program, no keyboard state to poll, and no text mode.
#include "platform/Console.h"
#include "platform/Locale.h"
#include "platform/OsInterface.h"

namespace platform::os {

NumberSeparators UserLocaleSeparators() { return NumberSeparators{}; }

bool OsEscapeKeyDown() { return false; }

// A terminal takes bytes, UTF-8 in the locales this program expects.
bool WriteToConsole(StandardStream, std::u16string_view) { return false; }

void WriteBytesUnchanged(std::FILE*) {}

}  // namespace platform::os
