// A program folder for the fuzz targets that run the whole dimension tool: one per process
// (parallel fuzzing jobs never share files), in memory where the system offers it, removed
// when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The folder with its trailing separator, created on first use.
const std::u16string& ProgramFolder();

// Replaces the file `name` in the folder with `bytes`, or removes it when `bytes` is null.
void PutFile(const char* name, const std::string_view* bytes);

// The dimension tool's whole run without a window on the folder's files (HeadlessRun).
void RunTool();

}  // namespace fuzz
