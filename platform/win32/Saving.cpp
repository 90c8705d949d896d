// Reading and saving files on Windows (the steps of OsInterface.h): temporary files deleted on
// close until the moment they replace their target, whole-file locks, allocation before
// writing.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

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

// A spool file's name: this prefix, the process id, a count, ".tmp".
constexpr auto kSpoolPrefix = WithStem(L"~", L"-");

constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);

// True when the last error came from a pending delete, which Windows reports as
// ERROR_ACCESS_DENIED like a lack of rights; only the NT status behind it tells them apart.
// Looked up at start: looking it up later would itself change the last status.
using LastNtStatus = LONG(NTAPI*)();
const LastNtStatus lastNtStatus = reinterpret_cast<LastNtStatus>(reinterpret_cast<void*>(
    ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetLastNtStatus")));

bool DeletePending() { return lastNtStatus != nullptr && lastNtStatus() == kStatusDeletePending; }

// What the last error means for retrying: another holder passes by itself, a refusal lasts.
os::FileStatus LastErrorStatus() {
  switch (::GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return os::FileStatus::Busy;
    case ERROR_ACCESS_DENIED:
      return DeletePending() ? os::FileStatus::Busy : os::FileStatus::Refused;
    case ERROR_WRITE_PROTECT:
    case ERROR_FILENAME_EXCED_RANGE: return os::FileStatus::Refused;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return os::FileStatus::Taken;
    default: return os::FileStatus::Failed;
  }
}

// Marks the open file to be deleted when its last handle closes, or clears the mark.
bool SetDeleteOnClose(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// The security of `target` as it stands: owner, group and access list; empty when it cannot
// be read.
std::string SecurityOf(const std::wstring& target) {
  constexpr SECURITY_INFORMATION kParts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  ::GetFileSecurityW(target.c_str(), kParts, nullptr, 0, &size);
  std::string descriptor(size, '\0');
  if (size == 0 || !::GetFileSecurityW(target.c_str(), kParts, descriptor.data(), size, &size))
    return {};
  return descriptor;
}

// Fills `accessOnly` with the access list of `descriptor` (inherited entries included, as
// they were, and whether it inherits), to create a file with: a new file cannot be given
// another owner. False when `descriptor` has no access list to give.
bool AccessListOnly(std::string& descriptor, SECURITY_DESCRIPTOR& accessOnly) {
  BOOL present = FALSE, defaulted = FALSE;
  PACL accessList = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  constexpr SECURITY_DESCRIPTOR_CONTROL kInheritance = SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED;
  return !descriptor.empty() &&
         ::GetSecurityDescriptorDacl(descriptor.data(), &present, &accessList, &defaulted) &&
         present && ::GetSecurityDescriptorControl(descriptor.data(), &control, &revision) &&
         ::InitializeSecurityDescriptor(&accessOnly, SECURITY_DESCRIPTOR_REVISION) &&
         ::SetSecurityDescriptorDacl(&accessOnly, TRUE, accessList, FALSE) &&
         ::SetSecurityDescriptorControl(&accessOnly, kInheritance, control & kInheritance);
}

// Gives the file `temp` the owner and group of `descriptor` where the process may set them.
// One part at a time: without the privilege to give files away, setting the owner is
// refused, and that must not keep the group from being set.
void CopyOwnerAndGroup(std::string& descriptor, const std::wstring& temp) {
  for (const SECURITY_INFORMATION part : {OWNER_SECURITY_INFORMATION, GROUP_SECURITY_INFORMATION})
    ::SetFileSecurityW(temp.c_str(), part, descriptor.data());
}

// True when a replace refused like a lack of rights was refused by another program: it
// still has `target` open without letting it be deleted or replaced (or a delete of it is
// pending), or it let go in the meantime and the target now opens for deletion. Either way
// the next attempt may succeed.
bool HeldOrLetGo(const std::wstring& target) {
  const HANDLE probe =
      ::CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return LastErrorStatus() == os::FileStatus::Busy;
  ::CloseHandle(probe);
  return true;
}

}  // namespace

namespace os {

InputFile::InputFile(const std::u16string& path)
    : handle_(FromHandle(
          ::CreateFileW(NativePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr))) {
  if (!IsOpen()) {
    status_ = LastErrorStatus() == FileStatus::Busy ? FileStatus::Busy : FileStatus::Failed;
    return;
  }
  // A pipe, a console or another device is not read.
  if (::GetFileType(AsHandle(handle_)) != FILE_TYPE_DISK) {
    ::CloseHandle(AsHandle(handle_));
    handle_ = FromHandle(INVALID_HANDLE_VALUE);
    status_ = FileStatus::Refused;
  }
}

InputFile::~InputFile() {
  if (IsOpen()) ::CloseHandle(AsHandle(handle_));
}

bool InputFile::IsOpen() const { return AsHandle(handle_) != INVALID_HANDLE_VALUE; }

std::int64_t InputFile::ReadFull(char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - total, 1u << 30));
    DWORD done = 0;
    if (!::ReadFile(AsHandle(handle_), buffer + total, piece, &done, nullptr)) return -1;
    if (done == 0) break;
    total += done;
  }
  return static_cast<std::int64_t>(total);
}

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The steps name their files by full path: there is no form of these calls relative to a
// folder handle, so the folder is only the target's.
FileStatus SaveFolder::Open(const std::u16string& /*target*/) { return FileStatus::Done; }

