// POSIX files: paths are bytes, UTF-8 as far as they are (PathFromBytes keeps the rest).
// The steps of saving (OsInterface.h) on Linux: unnamed temporary files (O_TMPFILE), open
// file description locks, fallocate, extended attributes; run locks are flock-ed files.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/OsInterface.h"

namespace platform {
namespace {

std::string NativePath(const std::u16string& path) { return PathToBytes(path); }

int Fd(os::FileHandle file) { return static_cast<int>(file); }

// Refusals that last: permissions, a read-only file system, a name too long.
bool Refusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// The folder part of `path`, "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The permissions a newly created file gets (0666 less the umask), read without changing it.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 0644;
}

// The folder of a path, open for naming its files by their last part alone (the *at calls):
// a temporary file's name, longer than a short target's, then works even where its full path
// would pass the system's limit on path lengths.
class ParentFolder {
 public:
  explicit ParentFolder(const std::string& path)
      : fd_(::open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~ParentFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  ParentFolder(const ParentFolder&) = delete;
  ParentFolder& operator=(const ParentFolder&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// The last part of `path`: the name of the file in its folder.
const char* LastPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
}

// Links the unnamed file `fd` into the folder `folder` as `name`.
int LinkUnnamed(int fd, int folder, const char* name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0) return 0;
  // Without /proc, only a process allowed to read any file may link by descriptor.
  return ::linkat(fd, "", folder, name, AT_EMPTY_PATH);
}

// A lock on all of the file, of the open file description rather than of the process: the
// process closing another descriptor of the same file does not drop it.
int SetWholeFileLock(int fd, short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
  if (errno != EINVAL) return -1;
#endif
  return ::fcntl(fd, F_SETLK, &whole);
}

// Gives the open file `fd` the extended attributes of the file `source` itself (its POSIX
// access list, system.posix_acl_access, among them); false when one cannot be read or set.
// An attribute the new file already has with the same value (a security label the system
// gives every new file, say) is left as it is.
bool CopyExtendedAttributes(const std::string& source, int fd) {
  ssize_t size = ::llistxattr(source.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;  // the file system keeps none
  std::string names(static_cast<std::size_t>(size), '\0');
  size = ::llistxattr(source.c_str(), names.data(), names.size());
  if (size < 0) return false;
  names.resize(static_cast<std::size_t>(size));
  std::string value, present;
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    const auto read = [name](auto get, auto from, std::string& into) {
      const ssize_t n = get(from, name, nullptr, 0);
      if (n < 0) return false;
      into.resize(static_cast<std::size_t>(n));
      return get(from, name, into.data(), into.size()) == n;
    };
    if (!read(::lgetxattr, source.c_str(), value)) return false;
    if (read(::fgetxattr, fd, present) && present == value) continue;
    if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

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

// This user's own folder for rollback copies and run locks, found from the user database,
// never from the environment, so every run of the user finds the same one whatever TMPDIR or
// XDG_RUNTIME_DIR say: "<home>/.cache/q820" when the home folder is this user's and no other
// user may change it. A user without such a home (nobody, say) gets "/tmp/q820-<uid>-<n>":
// the first of those names that is already a folder of this user's alone, else the first
// that can be made. Another user can make those names first, but never remove or rename
// this user's folder in the sticky /tmp, so every later run finds the folder an earlier one
// chose, whichever names others hold. Only `make` makes a folder missing so far: looking
// for a file makes nothing. Empty when there is none (every name taken by others).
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
      if (OwnFolder(cache) &&
          (make ? MakePrivateFolder(cache + "/q820") : OwnPrivateFolder(cache + "/q820")))
        return cache + "/q820";
    }
  }
  const std::string stem = "/tmp/q820-" + std::to_string(user) + "-";
  for (int n = 0; n < kSharedNamesTried; ++n) {
    if (OwnPrivateFolder(stem + std::to_string(n))) return stem + std::to_string(n);
  }
  for (int n = 0; make && n < kSharedNamesTried; ++n) {
    if (MakePrivateFolder(stem + std::to_string(n))) return stem + std::to_string(n);
  }
  return {};
}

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

// Removes the lock files in `folder` that no run holds (the ended runs'), when the guard
// `guard` of the folder can be had alone at once; else another run is doing it.
void RemoveIdleLockFiles(const std::string& folder, int guard) {
  if (::flock(guard, LOCK_EX | LOCK_NB) != 0) return;
  if (DIR* listing = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (!name.starts_with("q820-run-") || !name.ends_with(".lock")) continue;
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

InputFile::InputFile(const std::u16string& path)
    : handle_(::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
  if (handle_ < 0) {
    status_ = Refusal(errno) ? FileStatus::Refused : FileStatus::Failed;
    return;
  }
  const int fd = static_cast<int>(handle_);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    handle_ = -1;
    status_ = FileStatus::Refused;
  }
}

InputFile::~InputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool InputFile::IsOpen() const { return handle_ >= 0; }

std::int64_t InputFile::ReadFull(char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(total);
}

bool IsPathSeparator(char16_t c) { return c == u'/'; }

FileStatus CreateTemporary(const std::u16string& target, const std::u16string& name,
                           FileHandle& file, bool& lasting) {
  const std::string nativeName = NativePath(name);
  const std::string nativeTarget = NativePath(target);
  const ParentFolder folder(nativeTarget);  // the temporary file's folder too
  if (folder.fd() < 0) return Refusal(errno) ? FileStatus::Refused : FileStatus::Failed;
  // The target itself, never what a link leads to: a link is replaced by a new file, which
  // takes nothing from the file the link names.
  struct stat old;
  const bool existed =
      ::fstatat(folder.fd(), LastPart(nativeTarget), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(old.st_mode);
  mode_t mode = existed ? old.st_mode & 07777 : 0600;
  lasting = false;
  int fd = ::openat(folder.fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // The file system cannot keep a file without a name: it gets one at once.
    fd = ::openat(folder.fd(), LastPart(nativeName),
                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    lasting = fd >= 0;
  }
  if (fd < 0) {
    if (errno == EEXIST) return FileStatus::Taken;
    return Refusal(errno) ? FileStatus::Refused : FileStatus::Failed;
  }
  file = fd;
  // The owner first (only where the process may give the file away), then the exact
  // permissions, which chown may have reduced and the umask narrowed, then the extended
  // attributes (the access list among them): all before the first byte is written. Set-id
  // bits go only to a file that has the old owner and group.
  FileStatus status = FileStatus::Done;
  if (existed) {
    (void)::fchown(fd, old.st_uid, old.st_gid);
    struct stat now;
    if (::fstat(fd, &now) != 0) {
      status = FileStatus::Failed;
    } else if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
      mode &= ~(S_ISUID | S_ISGID);
    }
  }
  if (status == FileStatus::Done && ::fchmod(fd, mode) != 0) status = FileStatus::Failed;
  // A target whose attributes cannot be given to a new file is written in place instead.
  if (status == FileStatus::Done && existed && !CopyExtendedAttributes(nativeTarget, fd))
    status = FileStatus::Refused;
  if (status != FileStatus::Done) {
    Discard(file, lasting ? name : std::u16string());
    file = kNoFile;
  }
  return status;
}

FileStatus CreateSpool(FileHandle& file) {
  // In the user's own folder, whatever the environment says; else the shared one.
  std::string path = PrivateFolder(true);
  if (path.empty()) path = "/tmp";
  int fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string name = path + "/q820-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());  // gone with its descriptor, however the process ends
  }
  if (fd < 0) return FileStatus::Failed;
  file = fd;
  return FileStatus::Done;
}

bool WriteAll(FileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(Fd(file), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Flush(FileHandle file) { return ::fsync(Fd(file)) == 0; }

FileStatus Replace(FileHandle file, const std::u16string& name, bool lasting,
                   const std::u16string& target) {
  const std::string nativeName = NativePath(name);
  const std::string nativeTarget = NativePath(target);
  const ParentFolder folder(nativeTarget);
  if (folder.fd() < 0) return Refusal(errno) ? FileStatus::Refused : FileStatus::Failed;
  const char* temporary = LastPart(nativeName);
  const char* replaced = LastPart(nativeTarget);
  struct stat old;
  // A new file (in place of nothing, or of a link) gets the permissions any new file gets,
  // now that it is complete.
  const bool replacesFile =
      ::fstatat(folder.fd(), replaced, &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
  if (!replacesFile && ::fchmod(Fd(file), NewFileMode()) != 0) return FileStatus::Failed;
  // An unnamed file gets its name.
  if (!lasting && LinkUnnamed(Fd(file), folder.fd(), temporary) != 0) {
    if (errno == EEXIST) return FileStatus::Taken;
    return Refusal(errno) ? FileStatus::Refused : FileStatus::Failed;
  }
  if (::renameat(folder.fd(), temporary, folder.fd(), replaced) == 0) return FileStatus::Done;
  const int error = errno;
  if (!lasting) ::unlinkat(folder.fd(), temporary, 0);  // back to unnamed
  // A target that is a mount point (a file bind-mounted there) cannot be replaced, only
  // written over.
  return Refusal(error) || error == EBUSY ? FileStatus::Refused : FileStatus::Failed;
}

void Discard(FileHandle file, const std::u16string& name) {
  ::close(Fd(file));
  if (name.empty()) return;
  const std::string nativeName = NativePath(name);
  const ParentFolder folder(nativeName);
  ::unlinkat(folder.fd(), LastPart(nativeName), 0);
}

FileStatus OpenInPlace(const std::u16string& target, FileHandle& file) {
  // O_NONBLOCK: opening a FIFO must not wait for a reader (it is refused below).
  const int fd =
      ::open(NativePath(target).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Refusal(errno) || errno == ELOOP ? FileStatus::Refused : FileStatus::Failed;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileStatus::Refused;
  }
  file = fd;
  return FileStatus::Done;
}

FileStatus LockWhole(FileHandle file, LockKind kind) {
  if (SetWholeFileLock(Fd(file), kind == LockKind::Shared ? F_RDLCK : F_WRLCK) == 0)
    return FileStatus::Done;
  return errno == EACCES || errno == EAGAIN ? FileStatus::Busy : FileStatus::Failed;
}

void Unlock(FileHandle file) { SetWholeFileLock(Fd(file), F_UNLCK); }

bool Reserve(FileHandle file, std::int64_t current, std::int64_t size) {
  if (size <= current) return true;
  // A reservation that keeps the size is not held to the file-size limit; the writes are.
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<std::uint64_t>(size) > limit.rlim_cur)
    return false;
  if (::fallocate(Fd(file), FALLOC_FL_KEEP_SIZE, current, size - current) == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  // The portable form grows the file (with zeros after the old bytes): shrink it back when
  // the space is not there.
  if (::posix_fallocate(Fd(file), current, size - current) == 0) return true;
  (void)::ftruncate(Fd(file), current);
  return false;
}

std::int64_t Length(FileHandle file) {
  struct stat info;
  return ::fstat(Fd(file), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool SetLength(FileHandle file, std::int64_t size) { return ::ftruncate(Fd(file), size) == 0; }

bool Rewind(FileHandle file) { return ::lseek(Fd(file), 0, SEEK_SET) == 0; }

std::int64_t Read(FileHandle file, char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(Fd(file), buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool Close(FileHandle file) { return ::close(Fd(file)) == 0; }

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

std::u16string AbsolutePath(const std::u16string& path) {
  if (!path.empty() && path[0] == u'/') return path;
  std::string folder(PATH_MAX, '\0');
  if (::getcwd(folder.data(), folder.size()) == nullptr) return path;
  folder.resize(std::strlen(folder.c_str()));
  return PathFromBytes(folder) + u"/" + path;
}

std::vector<std::u16string> FolderNames(const std::u16string& folder) {
  std::vector<std::u16string> names;
  DIR* listing = ::opendir(folder.empty() ? "." : NativePath(folder).c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) names.push_back(PathFromBytes(entry->d_name));
  ::closedir(listing);
  return names;
}

bool OwnLeftover(const std::u16string& path) {
  struct stat info;
  return ::lstat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_nlink == 1 && info.st_uid == ::geteuid();
}

std::uint64_t CurrentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

bool ProcessExists(std::uint64_t id) {
  if (id > static_cast<std::uint64_t>(INT_MAX)) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

void Pause(unsigned milliseconds) {
  timespec pause{static_cast<time_t>(milliseconds / 1000),
                 static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

std::uint64_t Milliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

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
  const int guard = ::open((folder + "/q820-locks.guard").c_str(),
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

std::u16string ProgramFolder() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0) return u"./";
  buffer.resize(static_cast<std::size_t>(n));
  return PathFromBytes(buffer.substr(0, buffer.rfind('/') + 1));
}

bool FileExists(const std::u16string& path) {
  struct stat info;
  return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

PathKind KindOfPath(const std::u16string& path) {
  struct stat info;
  if (::stat(NativePath(path).c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return PathKind::Missing;
    // A link that leads only back to itself still names something: no file, no folder.
    return errno == ELOOP ? PathKind::Other : PathKind::Unknown;
  }
  if (S_ISREG(info.st_mode)) return PathKind::File;
  return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool IsReadOnlyFile(const std::u16string& path) {
  struct stat info;
  if (::stat(NativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // The class of the permission bits the kernel would check for this user; root's override
  // of them is not asked, so root sees the same mark as anyone.
  mode_t writable = S_IWOTH;
  if (info.st_uid == ::geteuid()) {
    writable = S_IWUSR;
  } else {
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, groups.data()) != count) groups.clear();
    groups.push_back(::getegid());
    if (std::find(groups.begin(), groups.end(), info.st_gid) != groups.end()) writable = S_IWGRP;
  }
  return (info.st_mode & writable) == 0;
}

bool RemoveFile(const std::u16string& path) { return ::unlink(NativePath(path).c_str()) == 0; }

}  // namespace platform
