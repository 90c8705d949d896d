// Compares the settings dialog's child windows with the layout table scaled to a dpi: used
// in-process by dialog_window_test and from outside the program by dialog_inspector.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/win32/DialogLayout.h"

namespace layout_check {

using q820win::kLayout;
using q820win::LayoutRow;
using q820win::Rect;

// Per-monitor aware, so that the system gives this process the dialog's real pixels rather
// than rectangles scaled back to 96 dpi. The function exists from Windows 10 1703 on.
inline void BecomeDpiAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (set) set(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
}

inline int WindowDpi(HWND hwnd) {
  using GetDpi = UINT(WINAPI*)(HWND);
  const auto get = reinterpret_cast<GetDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return get ? static_cast<int>(get(hwnd)) : 96;
}

// The oracle, written apart from the program's own scaling: each edge at dpi/96, rounded to
// the nearest pixel with halves up (every layout value is positive).
inline int Scaled(int value, int dpi) { return (value * dpi * 2 + 96) / 192; }
inline Rect Scaled(Rect layout, int dpi) {
  return {Scaled(layout.left, dpi), Scaled(layout.top, dpi),
          Scaled(layout.left + layout.width, dpi) - Scaled(layout.left, dpi),
          Scaled(layout.top + layout.height, dpi) - Scaled(layout.top, dpi)};
}
inline Rect Expected(const LayoutRow& row, int dpi) {
  const Rect panel = q820win::PanelRect(row.panel);
  return Scaled(Rect{panel.left + row.place.left, panel.top + row.place.top, row.place.width,
                     row.place.height},
                dpi);
}
inline int ExpectedFontHeight(const LayoutRow& row, int dpi) {
  return Scaled(row.font == q820win::FontKind::SmallMono ? 11 : 13, dpi);
}

inline const char* KindOf(const LayoutRow& row) {
  constexpr const char* kKinds[] = {"label",      "combobox", "edit", "checkbox",
                                    "radiogroup", "button",   "memo"};
  return kKinds[row.field.index()];
}
inline bool IsLabel(const LayoutRow& row) { return row.field.index() == 0; }

// The window showing layout row `row`.
inline HWND RowWindow(HWND dialog, std::size_t row) {
  if (row + 2 == kLayout.size()) return GetDlgItem(dialog, IDOK);
  if (row + 1 == kLayout.size()) return GetDlgItem(dialog, IDCANCEL);
  return GetDlgItem(dialog, q820win::ChildId(row));
}

// The layout row of the child window with number `id`, and through `choice` which of a radio
// group's choices it is (-1: the row's own window); false for a number no row has.
inline bool RowOfChild(int id, std::size_t& row, int& choice) {
  choice = -1;
  if (id == IDOK || id == IDCANCEL) {
    row = kLayout.size() - (id == IDOK ? 2 : 1);
    return true;
  }
  const int offset = id - q820win::kFirstChildId;
  if (offset < 0 || offset / 10 >= static_cast<int>(kLayout.size())) return false;
  row = static_cast<std::size_t>(offset / 10);
  if (offset % 10) choice = offset % 10 - 1;
  return true;
}

// The child's window rectangle in the dialog's client coordinates. For a drop-down list this
// is the closed field; the open list is a window of its own.
inline Rect ClientRectOf(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The font's character height in pixels (the dialog asks for -height); 0 when the font is
// not readable, as from another process.
inline int FontHeight(HWND hwnd) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  LOGFONTW logFont{};
  if (!font || !GetObjectW(font, sizeof logFont, &logFont)) return 0;
  return -logFont.lfHeight;
}

struct Report {
  std::vector<std::string> lines;  // one per row, then a summary
  int mismatches = 0;
  int widenedLabels = 0;
};

// Every row's rectangle must equal the table scaled to `dpi`, except that a label may be
// wider (it grows to its caption when the font in use draws it wider than the table); the
// client area must be the scaled 494 x 406. With `fonts`, every font height is checked too.
inline Report Check(HWND dialog, int dpi, bool fonts) {
  Report report;
  char line[160];
  RECT client{};
  GetClientRect(dialog, &client);
  const Rect wantClient = Scaled(Rect{0, 0, q820win::kClientWidth, q820win::kClientHeight}, dpi);
  const bool clientOk = client.right == wantClient.width && client.bottom == wantClient.height;
  if (!clientOk) ++report.mismatches;
  std::snprintf(line, sizeof line, "dpi %d client %ld x %ld table %d x %d %s", dpi, client.right,
                client.bottom, wantClient.width, wantClient.height, clientOk ? "ok" : "MISMATCH");
  report.lines.push_back(line);
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    const LayoutRow& row = kLayout[i];
    const HWND hwnd = RowWindow(dialog, i);
    const Rect want = Expected(row, dpi);
    const Rect got = hwnd ? ClientRectOf(dialog, hwnd) : Rect{-1, -1, -1, -1};
    const bool widthOk = IsLabel(row) ? got.width >= want.width : got.width == want.width;
    const bool placeOk =
        got.left == want.left && got.top == want.top && got.height == want.height && widthOk;
    const int wantFont = ExpectedFontHeight(row, dpi);
    const int font = fonts && hwnd ? FontHeight(hwnd) : 0;
    const bool fontOk = !fonts || font == wantFont;
    if (!placeOk || !fontOk) ++report.mismatches;
    if (placeOk && got.width > want.width) ++report.widenedLabels;
    std::snprintf(line, sizeof line,
                  "row %2zu %-10s table %3d %3d %3d %3d  window %3d %3d %3d %3d  font %2d/%2d %s",
                  i, KindOf(row), want.left, want.top, want.width, want.height, got.left, got.top,
                  got.width, got.height, font, wantFont, placeOk && fontOk ? "ok" : "MISMATCH");
    report.lines.push_back(line);
  }
  std::snprintf(line, sizeof line, "%d mismatches, %d labels widened to their caption",
                report.mismatches, report.widenedLabels);
  report.lines.push_back(line);
  return report;
}

}  // namespace layout_check
