// What each operating-system implementation (posix/, win32/) provides to the shared platform
// code. Private to platform/: nothing outside this folder includes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Console.h"
#include "platform/Locale.h"

namespace platform::os {

// A file opened for reading; closed by the destructor.
class InputFile {
 public:
  explicit InputFile(const std::u16string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const;
  // Fills `buffer` with up to `size` bytes; fewer only at the end of the file. Returns the
  // number of bytes read, or -1 when reading fails.
  std::int64_t ReadFull(char* buffer, std::size_t size);

 private:
  std::intptr_t handle_;
};

// Decodes the start of `run`, a piece of ANSI text that begins with a byte >= 0x80 and ends
// at the end of the data or before a byte below 0x40 (never a trail byte, so always a
// character boundary). Writes at most one code unit per byte to `dst` and adds the count to
// `written`. Returns the bytes consumed: all of `run`, except that when `mayContinue` is true
// (more data follows the run) an incomplete last character is left for the next call.
// Converts as the code page does with Windows' default flags.
std::size_t DecodeAnsiRun(std::string_view run, bool mayContinue, char16_t* dst,
                          std::size_t& written);

// Appends one character (one code unit, or a surrogate pair) encoded in the ANSI code page
// to `out`, with Windows' best fit and default character; false, appending nothing, only
// when the conversion itself is unavailable.
bool EncodeAnsiCharacter(std::u16string_view character, std::string& out);

// The user's number separators when no override is set.
NumberSeparators UserLocaleSeparators();

// The Escape key as the operating system reports it.
bool OsEscapeKeyDown();

// Writes `text` to the stream when it is a console that takes characters rather than bytes
// (Windows); false, writing nothing, for a pipe or a file.
bool WriteToConsole(StandardStream stream, std::u16string_view text);

// Bytes written to `file` from now on reach it unchanged (Windows' text mode would turn LF
// into CR LF).
void WriteBytesUnchanged(std::FILE* file);

}  // namespace platform::os
