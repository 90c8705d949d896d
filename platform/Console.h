// What a command-line tool writes for a person: its standard output and error streams.
#pragma once

#include <string_view>

namespace platform {

enum class StandardStream { Output, Error };

// Writes `text` (lines ended by LF) to the stream. A Windows console gets the characters
// themselves (WriteConsoleW), so they show whatever the console's code page; a pipe or a file,
// and every stream on other systems, gets UTF-8 bytes, LF left as it is.
void WriteStandardStream(StandardStream stream, std::u16string_view text);

}  // namespace platform
