// The program's own folder and the few file operations the system needs.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable, with a trailing path separator.
std::u16string ProgramFolder();

// True when `path` names an existing file (not a folder), following symbolic links.
bool FileExists(const std::u16string& path);

// Deletes the file; false when it could not be deleted (missing, access denied, in use).
bool RemoveFile(const std::u16string& path);

// Makes `bytes` the contents of the file `path`; true exactly when the file then holds them.
// The bytes go to a short-named temporary file in the same folder, flushed, which then
// replaces `path` in one step, keeping its attributes, permissions and owner where the
// system allows, so a killed process never leaves a half-written file. When another
// program holds `path` the replace is retried for about a second. When `path` still cannot
// be replaced, or the folder refuses the temporary file, the bytes are written over `path`
// itself (sharing it with whoever holds it) and flushed. On failure no temporary file
// remains and `path` is as it was (missing, or complete with its old bytes), except when
// writing over it failed part-way: then it is removed, or left empty when it cannot be.
// A file-size limit makes the write fail; it does not end the process.
bool SaveFileBytes(const std::u16string& path, std::string_view bytes);

}  // namespace platform
