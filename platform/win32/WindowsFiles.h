// Helpers the Windows files (Saving.cpp, PrivateFiles.cpp, RunLock.cpp, System.cpp) share:
// paths for the wide-character API (wchar_t is UTF-16 here) and handles. Private to
// platform/win32/.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/OsInterface.h"

namespace platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows paths are UTF-16");

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Below this length a full path works in its plain form everywhere (a folder's path must
// leave room for a 8.3 name within MAX_PATH).
inline constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;

// `path` for the wide-character API. A full path too long for the plain form is given as
// "\\?\" + the full path (any length up to the system's 32767): the plain form stays for
// the rest, so that device names ("NUL") and the usual rules keep their meaning.
inline std::wstring NativePath(const std::u16string& path) {
  constexpr std::wstring_view kLong = L"\\\\?\\", kDevice = L"\\\\.\\";
  std::wstring native(path.begin(), path.end());
  if (native.starts_with(kLong) || native.starts_with(kDevice)) return native;
  const DWORD size = ::GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
  if (size <= kPlainPathLimit) return native;
  std::wstring full(size, L'\0');
  const DWORD n = ::GetFullPathNameW(native.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return native;
  full.resize(n);
  if (full.starts_with(kLong) || full.starts_with(kDevice)) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return std::wstring(kLong) + full;
}

inline HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
inline std::intptr_t FromHandle(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// True when the open `file` is a file on a disk, neither a folder nor a link (a reparse
// point), with `info` filled.
inline bool RegularFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
         !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

// The path of the open `file` or folder as the system resolves it ("\\?\C:\..."); empty when
// it cannot be had.
inline std::wstring FinalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED);
  if (n >= path.size()) {
    path.resize(n);
    n = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                    FILE_NAME_NORMALIZED);
  }
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  return path;
}

// True when the open `file` is the file `path` names itself: its folder, resolved, with the
// name the folder lists. Wine follows a Unix symbolic link whatever the flags ask, and the
// handle is then the file the link leads to, elsewhere or under another name.
inline bool OpenedItself(HANDLE file, const std::wstring& path) {
  WIN32_FIND_DATAW listed{};
  const HANDLE search = ::FindFirstFileW(path.c_str(), &listed);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD n = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return false;
  full.resize(n);
  const std::size_t slash = full.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return false;
  const HANDLE folder =
      ::CreateFileW(full.substr(0, slash + 1).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  std::wstring named = FinalPath(folder);
  ::CloseHandle(folder);
  if (named.empty()) return false;
  if (named.back() != L'\\') named += L'\\';
  named += listed.cFileName;
  const std::wstring opened = FinalPath(file);
  return !opened.empty() && os::ComparableName(std::u16string(named.begin(), named.end())) ==
                                os::ComparableName(std::u16string(opened.begin(), opened.end()));
}

// The user's temporary folder, with a trailing separator; empty when the system names none.
inline std::wstring TemporaryFolder() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD n = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (n == 0 || n > folder.size()) return {};
  folder.resize(n);
  return folder;
}

}  // namespace platform::win32
