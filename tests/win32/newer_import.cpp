// Imports a function that Windows 8 introduced, for the check that refuses such imports.
#include <windows.h>

extern "C" __declspec(dllimport) void WINAPI GetSystemTimePreciseAsFileTime(FILETIME* time);

int main() {
  FILETIME time{};
  GetSystemTimePreciseAsFileTime(&time);
  return static_cast<int>(time.dwLowDateTime & 1);
}
