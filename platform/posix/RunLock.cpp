// Run locks on Linux: flock-ed files in this user's own folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/OsInterface.h"
#include "platform/OwnNames.h"
#include "platform/posix/PosixFiles.h"

namespace platform {
namespace {

using posix::Fd;
using posix::NativePath;
using posix::PrivateFolder;

// The file whose flock guards the removal of idle lock files.
constexpr auto kGuardName = WithStem("", "-locks.guard");

// Removes the lock files in `folder` that no run holds (the ended runs'), when the guard
// `guard` of the folder can be had alone at once; else another run is doing it.
void RemoveIdleLockFiles(const std::string& folder, int guard) {
  if (::flock(guard, LOCK_EX | LOCK_NB) != 0) return;
  if (DIR* listing = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (!name.starts_with(kRunLockPrefix.view()) || !name.ends_with(".lock")) continue;
      const int fd =
          ::openat(::dirfd(listing), entry->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(::dirfd(listing), entry->d_name, 0);
      ::close(fd);
    }
    ::closedir(listing);
  }
  ::flock(guard, LOCK_UN);
}

}  // namespace

namespace os {

bool FolderIdentity(const std::u16string& folder, std::string& identity) {
  struct stat info;
  if (::stat(folder.empty() ? "." : NativePath(folder).c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return false;
  identity = std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino);
  return true;
}

std::u16string ComparableName(std::u16string_view name) { return std::u16string(name); }

// A lock file in the user's own folder (PrivateFolder), locked with flock. No other user can
// open it, so none can take the lock; every process of the user that sees the same files sees
// it (another network namespace too); the system releases it with the process. Lock files no
// run holds are removed as each lock is taken, under the folder's guard: a run that takes a
// lock holds the guard shared from opening its lock file to locking it, so none is removed in
// between.
FileStatus AcquireNamedLock(const std::string& key, FileHandle& lock) {
  const std::string folder = PrivateFolder(true);
  if (folder.empty()) return FileStatus::Failed;
  const int guard = ::open((folder + "/" + kGuardName.c_str()).c_str(),
                           O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (guard < 0) return FileStatus::Failed;
  RemoveIdleLockFiles(folder, guard);
  FileStatus status = FileStatus::Failed;
  const std::string path = folder + "/" + key + ".lock";
  const int fd = ::flock(guard, LOCK_SH) == 0
                     ? ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)
                     : -1;
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lock = fd;
    status = FileStatus::Done;
  } else if (fd >= 0) {
    status = errno == EWOULDBLOCK ? FileStatus::Busy : FileStatus::Failed;
    ::close(fd);
  }
  ::close(guard);
  return status;
}

void ReleaseNamedLock(FileHandle lock) { ::close(Fd(lock)); }

}  // namespace os
}  // namespace platform
