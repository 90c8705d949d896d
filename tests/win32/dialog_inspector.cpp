// dialog_inspector: reads the running settings dialog from outside, as a window inspector
// would, for the end-to-end runs (tests/e2e/run.sh). Runs in the same Wine session as q820.exe.
//
//   dialog_inspector layout TITLE   every control's rectangle against the layout table scaled
//                                   to the window's dpi; exit 1 on a mismatch
//   dialog_inspector focus TITLE    the control that has the keyboard focus:
//                                   "row N KIND" or "row N radiogroup choice C"
//
// Exit code 2: no visible window with that title. Fonts are not readable from another
// process; dialog_window_test checks them inside one.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/win32/LayoutCheck.h"

namespace {

using layout_check::kLayout;

int CheckLayout(HWND dialog) {
  const layout_check::Report report = layout_check::Check(dialog, layout_check::WindowDpi(dialog), false);
  for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
  return report.mismatches ? 1 : 0;
}

int PrintFocus(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) || !info.hwndFocus) {
    std::printf("none\n");
    return 0;
  }
  std::size_t row = 0;
  int choice = -1;
  const int id = GetDlgCtrlID(info.hwndFocus);
  if (!layout_check::RowOfChild(id, row, choice)) {
    std::printf("unknown %d\n", id);
    return 0;
  }
  std::printf("row %zu %s", row, layout_check::KindOf(kLayout[row]));
  if (choice >= 0) std::printf(" choice %d", choice);
  std::printf("\n");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dialog_inspector layout|focus TITLE\n");
    return 64;
  }
  layout_check::BecomeDpiAware();
  const HWND dialog = FindWindowW(nullptr, argv[2]);
  if (!dialog || !IsWindowVisible(dialog)) {
    std::fprintf(stderr, "dialog_inspector: no visible window with that title\n");
    return 2;
  }
  const std::wstring command = argv[1];
  if (command == L"layout") return CheckLayout(dialog);
  if (command == L"focus") return PrintFocus(dialog);
  std::fprintf(stderr, "dialog_inspector: unknown command\n");
  return 64;
}
