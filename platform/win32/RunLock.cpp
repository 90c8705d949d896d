// Run locks on Windows: named mutexes of the session, open to this user alone.
#include <windows.h>
#include <sddl.h>

#include <string>

#include "platform/OsInterface.h"
#include "platform/win32/WindowsFiles.h"

namespace platform {
namespace {

using win32::AsHandle;
using win32::FromHandle;
using win32::kShareAll;
using win32::NativePath;

// The user this process runs as, as a SID string ("S-1-5-..."); empty when unknown.
std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string user(size, '\0');
  wchar_t* text = nullptr;
  std::wstring sid;
  if (size != 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
    sid = text;
    ::LocalFree(text);
  }
  ::CloseHandle(token);
  return sid;
}

}  // namespace

namespace os {

bool FolderIdentity(const std::u16string& folder, std::string& identity) {
  const HANDLE handle =
      ::CreateFileW(folder.empty() ? L"." : NativePath(folder).c_str(), FILE_READ_ATTRIBUTES,
                    kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(handle, &info) &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  ::CloseHandle(handle);
  if (!ok) return false;
  identity = std::to_string(info.dwVolumeSerialNumber) + "-" +
             std::to_string((std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
  return true;
}

std::u16string ComparableName(std::u16string_view name) {
  std::wstring upper(name.begin(), name.end());
  if (!upper.empty()) ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  return std::u16string(upper.begin(), upper.end());
}

// A named mutex of the session whose name holds the user's SID and whose access list lets
// only that user open it, so no other account can take it first: released (abandoned) by
// the system when its owner ends.
FileStatus AcquireNamedLock(const std::string& key, FileHandle& lock) {
  const std::wstring sid = CurrentUserSid();
  if (sid.empty()) return FileStatus::Failed;
  const std::wstring name = L"Local\\" + std::wstring(key.begin(), key.end()) + L"-" + sid;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
          (L"D:P(A;;GA;;;" + sid + L")").c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return FileStatus::Failed;
  SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
  const HANDLE mutex = ::CreateMutexW(&security, FALSE, name.c_str());
  const DWORD error = ::GetLastError();
  ::LocalFree(descriptor);
  if (mutex == nullptr)  // it exists and belongs to someone this process may not touch
    return error == ERROR_ACCESS_DENIED ? FileStatus::Busy : FileStatus::Failed;
  const DWORD waited = ::WaitForSingleObject(mutex, 0);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
    lock = FromHandle(mutex);
    return FileStatus::Done;
  }
  ::CloseHandle(mutex);
  return waited == WAIT_TIMEOUT ? FileStatus::Busy : FileStatus::Failed;
}

void ReleaseNamedLock(FileHandle lock) {
  ::ReleaseMutex(AsHandle(lock));
  ::CloseHandle(AsHandle(lock));
}

}  // namespace os
}  // namespace platform
