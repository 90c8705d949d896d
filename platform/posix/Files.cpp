// POSIX files: paths are UTF-8.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/OsInterface.h"

namespace platform {
namespace {

std::string NativePath(const std::u16string& path) { return Utf16ToUtf8(path); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The folder part of `target`, with its trailing separator ("" for a bare name).
std::string FolderOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

// Creates a new, uniquely named file in the folder of `target`; returns its descriptor or
// -1 (errno tells why). The name stays short whatever the target's length, so a target
// whose name is as long as names may be still gets one.
int CreateTemporaryBeside(const std::string& target, std::string& tempName) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = FolderOf(target) + ".q820-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1)) + ".tmp";
    // O_EXCL: never reuse a file someone else created; 0666 lets the umask decide, as for
    // any newly created file.
    const int fd = ::open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A folder that refuses new entries or renames while its files stay writable.
bool FolderRefused(int error) { return error == EACCES || error == EPERM; }

// Creates an unnamed file in the system's temporary folder, for contents that cannot be
// kept beside their target; returns its descriptor or -1. The name is removed at once, so
// the file vanishes with its descriptor, however the process ends.
int CreateUnnamedSpool() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                     "/q820-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

// The file that receives the contents: the temporary file beside the target (`name` set),
// or an unnamed spool file. Closed, and the temporary file removed, unless it was renamed.
class StagingFile final : public FileWriter {
 public:
  StagingFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~StagingFile() {
    ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;

  bool Write(std::string_view bytes) override { return WriteAll(fd_, bytes); }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  void Renamed() { name_.clear(); }

 private:
  int fd_;
  std::string name_;
};

// Copies all of `source` over the existing file `target` itself (the same file, so another
// holder keeps its descriptor). When copying fails part-way the file is removed, or left
// empty when the folder refuses that too: it then holds neither the old bytes nor the new.
bool OverwriteInPlace(const std::string& target, int source) {
  if (::lseek(source, 0, SEEK_SET) != 0) return false;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;  // nothing was written: the file is as it was
  std::string piece(std::size_t{1} << 20, '\0');
  off_t size = 0;
  bool ok = true;
  while (ok) {
    const ssize_t n = ::read(source, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(fd, std::string_view(piece.data(), static_cast<std::size_t>(n)));
    size += n;
  }
  ok = ok && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
  if (!ok && ::unlink(target.c_str()) != 0) (void)::ftruncate(fd, 0);
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// A file-size limit (ulimit -f) kills a writing process with SIGXFSZ by default; ignored,
// the write fails with EFBIG like any other failed write.
void IgnoreFileSizeSignal() {
  static const bool ignored = ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)ignored;
}

}  // namespace

namespace os {

InputFile::InputFile(const std::u16string& path)
    : handle_(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC)) {}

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

}  // namespace os

bool SaveFile(const std::u16string& path, const FileContents& contents) {
  IgnoreFileSizeSignal();
  const std::string target = NativePath(path);
  struct stat old;
  const bool existed = ::stat(target.c_str(), &old) == 0;
  std::string tempName;
  int fd = CreateTemporaryBeside(target, tempName);
  if (fd < 0) {
    if (!FolderRefused(errno)) return false;
    tempName.clear();
    fd = CreateUnnamedSpool();
    if (fd < 0) return false;
  }
  StagingFile staging(fd, tempName);
  // Contents that did not fit in the staging file (a full disk, a file-size limit) would not
  // fit over the target either: it stays as it was.
  if (!contents(staging) || ::fsync(fd) != 0) return false;
  if (!staging.name().empty()) {
    if (existed) {
      // The new file takes the old one's owner and permissions (the owner only where the
      // process may give it away; chown before chmod, which it would otherwise reset).
      (void)::fchown(fd, old.st_uid, old.st_gid);
      if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    }
    if (::rename(staging.name().c_str(), target.c_str()) == 0) {
      staging.Renamed();
      return true;
    }
    if (!FolderRefused(errno)) return false;
  }
  return OverwriteInPlace(target, fd);
}

std::u16string ProgramFolder() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0) return u"./";
  buffer.resize(static_cast<std::size_t>(n));
  return Utf8ToUtf16(buffer.substr(0, buffer.rfind('/') + 1));
}

bool FileExists(const std::u16string& path) {
  struct stat info;
  return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveFile(const std::u16string& path) { return ::unlink(NativePath(path).c_str()) == 0; }

}  // namespace platform
