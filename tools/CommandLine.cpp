#include "tools/CommandLine.h"

#include <cstdio>

#include "platform/CodePage.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

void WriteErrorUtf8(std::u16string_view text) {
#ifdef _WIN32
  // Text mode would turn LF into CR LF and differ from the other platforms' bytes.
  static const int binary = _setmode(_fileno(stderr), _O_BINARY);
  (void)binary;
#endif
  const std::string bytes = platform::Utf16ToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}
