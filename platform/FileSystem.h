// The program's own folder and the few file operations the system needs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable, with a trailing path separator.
std::u16string ProgramFolder();

// True when `path` names an existing file (not a folder), following symbolic links.
bool FileExists(const std::u16string& path);

// Deletes the file; false when it could not be deleted (missing, access denied, in use).
bool RemoveFile(const std::u16string& path);

// Where SaveFile puts a file's new contents while they are produced. Each call writes
// straight to the file, so pass large pieces.
class FileWriter {
 public:
  // Appends `bytes`; false when writing failed (the save then fails).
  virtual bool Write(std::string_view bytes) = 0;

 protected:
  ~FileWriter() = default;
};

// Produces a file's contents into the writer; returns false to abandon the save. An
// exception it throws abandons the save too and passes on.
using FileContents = std::function<bool(FileWriter& out)>;

// Makes what `contents` produces the contents of the file `path`; true exactly when the
// file then holds it. The contents go, as they are produced, to a short-named temporary
// file in the same folder, flushed, which then replaces `path` in one step, keeping its
// attributes, permissions, owner and (on Windows) security where the system allows, so a
// killed process never leaves a half-written file. When another program holds `path` the
// replace is retried for about a second. When `path` still cannot be replaced, or the
// folder refuses the temporary file (the contents then go to an unnamed file in the
// system's temporary folder), the complete contents are copied over `path` itself
// (sharing it with whoever holds it) and flushed. On failure, abandoning included, no
// temporary file remains and `path` is as it was (missing, or complete with its old
// bytes), except when copying over it failed part-way: then it is removed, or left empty
// when it cannot be. A file-size limit makes the write fail; it does not end the process.
bool SaveFile(const std::u16string& path, const FileContents& contents);

}  // namespace platform
