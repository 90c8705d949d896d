// Reading and saving files on Linux (the steps of OsInterface.h): unnamed temporary files
// (O_TMPFILE), open file description locks, fallocate, extended attributes.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/OsInterface.h"
#include "platform/OwnNames.h"
#include "platform/posix/PosixFiles.h"

namespace platform {
namespace {

using posix::Fd;
using posix::NativePath;
using posix::PrivateFolder;
using posix::Refusal;

// A spool file's name for mkostemp, where the system cannot keep a file without a name.
constexpr auto kSpoolTemplate = WithStem("", "-XXXXXX");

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

// The files of a save are named by their last part alone, relative to the folder's descriptor
// (the *at calls): besides keeping every step in one folder, a temporary file's name, longer
// than a short target's, then works even where its full path would pass the system's limit on
// path lengths.
FileStatus SaveFolder::Open(const std::u16string& target) {
  const int fd = ::open(FolderOf(NativePath(target)).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Refusal(errno) ? FileStatus::Refused : FileStatus::Failed;
  handle_ = fd;
  return FileStatus::Done;
}

SaveFolder::~SaveFolder() {
  if (handle_ != kNoFile) ::close(Fd(handle_));
}

FileStatus CreateTemporary(const SaveFolder& folder, const std::u16string& target,
                           const std::u16string& name, FileHandle& file, bool& lasting) {
  const std::string nativeName = NativePath(name);
  const std::string nativeTarget = NativePath(target);
  const int at = Fd(folder.Handle());
  // The target itself, never what a link leads to: a link is replaced by a new file, which
  // takes nothing from the file the link names.
  struct stat old;
  const bool existed =
      ::fstatat(at, LastPart(nativeTarget), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
  mode_t mode = existed ? old.st_mode & 07777 : 0600;
  lasting = false;
  int fd = ::openat(at, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // The file system cannot keep a file without a name: it gets one at once.
    fd = ::openat(at, LastPart(nativeName), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0600);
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
    Discard(folder, file, lasting ? name : std::u16string());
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
    std::string name = path + "/" + kSpoolTemplate.c_str();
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

FileStatus Replace(const SaveFolder& folder, FileHandle file, const std::u16string& name,
                   bool lasting, const std::u16string& target) {
  const std::string nativeName = NativePath(name);
  const std::string nativeTarget = NativePath(target);
  const int at = Fd(folder.Handle());
  const char* temporary = LastPart(nativeName);
  const char* replaced = LastPart(nativeTarget);
  struct stat old;
  // A new file (in place of nothing, or of a link) gets the permissions any new file gets,
  // now that it is complete.
  const bool replacesFile =
      ::fstatat(at, replaced, &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
  if (!replacesFile && ::fchmod(Fd(file), NewFileMode()) != 0) return FileStatus::Failed;
  // An unnamed file gets its name.
  if (!lasting && LinkUnnamed(Fd(file), at, temporary) != 0) {
    if (errno == EEXIST) return FileStatus::Taken;
    return Refusal(errno) ? FileStatus::Refused : FileStatus::Failed;
  }
  if (::renameat(at, temporary, at, replaced) == 0) return FileStatus::Done;
  const int error = errno;
  if (!lasting) ::unlinkat(at, temporary, 0);  // back to unnamed
  // A target that is a mount point (a file bind-mounted there) cannot be replaced, only
  // written over.
  return Refusal(error) || error == EBUSY ? FileStatus::Refused : FileStatus::Failed;
}

void Discard(const SaveFolder& folder, FileHandle file, const std::u16string& name) {
  ::close(Fd(file));
  if (!name.empty()) ::unlinkat(Fd(folder.Handle()), LastPart(NativePath(name)), 0);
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

}  // namespace os
}  // namespace platform
