// Processes, time, paths and folders on Linux; it has no user locale for this program, no
// keyboard state to poll, and no text mode.
#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/OsInterface.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

using posix::NativePath;

namespace os {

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

NumberSeparators UserLocaleSeparators() { return NumberSeparators{}; }

bool OsEscapeKeyDown() { return false; }

// A terminal takes bytes, UTF-8 in the locales this program expects.
bool WriteToConsole(StandardStream, std::u16string_view) { return false; }

void WriteBytesUnchanged(std::FILE*) {}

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
