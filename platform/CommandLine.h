// The program's command-line arguments as the library's text and path type.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's arguments, argument 0 (the program) included. Windows: taken from the wide
// command line, so every file name survives whatever the ANSI code page (`argc` and `argv`
// are not read); elsewhere `argv` read as UTF-8.
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);

}  // namespace platform
