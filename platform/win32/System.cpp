// Processes, time, paths and folders, the user locale, the keyboard state and the console on
// Windows.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/OsInterface.h"
#include "platform/win32/WindowsFiles.h"

namespace platform {
namespace {

using win32::kShareAll;
using win32::NativePath;

// The first character of a locale value, or `fallback` when the value is empty (the
// toolkit's format settings fall back the same way).
char16_t LocaleChar(LCTYPE type, char16_t fallback) {
  wchar_t value[8] = {};
  // The returned count includes the closing null, so "." gives 2, an empty value gives 1 and a
  // failed call gives 0. Only the last two take the fallback.
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 8) < 2) return fallback;
  return static_cast<char16_t>(value[0]);
}

}  // namespace

namespace os {

// Asks for the size first, then fills a buffer of that size. The first count includes the closing
// null and the second does not: "C:\a.txt" gives 9, then 8, so success means n < size. On failure,
// or if the path grew between the calls, the path comes back as it was given.
std::u16string AbsolutePath(const std::u16string& path) {
  const std::wstring native(path.begin(), path.end());
  const DWORD size = ::GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD n = size == 0 ? 0 : ::GetFullPathNameW(native.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return path;
  full.resize(n);
  return std::u16string(full.begin(), full.end());
}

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

std::uint64_t CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessExists(std::uint64_t id) {
  if (id > MAXDWORD) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  // Only an invalid id proves that there is no such process. Other failures, such as denied
  // access, count as existing.
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  // A process that has ended can still be opened while someone holds a handle to it, but its
  // object is then signaled and the zero wait returns at once.
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

void Pause(unsigned milliseconds) { ::Sleep(milliseconds); }

// Counted from system start, not from a calendar date, so only differences between two values mean
// anything.
std::uint64_t Milliseconds() { return ::GetTickCount64(); }

NumberSeparators UserLocaleSeparators() {
  NumberSeparators separators;
  separators.decimal = LocaleChar(LOCALE_SDECIMAL, u'.');
  separators.thousands = LocaleChar(LOCALE_STHOUSAND, u',');
  return separators;
}

// The high bit tells whether the key is down at this moment; the other bits are ignored.
bool OsEscapeKeyDown() { return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

bool WriteToConsole(StandardStream stream, std::u16string_view text) {
  const HANDLE handle =
      ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  // The mode can be read only from a console, so false tells the caller that the stream goes to a
  // file or pipe, or nowhere, and that nothing was written.
  if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return false;
  // In pieces the console takes at once, never splitting a surrogate pair.
  constexpr std::size_t kPiece = 8192;
  while (!text.empty()) {
    std::size_t length = std::min(text.size(), kPiece);
    // If unit 8191 is a high surrogate, this piece ends at 8191 units and the pair opens the next
    // one. A lone one at the very end of the text is sent as it is.
    if (length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
    DWORD written = 0;
    if (!::WriteConsoleW(handle, text.data(), static_cast<DWORD>(length), &written, nullptr) ||
        written == 0)
      break;  // nothing else would reach the console either
    text.remove_prefix(std::min<std::size_t>(written, text.size()));
  }
  return true;
}

// In text mode the C runtime would write each "\n" as "\r\n".
void WriteBytesUnchanged(std::FILE* file) { _setmode(_fileno(file), _O_BINARY); }

}  // namespace os

std::u16string ProgramFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return u".\\";
    // A path that was cut short returns the full buffer size, so equality means another try with
    // 260, 520, 1040 and so on.
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(buffer.size() * 2);  // the path was cut short
  }
  // Keeps the trailing separator, so a file name can be appended directly: "C:\app\x.exe" becomes
  // "C:\app\".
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
  // A link that leads nowhere counts as no file.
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
    // Missing is reported only when the system says so; a path that cannot be opened for another
    // reason, such as denied access, is Unknown.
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
  // Both bits are tested together, so a folder marked read-only gives false. So does a failed
  // query: false does not prove that the file can be written.
  const bool readOnly =
      ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
          FILE_ATTRIBUTE_READONLY;
  ::CloseHandle(file);
  return readOnly;
}

bool RemoveFile(const std::u16string& path) { return ::DeleteFileW(NativePath(path).c_str()) != 0; }

}  // namespace platform
