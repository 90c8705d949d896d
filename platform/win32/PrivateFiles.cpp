// This user's own files (rollback copies) in the user's temporary folder, files' identities,
// and the leftovers a run may remove, on Windows.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/OsInterface.h"
#include "platform/OwnNames.h"
#include "platform/win32/WindowsFiles.h"

namespace platform {
namespace {

using win32::AsHandle;
using win32::FromHandle;
using win32::kShareAll;
using win32::NativePath;
using win32::OpenedItself;
using win32::RegularFile;
using win32::TemporaryFolder;

// True when the owner of the open `file` is the user this process runs as.
bool OwnedByThisUser(HANDLE file) {
  DWORD size = 0;
  ::GetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
  std::string descriptor(size, '\0');
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (size == 0 ||
      !::GetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION, descriptor.data(), size,
                                 &size) ||
      !::GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || owner == nullptr)
    return false;
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string user(size, '\0');
  const bool same = size != 0 &&
                    ::GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
                    ::EqualSid(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, owner);
  ::CloseHandle(token);
  return same;
}

}  // namespace

namespace os {

// The volume and the file's number on it: NTFS numbers carry a count of the number's reuse.
// (Not the creation time: Wine gives the time of the last change in its place.)
bool FileIdentity(FileHandle file, std::string& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!RegularFile(AsHandle(file), info)) return false;
  identity = std::to_string(info.dwVolumeSerialNumber) + "-" +
             std::to_string((std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
  return true;
}

bool PathIdentity(const std::u16string& path, std::string& identity) {
  const HANDLE file = ::CreateFileW(
      NativePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = FileIdentity(FromHandle(file), identity);
  ::CloseHandle(file);
  return ok;
}

// The user's temporary folder is the user's own (the system gives each account its own);
// an existing file must still be this user's, in case it is a folder the users share.
FileStatus OpenPrivateFile(const std::string& name, bool create, FileHandle& file) {
  const std::wstring folder = TemporaryFolder();
  if (folder.empty()) return FileStatus::Refused;
  const std::wstring path = folder + std::wstring(name.begin(), name.end());
  const HANDLE opened =
      ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                    create ? CREATE_NEW : OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS) return FileStatus::Taken;
    return error == ERROR_FILE_NOT_FOUND ? FileStatus::Failed : FileStatus::Refused;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!RegularFile(opened, info) || info.nNumberOfLinks != 1 || !OwnedByThisUser(opened) ||
      !OpenedItself(opened, path)) {
    ::CloseHandle(opened);
    return FileStatus::Refused;
  }
  file = FromHandle(opened);
  return FileStatus::Done;
}

void RemovePrivateFile(const std::string& name) {
  const std::wstring folder = TemporaryFolder();
  if (!folder.empty()) ::DeleteFileW((folder + std::wstring(name.begin(), name.end())).c_str());
}

std::vector<std::string> PrivateFileNames() {
  std::vector<std::string> names;
  const std::wstring folder = TemporaryFolder();
  if (folder.empty()) return names;
  WIN32_FIND_DATAW found{};
  const std::string_view prefix = kRollbackCopyPrefix.view();
  const HANDLE search = ::FindFirstFileW(
      (folder + std::wstring(prefix.begin(), prefix.end()) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // Only the names a copy can have: letters, digits, '-' and '.'.
    const std::wstring_view name = found.cFileName;
    if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x80; }))
      names.emplace_back(name.begin(), name.end());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

bool OwnLeftover(const std::u16string& path) {
  const std::wstring nativePath = NativePath(path);
  const HANDLE file =
      ::CreateFileW(nativePath.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  // Under Wine a link is followed even so: deleting it would delete the file it leads to.
  const bool own = RegularFile(file, info) && info.nNumberOfLinks == 1 && OwnedByThisUser(file) &&
                   OpenedItself(file, nativePath);
  ::CloseHandle(file);
  return own;
}

}  // namespace os
}  // namespace platform
