// POSIX files: paths are UTF-8.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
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

// Creates a new, uniquely named file beside `target`; returns its descriptor or -1.
int CreateTemporaryBeside(const std::string& target, std::string& tempName) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = target + ".tmp" + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1));
    // O_EXCL: never reuse a file someone else created; 0666 lets the umask decide, as for
    // any newly created file.
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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

bool ReplaceFileContents(const std::u16string& path, std::string_view bytes) {
  const std::string target = NativePath(path);
  std::string tempName;
  const int fd = CreateTemporaryBeside(target, tempName);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tempName.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tempName.c_str());
  return ok;
}

}  // namespace os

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
