// This user's own folder and its private files (rollback copies, run locks), files'
// identities, and the leftovers a run may remove, on Linux.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/OsInterface.h"
#include "platform/OwnNames.h"
#include "platform/posix/PosixFiles.h"

namespace platform {
namespace {

using posix::Fd;
using posix::NativePath;
using posix::PrivateFolder;

// True when `folder` itself (not through a link) is a folder of this user's that no other
// user may change: nobody else can make, replace or remove anything in it.
bool OwnFolder(const std::string& folder) {
  struct stat info;
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

// True when `folder` is a folder of this user's that no other user may even enter.
bool OwnPrivateFolder(const std::string& folder) {
  struct stat info;
  return OwnFolder(folder) && ::lstat(folder.c_str(), &info) == 0 && (info.st_mode & 077) == 0;
}

// Makes `folder` (owner-only) when it is missing; true when it is then this user's alone.
bool MakePrivateFolder(const std::string& folder) {
  (void)::mkdir(folder.c_str(), 0700);
  return OwnPrivateFolder(folder);
}

// Names in the shared temporary folder tried for a user without a home folder of its own.
constexpr int kSharedNamesTried = 16;
constexpr auto kSharedFolderPrefix = WithStem("/tmp/", "-");

// The identity of the file `statx` described: device, number and, where the file system
// records it, birth time.
std::string IdentityText(const struct statx& info) {
  std::string identity;
  for (const unsigned long long part : {info.stx_dev_major, info.stx_dev_minor}) {
    identity += std::to_string(part);
    identity += '-';
  }
  identity += std::to_string(info.stx_ino);
  if ((info.stx_mask & STATX_BTIME) != 0) {
    identity += '-';
    identity += std::to_string(info.stx_btime.tv_sec);
    identity += '-';
    identity += std::to_string(info.stx_btime.tv_nsec);
  }
  return identity;
}

}  // namespace

namespace posix {

std::string PrivateFolder(bool make) {
  const uid_t user = ::geteuid();
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    const std::string home = found->pw_dir;
    const std::string cache = (home == "/" ? "" : home) + "/.cache";
    if (OwnFolder(home)) {
      if (make) (void)::mkdir(cache.c_str(), 0700);
      std::string own = cache + "/" + std::string(kNameStem);
      if (OwnFolder(cache) && (make ? MakePrivateFolder(own) : OwnPrivateFolder(own))) return own;
    }
  }
  const std::string stem = kSharedFolderPrefix.c_str() + std::to_string(user) + "-";
  for (int n = 0; n < kSharedNamesTried; ++n) {
    if (OwnPrivateFolder(stem + std::to_string(n))) return stem + std::to_string(n);
  }
  for (int n = 0; make && n < kSharedNamesTried; ++n) {
    if (MakePrivateFolder(stem + std::to_string(n))) return stem + std::to_string(n);
  }
  return {};
}

}  // namespace posix

namespace os {

bool FileIdentity(FileHandle file, std::string& identity) {
  struct statx info {};
  if (::statx(Fd(file), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &info) != 0 ||
      !S_ISREG(info.stx_mode))
    return false;
  identity = IdentityText(info);
  return true;
}

bool PathIdentity(const std::u16string& path, std::string& identity) {
  struct statx info {};
  if (::statx(AT_FDCWD, NativePath(path).c_str(), AT_SYMLINK_NOFOLLOW,
              STATX_TYPE | STATX_INO | STATX_BTIME, &info) != 0 ||
      !S_ISREG(info.stx_mode))
    return false;
  identity = IdentityText(info);
  return true;
}

FileStatus OpenPrivateFile(const std::string& name, bool create, FileHandle& file) {
  const std::string folder = PrivateFolder(create);
  if (folder.empty()) return create ? FileStatus::Refused : FileStatus::Failed;
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd =
      ::open((folder + "/" + name).c_str(), create ? flags | O_CREAT | O_EXCL : flags, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return FileStatus::Taken;
    return errno == ENOENT ? FileStatus::Failed : FileStatus::Refused;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      info.st_nlink != 1) {
    ::close(fd);
    return FileStatus::Refused;
  }
  file = fd;
  return FileStatus::Done;
}

void RemovePrivateFile(const std::string& name) {
  const std::string folder = PrivateFolder(false);
  if (!folder.empty()) ::unlink((folder + "/" + name).c_str());
}

std::vector<std::string> PrivateFileNames() {
  std::vector<std::string> names;
  const std::string folder = PrivateFolder(false);
  DIR* listing = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
  ::closedir(listing);
  return names;
}

bool OwnLeftover(const std::u16string& path) {
  struct stat info;
  return ::lstat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_nlink == 1 && info.st_uid == ::geteuid();
}

}  // namespace os
}  // namespace platform
