// The program's own folder and the few file operations the system needs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The folder of the running executable, with a trailing path separator.
std::u16string ProgramFolder();

// True when `path` names an existing file (not a folder), following symbolic links.
bool FileExists(const std::u16string& path);

// What a path names, links followed.
enum class PathKind {
  Missing,  // nothing has that name
  File,     // a regular file
  Folder,
  Other,    // a device, FIFO or socket, or a link that loops (POSIX)
  Unknown,  // it cannot be examined (a folder on the way cannot be entered, say)
};
PathKind KindOfPath(const std::u16string& path);

// True when `path` names a regular file (links followed) that is marked read-only: the
// read-only attribute on Windows; on POSIX, the write permission that applies to this user
// (owner, group or others) is not set, even where a privilege would write through it.
bool IsReadOnlyFile(const std::u16string& path);

// Splits `path` into its folder (with the trailing separator, empty for a bare name) and its
// name, as the system separates them (whatever bytes a Linux name holds).
std::pair<std::u16string, std::u16string> SplitPath(const std::u16string& path);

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
// file then holds it. Only a regular file is written: when `path` names a folder, a device,
// a FIFO or a socket (or a link to one) the save fails and nothing is touched.
//
// The contents go, as they are produced, to a temporary file in the same folder, private
// from its creation (the permissions, owner and extended attributes (access list) of the
// regular file `path`; owner-only for a new file, and for a link named `path`, which takes
// nothing from the file it names) that, where the system allows, has no name until it is
// complete (Linux) or is deleted when its handle closes (Windows), so a killed process
// leaves nothing behind. Its name, when it needs one, is "~q820-" + the process id + a
// random part + ".tmp", created exclusive, whatever the target's name; a later save in the
// folder removes such a file only when its process is gone and it is a regular file of this
// user with no other name. The complete, flushed file then replaces `path` in one step,
// keeping its attributes, permissions, owner and (on Windows) security where the system
// allows; set-id bits only where the owner and group are kept; a link named `path` is
// replaced by the file, which then gets the permissions any new file gets. A replace that
// another program holds up (a sharing violation, a pending delete) is retried for about a
// second; a permanent refusal is not. Paths beyond MAX_PATH work on Windows.
//
// When `path` still cannot be replaced, or the folder refuses the temporary file or its
// attributes (the contents then go to an unnamed file in the system's temporary folder),
// the complete contents are copied over the existing regular file `path` itself, never
// through a link, sharing it with whoever holds it: the whole file is locked exclusive for
// the copy (another writer or reader of the project's programs is waited for, about twenty
// seconds at most); its old bytes are first kept aside in a rollback copy, a private file of
// this user's own folder named after the file's identity, with the old length, the new
// length and a keyed digest of each 4 KiB block of the new bytes (the save fails, the file
// untouched, when that cannot be made); the new size is reserved before the first old byte
// is touched (a full disk fails with the old file intact), and the copy is checked by its
// length. A copy that fails part-way puts the old bytes back. A run killed part-way leaves
// the rollback copy, and the next read or save of the file, by any program of the project,
// puts the old bytes back before it goes on, but only when the file holds nothing but that
// run's old and new bytes at their places: any other contents (the file written since by
// another program or user, or a later file under a reused identity) are kept and the copy
// dropped. On failure, abandoning included, no temporary file remains and `path` is as it
// was (missing, or complete with its old bytes), except when even putting the old bytes back
// failed: then it is removed, or left as it is when it cannot be (and gets its old bytes back
// at the next read or save). A file-size limit makes the write fail where the program has
// chosen to ignore the signal that limit raises (SIGXFSZ on POSIX).
bool SaveFile(const std::u16string& path, const FileContents& contents);

// Lets one run at a time work on a folder (`name` empty) or on one file in it (`name`, which
// need not exist yet). The lock is keyed by the folder itself rather than the path that leads
// to it, belongs to this user (no other user can take it: a locked file in the user's own
// folder, found from the user database and never the environment, on Linux; a named mutex of
// the session open to this user alone on Windows) and is released when the holder ends
// however it ends; taking it never waits. It touches no file in the folder. A run that
// cannot take it (Failed) must not go ahead.
class RunLock {
 public:
  enum class State {
    Held,         // this run holds the lock
    Busy,         // another run holds it
    Failed,       // the lock cannot be taken (the user's own folder cannot be used)
    Unavailable,  // the folder cannot be examined: nothing is locked (the work itself will fail)
  };
  explicit RunLock(const std::u16string& folder, const std::u16string& name = {});
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  State state() const { return state_; }

 private:
  State state_ = State::Unavailable;
  std::intptr_t lock_ = -1;
};

}  // namespace platform
