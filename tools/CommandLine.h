// The edge of a command-line tool: its arguments as UTF-16 text, the same on Windows and
// elsewhere. (What it writes goes through platform/Console.h.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's arguments, argument 0 (the program) included. Windows: taken from the wide
// command line, so every file name survives whatever the ANSI code page; elsewhere `argv`
// read as UTF-8.
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);
