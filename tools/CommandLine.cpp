#include "tools/CommandLine.h"

#include <cstdio>

#include "platform/CodePage.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::u16string> arguments;
#ifdef _WIN32
  // argv holds the arguments in the ANSI code page, which loses characters outside it.
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) {
    arguments.emplace_back(reinterpret_cast<const char16_t*>(wide[i]));
  }
  LocalFree(wide);
#else
  for (int i = 0; i < argc; ++i) arguments.push_back(platform::Utf8ToUtf16(argv[i]));
#endif
  return arguments;
}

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
