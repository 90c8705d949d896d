// jwtool new: a tool project that builds and passes its tests at once, against the installed
// jwwgaibu package.
#pragma once

#include <optional>
#include <string>

namespace tools {

enum class NewToolResult {
  Written,
  BadName,         // not a name for a file, a CMake target and a C++ program alike
  FolderNotEmpty,  // something is already there: nothing written
  NotWritten,      // a file or folder could not be made: what was written is removed
};

// Why `name` cannot name a tool, or nothing when it can: letters, digits and underscores,
// a letter first, at most 64 characters, no C++ keyword, no Windows device name, no name
// CMake keeps for itself.
std::optional<std::u16string> ToolNameProblem(const std::u16string& name);

// Writes the project of the tool `name` into `folder` (made when missing, refused when not
// empty): CMakeLists.txt, NAME.cpp, NAME.bat.in, CMakePresets.json, README.md, .gitignore
// and two cases, test/lines_get_midpoints (a package sample and the tool's answer to it) and
// test/nothing_to_do (a sample without lines, left as it is). The presets find the package
// at `packagePrefix` for this machine and beside it (`packagePrefix` + "-mingw-x64", ...) for
// the other platforms.
NewToolResult WriteNewTool(const std::u16string& name, const std::u16string& folder,
                           const std::u16string& packagePrefix);

}  // namespace tools