SaveFolder::~SaveFolder() {}  // it holds nothing here

FileStatus CreateTemporary(const SaveFolder& /*folder*/, const std::u16string& target,
                           const std::u16string& name, FileHandle& file, bool& lasting) {
  const std::wstring nativeTarget = NativePath(target);
  const std::wstring nativeName = NativePath(name);
  // Created with the target's access list, so it is never more open than the target; a new
  // target's temporary file gets the folder's inherited one, like any new file.
  std::string descriptor = SecurityOf(nativeTarget);
  SECURITY_DESCRIPTOR accessOnly{};
  const bool copied = AccessListOnly(descriptor, accessOnly);
  SECURITY_ATTRIBUTES security{sizeof security, copied ? &accessOnly : nullptr, FALSE};
  // Shared for deleting only: the move that puts it in place opens it for that.
  const HANDLE created =
      ::CreateFileW(nativeName.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                    &security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created == INVALID_HANDLE_VALUE) return LastErrorStatus();
  // Owner and group too, by name: that takes no access to the contents, so the handle's
  // sharing allows it, and it must happen before the file is marked for deletion.
  if (copied) CopyOwnerAndGroup(descriptor, nativeName);
  lasting = !SetDeleteOnClose(created, true);
  file = FromHandle(created);
  return FileStatus::Done;
}

FileStatus CreateSpool(FileHandle& file) {
  static std::atomic<unsigned> counter{0};
  const std::wstring folder = TemporaryFolder();
  if (folder.empty()) return FileStatus::Failed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = folder + kSpoolPrefix.c_str() +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter.fetch_add(1)) + L".tmp";
    // The system deletes it when its handle closes, however the process ends.
    const HANDLE spool =
        ::CreateFileW(name.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (spool != INVALID_HANDLE_VALUE) {
      file = FromHandle(spool);
      return FileStatus::Done;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return FileStatus::Failed;
  }
  return FileStatus::Failed;
}

bool WriteAll(FileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!::WriteFile(AsHandle(file), bytes.data(), piece, &done, nullptr) || done == 0)
      return false;
    bytes.remove_prefix(done);
  }
  return true;
}

bool Flush(FileHandle file) { return ::FlushFileBuffers(AsHandle(file)); }

