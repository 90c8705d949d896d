// The edge of a command-line tool: its arguments as UTF-16 text, the same on Windows and
// elsewhere (platform/CommandLine.h, which the exchange library's users have too). What it
// writes goes through platform/Console.h.
#pragma once

#include "platform/CommandLine.h"

// The program's arguments, argument 0 (the program) included.
using platform::CommandLineArguments;
