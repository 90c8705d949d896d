/*
 * Offers the text to the console first and falls back to the C stream with UTF-8 bytes.
 */
#include "platform/Console.h"

#include <cstdio>
#include <string>

#include "platform/CodePage.h"
#include "platform/OsInterface.h"

namespace platform {

void WriteStandardStream(StandardStream stream, std::u16string_view text) {
  std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
  std::fflush(file);  // whatever the C library still holds comes first
  if (os::WriteToConsole(stream, text)) return;
  os::WriteBytesUnchanged(file);
  const std::string bytes = Utf16ToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Empties the C library's buffer before returning, so an abrupt exit later cannot lose this
  // text.
  std::fflush(file);
}

}  // namespace platform
