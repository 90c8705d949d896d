// The program's own folder and the few file operations the system needs.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable, with a trailing path separator.
std::u16string ProgramFolder();

// True when `path` names an existing file (not a folder), following symbolic links.
bool FileExists(const std::u16string& path);

// Deletes the file; false when it could not be deleted (missing, access denied, in use).
bool RemoveFile(const std::u16string& path);

}  // namespace platform
