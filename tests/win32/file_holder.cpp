// file_holder: holds a file open the way other programs do (virus scanners, indexers, sync
// clients), for the tests of saving over a held file (held_file_test.cpp).
//
//   file_holder PATH SHARING READY RELEASE [MILLISECONDS]
//
// SHARING is the sharing the holder grants: "none", "r" (read), "rw" (read and write), "rwd"
// (read, write and delete), or "lock": read and write sharing plus a lock on the file's bytes that
// lets others read them but not write them. READY and RELEASE name events: the holder
// signals READY once it holds the file and lets go when RELEASE is signalled, or that many
// milliseconds after READY. With READY and RELEASE both "-" (for scripts), it writes the
// line "held" to its standard output once it holds the file and lets go when its standard
// input ends. Exit code 0, or 2 when the file could not be held.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 2;
  const std::wstring sharing = argv[2];
  const bool lock = sharing == L"lock";
  DWORD share = sharing == L"none" ? 0 : FILE_SHARE_READ;
  if (sharing == L"rw" || lock) share |= FILE_SHARE_WRITE;
  if (sharing == L"rwd") share |= FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  OVERLAPPED whole{};
  if (lock && !::LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
    return 2;
  if (std::wstring(argv[3]) == L"-" && std::wstring(argv[4]) == L"-") {
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
  } else {
    const HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    const HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
    if (ready == nullptr || release == nullptr) return 2;
    ::SetEvent(ready);
    const DWORD wait = argc > 5 ? static_cast<DWORD>(std::stoul(argv[5])) : INFINITE;
    ::WaitForSingleObject(release, wait);
  }
  if (lock) ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  ::CloseHandle(file);
  return 0;
}
