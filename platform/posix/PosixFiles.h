// Helpers the POSIX files (Saving.cpp, PrivateFiles.cpp, RunLock.cpp, System.cpp) share.
// Private to platform/posix/.
#pragma once

#include <errno.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/OsInterface.h"

namespace platform::posix {

// Paths are bytes, UTF-8 as far as they are (PathFromBytes keeps the rest).
inline std::string NativePath(const std::u16string& path) { return PathToBytes(path); }

inline int Fd(os::FileHandle file) { return static_cast<int>(file); }

// Refusals that last: permissions, a read-only file system, a name too long.
inline bool Refusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// This user's own folder for rollback copies and run locks, found from the user database,
// never from the environment, so every run of the user finds the same one whatever TMPDIR or
// XDG_RUNTIME_DIR say: "<home>/.cache/q820" when the home folder is this user's and no other
// user may change it. A user without such a home (nobody, say) gets "/tmp/q820-<uid>-<n>":
// the first of those names that is already a folder of this user's alone, else the first
// that can be made. Another user can make those names first, but never remove or rename
// this user's folder in the sticky /tmp, so every later run finds the folder an earlier one
// chose, whichever names others hold. Only `make` makes a folder missing so far: looking
// for a file makes nothing. Empty when there is none (every name taken by others).
std::string PrivateFolder(bool make);

}  // namespace platform::posix
