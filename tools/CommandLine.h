// The edges of a command-line tool: its arguments as UTF-16 text and UTF-8 output on the
// standard error stream, the same on Windows and elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLine.h"

// The program's arguments, argument 0 (the program) included (platform/CommandLine.h).
using platform::CommandLineArguments;

// Writes `text` to the standard error stream as UTF-8 bytes, without line-end translation.
void WriteErrorUtf8(std::u16string_view text);
