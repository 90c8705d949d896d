// dialog_inspector: reads the running settings dialog from outside, as a window inspector
// would, for the end-to-end runs (tests/e2e/run.sh). Runs in the same Wine session as q820.exe.
//
//   dialog_inspector layout TITLE   every control's rectangle against the layout table scaled
//                                   to the window's dpi; exit 1 on a mismatch
//   dialog_inspector focus TITLE    the control that has the keyboard focus:
//                                   "row N KIND" or "row N radiogroup choice C"
//   dialog_inspector memo TITLE     each page of the memo, scrolled from top to bottom, read
//                                   from the screen: no stroke may touch the right edge of its
//                                   text area, where a cut line ends; exit 1 when one does
//   dialog_inspector geometry TITLE  "window L T W H client L T W H work L T W H ok X Y": the
//                                   window, its client area and its monitor's work area in
//                                   screen pixels, and the centre of OK (for a click)
//   dialog_inspector contrast TITLE SHOT.bmp
//                                   the contrast of every text in a screenshot of the dialog's
//                                   window, frame included (a 24-bit BMP); exit 1 when one is
//                                   below 4.5 : 1
//
// Exit code 2: no visible window with that title. Fonts are not readable from another
// process; dialog_window_test checks them inside one.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <utility>

#include "tests/win32/LayoutCheck.h"
#include "tests/win32/TextContrast.h"

namespace {

using layout_check::kLayout;

int CheckLayout(HWND dialog) {
  const layout_check::Report report =
      layout_check::Check(dialog, layout_check::WindowDpi(dialog), false);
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

int PrintGeometry(HWND dialog) {
  RECT window{}, client{}, ok{};
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  MapWindowPoints(dialog, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  for (const auto& [name, rect] : {std::pair{"window", window}, std::pair{"client", client},
                                   std::pair{"work", monitor.rcWork}})
    std::printf("%s %ld %ld %ld %ld ", name, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
  std::printf("ok %ld %ld\n", (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  return 0;
}

// The dialog's client area from a 24-bit BMP screenshot of its window (rows bottom-up, each
// padded to 4 bytes).
bool ReadClientArea(const wchar_t* path, HWND dialog, text_contrast::Image& image) {
  FILE* in = _wfopen(path, L"rb");
  if (!in) return false;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  const bool headers = std::fread(&file, sizeof file, 1, in) == 1 &&
                       std::fread(&info, sizeof info, 1, in) == 1 && file.bfType == 0x4D42 &&
                       info.biBitCount == 24 && info.biCompression == BI_RGB;
  std::vector<unsigned char> bytes;
  if (headers) {
    bytes.resize(file.bfSize > file.bfOffBits ? file.bfSize - file.bfOffBits : 0);
    std::fseek(in, static_cast<long>(file.bfOffBits), SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  }
  std::fclose(in);
  const int width = info.biWidth, height = std::abs(info.biHeight);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  if (!headers || bytes.size() < stride * height) return false;
  RECT window{}, client{};
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  const int left = origin.x - window.left, top = origin.y - window.top;
  image.width = std::min<int>(client.right, width - left);
  image.height = std::min<int>(client.bottom, height - top);
  if (image.width <= 0 || image.height <= 0) return false;
  image.pixels.clear();
  for (int y = 0; y < image.height; ++y) {
    const int row = info.biHeight > 0 ? height - 1 - (top + y) : top + y;
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = &bytes[row * stride + (left + x) * 3];
      image.pixels.push_back(RGB(p[2], p[1], p[0]));
    }
  }
  return true;
}

int CheckContrast(HWND dialog, const wchar_t* shot) {
  text_contrast::Image image;
  if (!ReadClientArea(shot, dialog, image)) {
    std::fprintf(stderr, "dialog_inspector: cannot read the screenshot\n");
    return 2;
  }
  int unreadable = 0;
  double weakest = 1e9;
  for (const text_contrast::Finding& finding :
       text_contrast::CheckDialog(dialog, layout_check::WindowDpi(dialog), image)) {
    std::printf("%s\n", text_contrast::Describe(finding).c_str());
    if (!finding.Readable()) ++unreadable;
    weakest = std::min(weakest, finding.weakest);
  }
  std::printf("%d unreadable, weakest %.2f\n", unreadable, weakest);
  return unreadable ? 1 : 0;
}

// The memo: the one multi-line edit control among the dialog's children.
HWND FindMemo(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, static_cast<int>(std::size(name)));
    if (lstrcmpiW(name, L"Edit") == 0 && (GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE))
      return child;
  }
  return nullptr;
}

// The screen's pixels of `rect` (screen coordinates), row by row.
text_contrast::Image ReadScreen(RECT rect) {
  text_contrast::Image image{rect.right - rect.left, rect.bottom - rect.top, {}};
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, image.width, image.height, screen, rect.left, rect.top, SRCCOPY);
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (int i = 0; i < image.width * image.height; ++i)
    image.pixels.push_back(
        RGB((pixels[i] >> 16) & 0xff, (pixels[i] >> 8) & 0xff, pixels[i] & 0xff));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return image;
}

// No line of the memo is cut: the memo is scrolled from its first line to its last a page
// at a time, and on the screen no pixel of the last column of its text area (where the
// control clips what does not fit) may differ from the memo's background, as the strokes of
// a cut character would. Prints each page and the count of rows with a stroke at the edge.
int CheckMemo(HWND dialog) {
  const HWND memo = FindMemo(dialog);
  if (!memo) {
    std::fprintf(stderr, "dialog_inspector: the dialog has no memo\n");
    return 2;
  }
  RECT area{};
  SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  MapWindowPoints(memo, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
  const auto lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  SendMessageW(memo, WM_VSCROLL, SB_TOP, 0);
  int cutRows = 0, previousFirst = -1;
  for (;;) {
    RedrawWindow(memo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Sleep(300);  // the memo's own process paints it
    const auto first = static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (first == previousFirst) break;
    previousFirst = first;
    const text_contrast::Image image = ReadScreen(area);
    std::map<COLORREF, int> counts;
    for (COLORREF pixel : image.pixels) ++counts[pixel];
    const COLORREF background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    int rows = 0, rightmost = -1;
    for (int y = 0; y < image.height; ++y) {
      if (image.At(image.width - 1, y) != background) ++rows;
      for (int x = image.width - 1; x > rightmost; --x)
        if (image.At(x, y) != background) rightmost = x;
    }
    std::printf(
        "lines from %d of %d: %d rows with a stroke at the edge, the rightmost stroke %d px "
        "before it\n",
        first + 1, lines, rows, image.width - 1 - rightmost);
    cutRows += rows;
    SendMessageW(memo, WM_VSCROLL, SB_PAGEDOWN, 0);
  }
  SendMessageW(memo, WM_VSCROLL, SB_TOP, 0);
  std::printf("%d cut\n", cutRows);
  return cutRows ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(
        stderr, "usage: dialog_inspector layout|focus|geometry|memo TITLE | contrast TITLE SHOT\n");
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
  if (command == L"geometry") return PrintGeometry(dialog);
  if (command == L"contrast" && argc == 4) return CheckContrast(dialog, argv[3]);
  if (command == L"memo") return CheckMemo(dialog);
  std::fprintf(stderr, "dialog_inspector: unknown command\n");
  return 64;
}