// MoveFileExW rather than ReplaceFileW: Wine's ReplaceFileW first moves the target to a file
// of its own and leaves that file behind whenever the move fails (a held or read-only
// target), one per attempt.
FileStatus Replace(const SaveFolder& /*folder*/, FileHandle file, const std::u16string& name,
                   bool lasting, const std::u16string& target) {
  const std::wstring nativeName = NativePath(name);
  const std::wstring nativeTarget = NativePath(target);
  const DWORD attributes = ::GetFileAttributesW(nativeTarget.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // The target's attributes, but never read-only: a read-only target is not replaced.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};  // zero times: left as they are
    basic.FileAttributes = (attributes & kKept) != 0 ? attributes & kKept : FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(AsHandle(file), FileBasicInfo, &basic, sizeof basic);
  }
  // From here to the move, a killed process leaves the file: a later save removes it.
  if (!lasting && !SetDeleteOnClose(AsHandle(file), false)) return FileStatus::Failed;
  if (::MoveFileExW(nativeName.c_str(), nativeTarget.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return FileStatus::Done;
  FileStatus status = LastErrorStatus();
  // Replacing a file that is open elsewhere is refused like a lack of rights: ask the file
  // (a read-only one is refused for good).
  if (status == FileStatus::Refused && (attributes & FILE_ATTRIBUTE_READONLY) == 0 &&
      HeldOrLetGo(nativeTarget))
    status = FileStatus::Busy;
  if (!lasting) SetDeleteOnClose(AsHandle(file), true);
  return status;
}

void Discard(const SaveFolder& /*folder*/, FileHandle file, const std::u16string& name) {
  ::CloseHandle(AsHandle(file));
  if (!name.empty()) ::DeleteFileW(NativePath(name).c_str());
}

FileStatus OpenInPlace(const std::u16string& target, FileHandle& file) {
  // Sharing every kind of access, so whoever holds the file keeps its handle; the link
  // itself rather than what it leads to.
  const std::wstring nativeTarget = NativePath(target);
  const HANDLE opened =
      ::CreateFileW(nativeTarget.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const FileStatus status = LastErrorStatus();
    return status == FileStatus::Busy || status == FileStatus::Refused ? status
                                                                       : FileStatus::Failed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!RegularFile(opened, info) || !OpenedItself(opened, nativeTarget)) {
    ::CloseHandle(opened);
    return FileStatus::Refused;
  }
  file = FromHandle(opened);
  return FileStatus::Done;
}

FileStatus LockWhole(FileHandle file, LockKind kind) {
  OVERLAPPED whole{};
  const DWORD exclusive = kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (::LockFileEx(AsHandle(file), exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole))
    return FileStatus::Done;
  return ::GetLastError() == ERROR_LOCK_VIOLATION || ::GetLastError() == ERROR_IO_PENDING
             ? FileStatus::Busy
             : FileStatus::Failed;
}

void Unlock(FileHandle file) {
  OVERLAPPED whole{};
  ::UnlockFileEx(AsHandle(file), 0, MAXDWORD, MAXDWORD, &whole);
}

bool Reserve(FileHandle file, std::int64_t current, std::int64_t size) {
  if (size <= current) return true;
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = size;
  if (::SetFileInformationByHandle(AsHandle(file), FileAllocationInfo, &allocation,
                                   sizeof allocation))
    return true;
  if (::GetLastError() == ERROR_DISK_FULL) return false;
  // Without allocation, the file grows (zeros after the old bytes); shrunk back when the
  // space is not there.
  if (SetLength(file, size)) return true;
  SetLength(file, current);
  return false;
}

std::int64_t Length(FileHandle file) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(AsHandle(file), &size) ? size.QuadPart : -1;
}

bool SetLength(FileHandle file, std::int64_t size) {
  LARGE_INTEGER position{};
  position.QuadPart = size;
  return ::SetFilePointerEx(AsHandle(file), position, nullptr, FILE_BEGIN) &&
         ::SetEndOfFile(AsHandle(file));
}

bool Rewind(FileHandle file) {
  const LARGE_INTEGER start{};
  return ::SetFilePointerEx(AsHandle(file), start, nullptr, FILE_BEGIN);
}

std::int64_t Read(FileHandle file, char* buffer, std::size_t size) {
  DWORD done = 0;
  const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  return ::ReadFile(AsHandle(file), buffer, piece, &done, nullptr) ? done : -1;
}

bool Close(FileHandle file) { return ::CloseHandle(AsHandle(file)); }

}  // namespace os
}  // namespace platform
