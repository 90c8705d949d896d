// Windows files through the wide-character API (wchar_t is UTF-16 here).
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/FileSystem.h"
#include "platform/OsInterface.h"

namespace platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows paths are UTF-16");

std::wstring NativePath(const std::u16string& path) {
  return std::wstring(path.begin(), path.end());
}

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!::WriteFile(file, bytes.data(), piece, &done, nullptr) || done == 0) return false;
    bytes.remove_prefix(done);
  }
  return true;
}

// The folder part of `target`, with its trailing separator ("" for a bare name).
std::wstring FolderOf(const std::wstring& target) {
  const std::size_t separator = target.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : target.substr(0, separator + 1);
}

// Creates a new, uniquely named file for writing and reading in `folder` (ending in a
// separator, or empty); `flags` adds to the attributes.
HANDLE CreateUniqueFile(const std::wstring& folder, DWORD flags, std::wstring& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + L"~q820-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter.fetch_add(1)) + L".tmp";
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Creates a file in the system's temporary folder, for contents that cannot be kept beside
// their target. The system deletes it when its handle closes, however the process ends.
HANDLE CreateUnnamedSpool() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD n = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (n == 0 || n > folder.size()) return INVALID_HANDLE_VALUE;
  folder.resize(n);
  std::wstring name;
  return CreateUniqueFile(folder, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, name);
}

// Errors that another program holding the file (a virus scanner, an indexer, a sync
// client) or a folder that refuses changes gives.
bool HeldOrRefused(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

// The file that receives the contents: the temporary file beside the target (`name` set),
// or a spool file. Closed, and the temporary file deleted, unless it was moved.
class StagingFile final : public FileWriter {
 public:
  StagingFile(HANDLE file, std::wstring name) : file_(file), name_(std::move(name)) {}
  ~StagingFile() {
    Close();
    if (!name_.empty()) ::DeleteFileW(name_.c_str());
  }
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;

  bool Write(std::string_view bytes) override { return WriteAll(file_, bytes); }
  HANDLE handle() const { return file_; }
  const std::wstring& name() const { return name_; }
  void Moved() { name_.clear(); }

  // A file is moved only while nobody has it open.
  bool Close() {
    const bool ok = file_ == INVALID_HANDLE_VALUE || ::CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    return ok;
  }
  // Opens the closed temporary file again, to read it.
  bool Reopen() {
    file_ = ::CreateFileW(name_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return file_ != INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE file_;
  std::wstring name_;
};

// Gives the file `temp` the security of the file `target` as it stands: its access list
// (inherited entries included, as they were) and, where the process may set them, its owner
// and group. Best effort: a part that cannot be read or set is left as it is.
void CopySecurity(const std::wstring& target, const std::wstring& temp) {
  constexpr SECURITY_INFORMATION kParts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  ::GetFileSecurityW(target.c_str(), kParts, nullptr, 0, &size);
  if (size == 0) return;
  std::string descriptor(size, '\0');
  if (!::GetFileSecurityW(target.c_str(), kParts, descriptor.data(), size, &size)) return;
  // One part at a time: without the privilege to give files away, setting the owner is
  // refused, and that must not keep the rest from being set.
  for (const SECURITY_INFORMATION part :
       {DACL_SECURITY_INFORMATION, OWNER_SECURITY_INFORMATION, GROUP_SECURITY_INFORMATION})
    ::SetFileSecurityW(temp.c_str(), part, descriptor.data());
}

// Replaces `target` with the complete, closed file `tempName` in one step, the target's
// attributes and security carried over. MoveFileExW rather than ReplaceFileW: Wine's
// ReplaceFileW first moves the target to a file of its own and leaves that file behind
// whenever the move fails (a held or read-only target), one per attempt. A program that
// holds the target usually lets go within moments, so held files are retried for about a
// second. Returns false with `tempName` still in place when the target could not be
// replaced.
bool ReplaceWithRetry(const std::wstring& tempName, const std::wstring& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;  // a folder is never replaced
    CopySecurity(target, tempName);
    // Not read-only: a read-only target is not replaced, and the temporary file must stay
    // removable.
    ::SetFileAttributesW(tempName.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  }
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (attempt > 0) ::Sleep(50);
    if (::MoveFileExW(tempName.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    if (!HeldOrRefused(::GetLastError())) return false;
  }
  return false;
}

// Copies all of `source` over the existing file `target` itself, sharing it with every
// kind of holder, so a program that keeps the file open keeps its handle. The whole file is
// locked first: a holder's locked range would otherwise stop the copy part-way. When
// copying fails part-way the file is removed, or left empty when that fails too: it then
// holds neither the old bytes nor the new.
bool OverwriteInPlace(const std::wstring& target, HANDLE source) {
  const LARGE_INTEGER start{};
  if (!::SetFilePointerEx(source, start, nullptr, FILE_BEGIN)) return false;
  const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;  // nothing written: the file is as it was
  OVERLAPPED whole{};
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &whole)) {
    ::CloseHandle(file);
    return false;
  }
  std::string piece(std::size_t{1} << 20, '\0');
  bool ok = true;
  while (ok) {
    DWORD done = 0;
    ok = ::ReadFile(source, piece.data(), static_cast<DWORD>(piece.size()), &done, nullptr);
    if (!ok || done == 0) break;
    ok = WriteAll(file, std::string_view(piece.data(), done));
  }
  ok = ok && ::SetEndOfFile(file) && ::FlushFileBuffers(file);
  if (!ok && ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) ::SetEndOfFile(file);
  ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  ok = ::CloseHandle(file) && ok;
  if (!ok) ::DeleteFileW(target.c_str());
  return ok;
}

}  // namespace

namespace os {

InputFile::InputFile(const std::u16string& path)
    : handle_(reinterpret_cast<std::intptr_t>(::CreateFileW(
          NativePath(path).c_str(), GENERIC_READ,
          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr))) {}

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

}  // namespace os

bool SaveFile(const std::u16string& path, const FileContents& contents) {
  const std::wstring target = NativePath(path);
  std::wstring tempName;
  HANDLE file = CreateUniqueFile(FolderOf(target), 0, tempName);
  if (file == INVALID_HANDLE_VALUE) {
    if (!HeldOrRefused(::GetLastError())) return false;
    tempName.clear();
    file = CreateUnnamedSpool();
    if (file == INVALID_HANDLE_VALUE) return false;
  }
  StagingFile staging(file, tempName);
  // Contents that did not fit in the staging file (a full disk, a quota) would not fit
  // over the target either: it stays as it was.
  if (!contents(staging) || !::FlushFileBuffers(file)) return false;
  if (!staging.name().empty()) {
    if (!staging.Close()) return false;
    if (ReplaceWithRetry(staging.name(), target)) {
      staging.Moved();
      return true;
    }
    if (!staging.Reopen()) return false;
  }
  return OverwriteInPlace(target, staging.handle());
}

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
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A link: the attributes above are the link's own, so ask the file it leads to.
  const HANDLE file = ::CreateFileW(native.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  return ok && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& path) {
  return ::DeleteFileW(NativePath(path).c_str()) != 0;
}

}  // namespace platform
