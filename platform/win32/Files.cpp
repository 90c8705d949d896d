// Windows files through the wide-character API (wchar_t is UTF-16 here). The steps of saving
// (OsInterface.h): temporary files deleted on close until the moment they replace their
// target, whole-file locks, allocation before writing, named mutexes as run locks.
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/FileSystem.h"
#include "platform/OsInterface.h"

namespace platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows paths are UTF-16");

constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);

// True when the last error came from a pending delete, which Windows reports as
// ERROR_ACCESS_DENIED like a lack of rights; only the NT status behind it tells them apart.
// Looked up at start: looking it up later would itself change the last status.
using LastNtStatus = LONG(NTAPI*)();
const LastNtStatus lastNtStatus = reinterpret_cast<LastNtStatus>(reinterpret_cast<void*>(
    ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetLastNtStatus")));

bool DeletePending() { return lastNtStatus != nullptr && lastNtStatus() == kStatusDeletePending; }
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Below this length a full path works in its plain form everywhere (a folder's path must
// leave room for a 8.3 name within MAX_PATH).
constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;

// `path` for the wide-character API. A full path too long for the plain form is given as
// "\\?\" + the full path (any length up to the system's 32767): the plain form stays for
// the rest, so that device names ("NUL") and the usual rules keep their meaning.
std::wstring NativePath(const std::u16string& path) {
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

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t FromHandle(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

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

// True when the open `file` is a file on a disk, neither a folder nor a link (a reparse
// point), with `info` filled.
bool RegularFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
         !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

// The user's temporary folder, with a trailing separator; empty when the system names none.
std::wstring TemporaryFolder() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD n = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (n == 0 || n > folder.size()) return {};
  folder.resize(n);
  return folder;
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

FileStatus CreateTemporary(const std::u16string& target, const std::u16string& name,
                           FileHandle& file, bool& lasting) {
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
    const std::wstring name = folder + L"~q820-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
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
FileStatus Replace(FileHandle file, const std::u16string& name, bool lasting,
                   const std::u16string& target) {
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

void Discard(FileHandle file, const std::u16string& name) {
  ::CloseHandle(AsHandle(file));
  if (!name.empty()) ::DeleteFileW(NativePath(name).c_str());
}

FileStatus OpenInPlace(const std::u16string& target, FileHandle& file) {
  // Sharing every kind of access, so whoever holds the file keeps its handle; the link
  // itself rather than what it leads to.
  const HANDLE opened =
      ::CreateFileW(NativePath(target).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const FileStatus status = LastErrorStatus();
    return status == FileStatus::Busy || status == FileStatus::Refused ? status
                                                                       : FileStatus::Failed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!RegularFile(opened, info)) {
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

std::vector<std::u16string> FolderNames(const std::u16string& folder) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((NativePath(folder) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    names.emplace_back(name.begin(), name.end());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

bool OwnLeftover(const std::u16string& path) {
  const HANDLE file =
      ::CreateFileW(NativePath(path).c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool own = RegularFile(file, info) && info.nNumberOfLinks == 1 && OwnedByThisUser(file);
  ::CloseHandle(file);
  return own;
}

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
  const HANDLE opened = ::CreateFileW(
      (folder + std::wstring(name.begin(), name.end())).c_str(), GENERIC_READ | GENERIC_WRITE,
      kShareAll, nullptr, create ? CREATE_NEW : OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS) return FileStatus::Taken;
    return error == ERROR_FILE_NOT_FOUND ? FileStatus::Failed : FileStatus::Refused;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!RegularFile(opened, info) || info.nNumberOfLinks != 1 || !OwnedByThisUser(opened)) {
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
  const HANDLE search = ::FindFirstFileW((folder + L"q820-rollback-*").c_str(), &found);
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

std::u16string AbsolutePath(const std::u16string& path) {
  const std::wstring native(path.begin(), path.end());
  const DWORD size = ::GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD n = size == 0 ? 0 : ::GetFullPathNameW(native.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return path;
  full.resize(n);
  return std::u16string(full.begin(), full.end());
}

std::uint64_t CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessExists(std::uint64_t id) {
  if (id > MAXDWORD) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

void Pause(unsigned milliseconds) { ::Sleep(milliseconds); }

std::uint64_t Milliseconds() { return ::GetTickCount64(); }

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

std::u16string ProgramFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return u".\\";
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(buffer.size() * 2);  // the path was cut short
  }
  buffer.resize(buffer.find_last_of(L"\\/") + 1);
  return std::u16string(buffer.begin(), buffer.end());
}

bool FileExists(const std::u16string& path) {
  const std::wstring native = NativePath(path);
  const DWORD attributes = ::GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A link: the attributes above are the link's own, so ask the file it leads to.
  const HANDLE file = ::CreateFileW(native.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  return ok && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

PathKind KindOfPath(const std::u16string& path) {
  // Opened without access to its contents, links followed: a device answers as a device.
  const HANDLE file = ::CreateFileW(NativePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing
                                                                          : PathKind::Unknown;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  PathKind kind = PathKind::Other;
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info))
    kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::File;
  ::CloseHandle(file);
  return kind;
}

bool IsReadOnlyFile(const std::u16string& path) {
  // Opened without access to its contents, links followed: the attribute of the file itself.
  const HANDLE file = ::CreateFileW(NativePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool readOnly =
      ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
          FILE_ATTRIBUTE_READONLY;
  ::CloseHandle(file);
  return readOnly;
}

bool RemoveFile(const std::u16string& path) { return ::DeleteFileW(NativePath(path).c_str()) != 0; }

}  // namespace platform
