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

// Creates a new, uniquely named file beside `target`.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring& tempName) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = target + L".tmp" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(counter.fetch_add(1));
    const HANDLE file = ::CreateFileW(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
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

bool ReplaceFileContents(const std::u16string& path, std::string_view bytes) {
  const std::wstring target = NativePath(path);
  std::wstring tempName;
  const HANDLE file = CreateTemporaryBeside(target, tempName);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, bytes) && ::FlushFileBuffers(file);
  ok = ::CloseHandle(file) && ok;
  ok = ok && ::MoveFileExW(tempName.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) ::DeleteFileW(tempName.c_str());
  return ok;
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
