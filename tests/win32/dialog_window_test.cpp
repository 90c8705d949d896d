// The settings dialog's window inside this process: its layout at every display scale (the
// monitor change arrives as WM_DPICHANGED), keyboard groups, tab order, the names screen
// readers give its fields, where a saved position puts it, its colours under high contrast,
// and closing. Also the program's icon sizes.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/win32/DialogWindow.h"
#include "app/win32/Resources.h"
#include "app/win32/WindowPlacement.h"
#include "platform/FileSystem.h"
#include "tests/win32/LayoutCheck.h"
#include "tests/win32/TextContrast.h"

namespace {

using q820win::Rect;

void PrepareProcess() {
  layout_check::BecomeDpiAware();
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
}

class DialogWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { PrepareProcess(); }
  // The dialog of the test before ended the message loop when it was destroyed: its quit
  // would end this test's message boxes at once.
  void SetUp() override {
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
  q820win::DialogWindow dialog_{GetModuleHandleW(nullptr)};
  HWND window() const { return dialog_.Window(); }
};

std::size_t RowOf(ControlId field) {
  const auto& layout = layout_check::kLayout;
  const auto found = std::find_if(layout.begin(), layout.end(), [&](const q820win::LayoutRow& row) {
    return row.field == field;
  });
  return static_cast<std::size_t>(found - layout_check::kLayout.begin());
}

HWND ControlWindow(HWND dialog, ControlId field) {
  return layout_check::RowWindow(dialog, RowOf(field));
}

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Joined(const layout_check::Report& report) {
  std::string text;
  for (const std::string& line : report.lines) text += line + "\n";
  return text;
}

TEST_F(DialogWindowTest, LayoutAtTheWindowDpiAfterCreation) {
  ASSERT_TRUE(dialog_.Created());
  const layout_check::Report report =
      layout_check::Check(window(), layout_check::WindowDpi(window()), true);
  EXPECT_EQ(report.mismatches, 0) << Joined(report);
}

TEST_F(DialogWindowTest, LayoutFollowsEveryDpiChange) {
  ASSERT_TRUE(dialog_.Created());
  for (int dpi : {120, 144, 192, 96, 168}) {
    RECT suggested{30 + dpi, 40 + dpi, 800, 700};  // only the place is taken from it
    SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    const layout_check::Report report = layout_check::Check(window(), dpi, true);
    EXPECT_EQ(report.mismatches, 0) << Joined(report);
    RECT frame{};
    GetWindowRect(window(), &frame);
    EXPECT_EQ(frame.left, suggested.left) << dpi;
    EXPECT_EQ(frame.top, suggested.top) << dpi;
  }
}

// The memo shows every character of its notes at every scale: each line it shows fits the
// width of its text area (a note wider than that wraps), and together they hold all the text.
TEST_F(DialogWindowTest, TheMemoCutsNoLineAtAnyScale) {
  ASSERT_TRUE(dialog_.Created());
  dialog_.Show(SW_HIDE);  // the memo gets its text
  const HWND memo = ControlWindow(window(), &TForm1::Memo1);
  const std::wstring text = TextOf(memo);
  ASSERT_GT(text.size(), 300u);
  for (int dpi : {96, 120, 144, 192}) {
    RECT suggested{40, 40, 800, 700};
    SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT area{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const HDC dc = GetDC(memo);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)));
    const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
    std::size_t shown = 0;
    for (int line = 0; line < lines; ++line) {
      const auto start = static_cast<int>(SendMessageW(memo, EM_LINEINDEX, line, 0));
      const auto length = static_cast<int>(SendMessageW(memo, EM_LINELENGTH, start, 0));
      SIZE extent{};
      GetTextExtentPoint32W(dc, text.c_str() + start, length, &extent);
      EXPECT_LE(extent.cx, area.right - area.left)
          << dpi << " dpi, line " << line << " is cut: " << text.substr(start, length);
      shown += static_cast<std::size_t>(length);
    }
    SelectObject(dc, old);
    ReleaseDC(memo, dc);
    // Every character is on some line: only the line breaks between them are not.
    EXPECT_EQ(shown + 2 * 29, text.size()) << dpi << " dpi";
  }
}

// Arrow keys move the focus only inside a group: each row starts one, so a label never
// joins the group of the control before it; a radio group's second choice follows its first.
TEST_F(DialogWindowTest, EveryRowStartsAKeyboardGroup) {
  ASSERT_TRUE(dialog_.Created());
  int radioChoices = 0;
  for (HWND child = GetWindow(window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    const int id = GetDlgCtrlID(child);
    const bool laterChoice = id >= q820win::kFirstChildId && (id - q820win::kFirstChildId) % 10 > 1;
    EXPECT_EQ((style & WS_GROUP) != 0, !laterChoice) << "control " << id;
    if (laterChoice) ++radioChoices;
    // Whatever has no group of its own can be reached by the arrow keys from its group.
    if (!(style & WS_GROUP)) {
      EXPECT_NE(GetNextDlgGroupItem(window(), child, TRUE), child);
    }
  }
  EXPECT_EQ(radioChoices, 2);  // the second choice of each radio group
  for (std::size_t row = 0; row < layout_check::kLayout.size(); ++row) {
    if (!layout_check::IsLabel(layout_check::kLayout[row])) continue;
    HWND label = layout_check::RowWindow(window(), row);
    EXPECT_EQ(GetNextDlgGroupItem(window(), label, FALSE), label) << "row " << row;
  }
}

// Closing is posted: the handler that asks for it returns before FormClose and DestroyWindow.
TEST_F(DialogWindowTest, ClosingIsPostedAndRunsFromTheMessageLoop) {
  ASSERT_TRUE(dialog_.Created());
  dialog_.CloseWindow();
  EXPECT_TRUE(IsWindow(window()));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, window(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
  const HWND hwnd = message.hwnd;
  DispatchMessageW(&message);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(dialog_.Created());
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // loop ends
}

// The tab order of the form: Tab walks through the input controls in exactly this order (a
// radio group is entered at its checked choice) and comes back to the first.
TEST_F(DialogWindowTest, TabOrderIsTheForms) {
  ASSERT_TRUE(dialog_.Created());
  // clang-format off
  const ControlId tabOrder[] = {
      &TForm1::ComboBox1, &TForm1::ComboBox2, &TForm1::ComboBox3,   &TForm1::Edit1,
      &TForm1::Edit2,     &TForm1::Edit3,     &TForm1::Edit4,       &TForm1::ComboBox4,
      &TForm1::Edit7,     &TForm1::Edit8,     &TForm1::CheckBox1,   &TForm1::CheckBox2,
      &TForm1::ComboBox5, &TForm1::RadioGroup1, &TForm1::RadioGroup2, &TForm1::CheckBox3,
      &TForm1::CheckBox4, &TForm1::Edit5,     &TForm1::Edit6,       &TForm1::Edit9,
      &TForm1::Button1,   &TForm1::Button2};
  const HWND first = ControlWindow(window(), &TForm1::ComboBox1);
  HWND stop = first;
  for (std::size_t i = 0; i < std::size(tabOrder); ++i) {
    std::size_t row = 0;
    int choice = -1;
    ASSERT_TRUE(layout_check::RowOfChild(GetDlgCtrlID(stop), row, choice)) << "tab stop " << i;
    EXPECT_TRUE(layout_check::kLayout[row].field == tabOrder[i])
        << "tab stop " << i + 1 << " is row " << row;
    stop = GetNextDlgTabItem(window(), stop, FALSE);
  }
  EXPECT_EQ(stop, first);
}

// The name a screen reader gives a text field or a drop-down list, derived as the system's
// accessibility layer does: the text of the nearest visible sibling before it in z-order when
// that is a label; no name when it is any other control.
std::wstring AccessibleName(HWND control) {
  for (HWND before = GetWindow(control, GW_HWNDPREV); before;
       before = GetWindow(before, GW_HWNDPREV)) {
    if (!(GetWindowLongPtrW(before, GWL_STYLE) & WS_VISIBLE)) continue;
    wchar_t windowClass[32] = L"";
    GetClassNameW(before, windowClass, 32);
    return lstrcmpiW(windowClass, L"Static") == 0 ? TextOf(before) : L"";
  }
  return L"";
}

TEST_F(DialogWindowTest, EveryFieldIsNamedByItsCaption) {
  ASSERT_TRUE(dialog_.Created());
  dialog_.Show(SW_HIDE);  // the labels get their captions
  const struct {
    ControlId field;
    const wchar_t* name;
  } names[] = {
      {&TForm1::ComboBox1, L"始点"},
      {&TForm1::ComboBox2, L"終点"},
      {&TForm1::ComboBox3, L"寸法値の文字種"},
      {&TForm1::Edit1, L"端点倍率"},
      {&TForm1::Edit2, L"接頭文字"},
      {&TForm1::Edit3, L"接尾文字"},
      {&TForm1::Edit4, L"寸法値と水平線との距離"},
      {&TForm1::ComboBox4, L"寸法値の精度"},
      {&TForm1::Edit7, L"長さ"},
      {&TForm1::Edit8, L"角度"},
      {&TForm1::ComboBox5, L"寸法値の丸め"},
      {&TForm1::Edit5, L"計測点と寸法補助線の距離"},
      {&TForm1::Edit6, L"寸法補助線のはみ出し距離"},
      {&TForm1::Edit9, L"逆矢印の寸法はみだし距離"},
      {&TForm1::Memo1, L"注意事項"},  // from a label of no size
  };
  // clang-format on
  int fields = 0;
  for (HWND child = GetWindow(window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t windowClass[32] = L"";
    GetClassNameW(child, windowClass, 32);
    if (lstrcmpiW(windowClass, L"Edit") == 0 || lstrcmpiW(windowClass, L"ComboBox") == 0) ++fields;
  }
  EXPECT_EQ(fields, static_cast<int>(std::size(names)));  // every field has a row below
  for (const auto& expected : names) {
    const std::size_t row = RowOf(expected.field);
    EXPECT_TRUE(AccessibleName(ControlWindow(window(), expected.field)) == expected.name)
        << "row " << row;
  }
}

// Pasting 𠮷 (a surrogate pair) where the field's limit falls before, inside or after it:
// the field keeps the pair whole or not at all, and the caret stays after the pasted text.
TEST_F(DialogWindowTest, ALimitNeverSplitsASurrogatePair) {
  ASSERT_TRUE(dialog_.Created());
  dialog_.Show(SW_HIDE);  // the fields get their limits
  const std::wstring pair = L"\U00020BB7";
  const struct {
    ControlId field;
    std::size_t before;  // characters already in the field, the caret at its end
    std::wstring kept;
  } cases[] = {
      {&TForm1::Edit2, 30, std::wstring(30, L'a') + pair},  // the pair ends at the limit 32
      {&TForm1::Edit2, 31, std::wstring(31, L'a')},         // the limit falls inside it
      {&TForm1::Edit2, 32, std::wstring(32, L'a')},         // no room at all
      {&TForm1::Edit3, 31, std::wstring(31, L'a')},
      {&TForm1::Edit1, 15, std::wstring(15, L'a')},       // limit 16
      {&TForm1::Edit7, 6, std::wstring(6, L'a') + pair},  // limit 8
  };
  for (const auto& c : cases) {
    const HWND edit = ControlWindow(window(), c.field);
    SetWindowTextW(edit, std::wstring(c.before, L'a').c_str());
    SendMessageW(edit, EM_SETSEL, c.before, c.before);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>((pair + L"b").c_str()));
    EXPECT_TRUE(TextOf(edit) == c.kept) << "row " << RowOf(c.field) << ", " << c.before;
    DWORD caret = 0;
    SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(caret, c.kept.size()) << "row " << RowOf(c.field) << ", " << c.before;
  }
  // Pasted in the middle of a field one unit short of full: the half before the rest goes.
  const HWND prefix = ControlWindow(window(), &TForm1::Edit2);
  SetWindowTextW(prefix, std::wstring(31, L'a').c_str());
  SendMessageW(prefix, EM_SETSEL, 3, 3);
  SendMessageW(prefix, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair.c_str()));
  EXPECT_TRUE(TextOf(prefix) == std::wstring(31, L'a'));
  DWORD caret = 0;
  SendMessageW(prefix, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  EXPECT_EQ(caret, 3u);
}

TEST(WindowPlacement, MovedTheShortestWayIntoTheWorkArea) {
  const Rect area{0, 0, 1920, 1040};
  EXPECT_EQ(q820win::MovedInside({30000, 30000, 500, 440}, area), (Rect{1420, 600, 500, 440}));
  EXPECT_EQ(q820win::MovedInside({-30000, -30000, 500, 440}, area), (Rect{0, 0, 500, 440}));
  EXPECT_EQ(q820win::MovedInside({300, 2000, 500, 440}, area), (Rect{300, 600, 500, 440}));
  EXPECT_EQ(q820win::MovedInside({-200, 100, 500, 440}, area), (Rect{0, 100, 500, 440}));
  // Larger than the work area: the top left corner stays on it.
  EXPECT_EQ(q820win::MovedInside({300, 300, 2500, 1500}, {-1280, -200, 1280, 984}),
            (Rect{-1280, -200, 2500, 1500}));
}

// Each direction on its own: a window that fits across is brought inside across even where
// it is taller than the work area, and the other way round.
TEST(WindowPlacement, EachDirectionIsBroughtInsideOnItsOwn) {
  const Rect laptop{0, 0, 1366, 698};
  const struct {
    Rect window;
    Rect placed;
  } cases[] = {
      {{300, 200, 500, 440}, {300, 200, 500, 440}},  // inside: kept exactly
      {{0, 0, 500, 440}, {0, 0, 500, 440}},
      {{866, 258, 500, 440}, {866, 258, 500, 440}},   // touching both far edges
      {{1200, 900, 500, 440}, {866, 258, 500, 440}},  // only a corner showed
      {{-400, -10, 500, 440}, {0, 0, 500, 440}},
      {{-400, -10, 500, 800}, {0, 0, 500, 800}},  // too tall: still brought in across
      {{5000, 5000, 500, 800}, {866, 0, 500, 800}},
      {{-400, 300, 1500, 440}, {0, 258, 1500, 440}},  // too wide: still brought in down
  };
  for (const auto& c : cases)
    EXPECT_EQ(q820win::MovedInside(c.window, laptop), c.placed)
        << c.window.left << ", " << c.window.top;
}

// The largest scale at which the whole window fits its work area, never below 100 %: the
// client area at that dpi plus the frame (here 16 across, 39 down).
TEST(WindowPlacement, ADialogTooLargeForItsWorkAreaIsLaidOutSmaller) {
  const struct {
    int monitorDpi;
    Rect workArea;
    int dpi;
  } cases[] = {
      {96, {0, 0, 1280, 984}, 96},
      {192, {0, 0, 1280, 984}, 192},  // 988 x 812 + frame fits
      {144, {0, 0, 800, 560}, 123},   // 406 * 123 / 96 = 520 (+ 39 = 559); at 124, 525
      {168, {0, 0, 1366, 698}, 155},  // 406 * 155 / 96 = 655.5 -> 656 (+ 39 = 695)
      {144, {0, 0, 1366, 698}, 144},
      {144, {0, 0, 600, 700}, 113},  // the width decides: 494 * 113 / 96 = 581 (+ 16)
      {144, {0, 0, 400, 300}, 96},   // not even at 100 %: never smaller
  };
  for (const auto& c : cases) {
    const int dpi = q820win::FittingDpi(c.monitorDpi, 16, 39, c.workArea);
    EXPECT_EQ(dpi, c.dpi) << c.monitorDpi << " dpi on " << c.workArea.width << " x "
                          << c.workArea.height;
  }
}

// The saved position as the form applies it, on the primary monitor's work area: a place
// wholly inside is kept, any other is moved the shortest way inside.
TEST_F(DialogWindowTest, SavedPositionPutsTheWholeDialogOnAScreen) {
  ASSERT_TRUE(dialog_.Created());
  MONITORINFO primary{};
  primary.cbSize = sizeof primary;
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
  const RECT work = primary.rcWork;
  RECT frame{};
  GetWindowRect(window(), &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  ASSERT_LE(width, work.right - work.left);
  const struct {
    WindowPosition saved;
    WindowPosition placed;
  } cases[] = {
      {{120, 90}, {120, 90}},
      {{work.right - width, work.bottom - height}, {work.right - width, work.bottom - height}},
      {{-20, 100}, {work.left, 100}},
      {{work.right - width + 1, 100}, {work.right - width, 100}},
      {{100, work.bottom - 10}, {100, work.bottom - height}},
      {{30000, 30000}, {work.right - width, work.bottom - height}},
      {{-30000, -30000}, {work.left, work.top}},
  };
  for (const auto& c : cases) {
    dialog_.MoveWindow(c.saved);
    GetWindowRect(window(), &frame);
    EXPECT_EQ(frame.left, c.placed.left) << c.saved.left << ", " << c.saved.top;
    EXPECT_EQ(frame.top, c.placed.top) << c.saved.left << ", " << c.saved.top;
    const WindowPosition saved = dialog_.CurrentWindowPosition();  // what OK would save
    EXPECT_EQ(saved.left, frame.left);
    EXPECT_EQ(saved.top, frame.top);
  }
}

// --- message boxes -----------------------------------------------------------------------

// What the thread's message loop sees of the message box that opens while `show` runs: its
// owner and whether the dialog could still be used. A timer looks from inside the box's own
// modal loop, then presses OK (after 5 s it presses OK all the same, and `seen` stays false).
struct BoxWatch {
  HWND dialog;
  HWND owner = nullptr;
  bool seen = false;
  bool dialogEnabled = true;
  int ticks = 0;
};
BoxWatch* currentWatch = nullptr;

BOOL CALLBACK CloseBox(HWND hwnd, LPARAM /*unused*/) {
  wchar_t windowClass[16] = L"";
  GetClassNameW(hwnd, windowClass, 16);
  if (lstrcmpW(windowClass, L"#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  BoxWatch& watch = *currentWatch;
  if (watch.ticks < 100) {
    watch.seen = true;
    watch.owner = GetWindow(hwnd, GW_OWNER);
    watch.dialogEnabled = IsWindowEnabled(watch.dialog);
  }
  PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) {
  ++currentWatch->ticks;
  EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0);
}

BoxWatch WatchWhile(HWND dialog, const std::function<void()>& show) {
  BoxWatch watch{dialog};
  currentWatch = &watch;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForBox);
  show();
  KillTimer(nullptr, timer);
  currentWatch = nullptr;
  return watch;
}

// Every box belongs to the dialog, which cannot be used under it; with no window to own it
// (none yet, or already gone) the box is task-modal and still blocks every window.
TEST_F(DialogWindowTest, MessageBoxesBlockTheDialog) {
  ASSERT_TRUE(dialog_.Created());
  BoxWatch watch =
      WatchWhile(window(), [&] { dialog_.ShowMessage(u"寸法値の精度を指定して下さい"); });
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(watch.owner, window());
  EXPECT_FALSE(watch.dialogEnabled);

  watch = WatchWhile(window(), [&] { dialog_.ShowConfirmation(u"確認", u"text"); });
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(watch.owner, window());
  EXPECT_FALSE(watch.dialogEnabled);

  watch = WatchWhile(window(),
                     [&] { q820win::ShowOwnedMessageBox(nullptr, L"text", L"no owner", MB_OK); });
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(watch.owner, nullptr);
  EXPECT_FALSE(watch.dialogEnabled);  // task-modal
  EXPECT_TRUE(IsWindowEnabled(window()));
}

// Another run holds the program folder (from a thread of its own: a lock is this process's
// own to take again from the same thread). Show gives the one warning, owned by the dialog,
// and the dialog itself never appears.
struct LockHolding {
  HANDLE taken;    // set once the holder has tried to take the lock
  HANDLE release;  // set when the holder may let it go
};

DWORD WINAPI HoldRunLock(void* events) {
  const LockHolding& holding = *static_cast<const LockHolding*>(events);
  platform::RunLock held(platform::ProgramFolder());
  SetEvent(holding.taken);
  WaitForSingleObject(holding.release, 30000);
  return held.state() == platform::RunLock::State::Held ? 0 : 1;
}

TEST_F(DialogWindowTest, ARunThatEndsAtTheStartNeverShowsTheDialog) {
  ASSERT_TRUE(dialog_.Created());
  LockHolding holding{CreateEventW(nullptr, TRUE, FALSE, nullptr),
                      CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  const HANDLE holder = CreateThread(nullptr, 0, HoldRunLock, &holding, 0, nullptr);
  // However long taking the lock takes on a loaded machine, the folder is busy after it.
  ASSERT_EQ(WaitForSingleObject(holding.taken, 60000), WAIT_OBJECT_0);
  ASSERT_EQ(platform::RunLock(platform::ProgramFolder()).state(), platform::RunLock::State::Busy);
  const BoxWatch watch = WatchWhile(window(), [&] { dialog_.Show(SW_SHOWNORMAL); });
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(watch.owner, window());
  EXPECT_FALSE(IsWindowVisible(window()));
  SetEvent(holding.release);
  WaitForSingleObject(holder, INFINITE);
  DWORD held = 1;
  GetExitCodeThread(holder, &held);
  EXPECT_EQ(held, 0u);
  CloseHandle(holder);
  CloseHandle(holding.taken);
  CloseHandle(holding.release);
}

// --- colours -----------------------------------------------------------------------------

bool highContrastForTest = false;
bool TestHighContrastOn() { return highContrastForTest; }

// A top-down 32-bit picture of that size.
BITMAPINFOHEADER PictureHeader(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  return header;
}

// The dialog's client area as it is on screen: one 0x00RRGGBB value per pixel, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  COLORREF At(int x, int y) const {
    const uint32_t rgb = pixels[static_cast<std::size_t>(y) * width + x];
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
};

Picture TakePicture(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  Picture picture;
  RECT client{};
  GetClientRect(window, &client);
  picture.width = client.right;
  picture.height = client.bottom;
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  HDC windowDc = GetDC(window);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  BITMAPINFO info{};
  info.bmiHeader = PictureHeader(picture.width, picture.height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memoryDc, bitmap);
  BitBlt(memoryDc, 0, 0, picture.width, picture.height, windowDc, 0, 0, SRCCOPY);
  GdiFlush();
  std::copy_n(static_cast<const uint32_t*>(bits), picture.pixels.size(), picture.pixels.begin());
  SelectObject(memoryDc, previous);
  DeleteObject(bitmap);
  DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  return picture;
}

// Kept beside the test program, for a person to look at.
void SavePicture(const Picture& picture, const char* path) {
  const uint32_t imageBytes = static_cast<uint32_t>(picture.pixels.size() * 4);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + imageBytes;
  const BITMAPINFOHEADER header = PictureHeader(picture.width, picture.height);
  std::vector<uint32_t> opaque(picture.pixels);  // image viewers read the fourth byte as alpha
  for (uint32_t& pixel : opaque) pixel |= 0xFF000000u;
  if (FILE* out = std::fopen(path, "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(opaque.data(), 4, opaque.size(), out);
    std::fclose(out);
  }
}

int Distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

// What a text-bearing window shows in the picture: the colour most of it has (its background)
// and how many pixels stand out from that by at least half the distance to `text`.
struct TextArea {
  COLORREF background = 0;
  int textPixels = 0;
};

TextArea Look(const Picture& picture, HWND dialog, HWND child, COLORREF text) {
  const Rect place = layout_check::ClientRectOf(dialog, child);
  std::map<COLORREF, int> counts;
  const int right = std::min(place.left + place.width, picture.width);
  const int bottom = std::min(place.top + place.height, picture.height);
  for (int y = std::max(place.top, 0); y < bottom; ++y)
    for (int x = std::max(place.left, 0); x < right; ++x) ++counts[picture.At(x, y)];
  TextArea area;
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) most = count, area.background = colour;
  const int threshold = std::max(Distance(text, area.background) / 2, 1);
  for (const auto& [colour, count] : counts)
    if (Distance(colour, area.background) >= threshold) area.textPixels += count;
  return area;
}

// The windows that draw text on the panels (labels with text, check boxes, radio choices).
std::vector<HWND> TextOnPanels(HWND dialog, HWND memo) {
  std::vector<HWND> windows;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t windowClass[32] = L"";
    GetClassNameW(child, windowClass, 32);
    const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
    const bool label = lstrcmpiW(windowClass, L"Static") == 0;
    const bool choice = lstrcmpiW(windowClass, L"Button") == 0 &&
                        (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON);
    RECT size{};
    GetClientRect(child, &size);
    const bool shown = !TextOf(child).empty() && !IsRectEmpty(&size);  // not the memo's name
    if ((label || choice) && child != memo && shown) windows.push_back(child);
  }
  return windows;
}

class HighContrastTest : public testing::Test {
 protected:
  static constexpr int kElements[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT};

  static void SetUpTestSuite() { PrepareProcess(); }
  void SetUp() override {
    for (int element : kElements) saved_.push_back(GetSysColor(element));
  }
  void TearDown() override {
    highContrastForTest = false;
    SetSysColors(static_cast<int>(std::size(kElements)), kElements, saved_.data());
  }
  // A dark scheme, white text on black (as the system's "High Contrast Black", or an
  // ordinary dark scheme when high contrast stays off), or the colours the test began with.
  void SwitchScheme(bool dark, bool highContrast) {
    highContrastForTest = highContrast;
    if (dark) {
      const COLORREF black[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)};
      SetSysColors(static_cast<int>(std::size(kElements)), kElements, black);
    } else {
      SetSysColors(static_cast<int>(std::size(kElements)), kElements, saved_.data());
    }
    SendMessageW(dialog_.Window(), WM_SYSCOLORCHANGE, 0, 0);
    SendMessageW(dialog_.Window(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  }
  // Every text on the panels and in the memo is drawn on `panel` (or `memo`) and stands out
  // from it, and every text of the dialog reaches 4.5 : 1 against the background it stands
  // on; the picture is kept as `name`.
  void ExpectColours(COLORREF panel, COLORREF panelText, COLORREF memo, COLORREF memoText,
                     const char* name, int dpi = q820win::kLayoutDpi) {
    const HWND dialog = dialog_.Window();
    const Picture picture = TakePicture(dialog);
    SavePicture(picture, name);
    const HWND memoWindow = ControlWindow(dialog, &TForm1::Memo1);
    const std::vector<HWND> texts = TextOnPanels(dialog, memoWindow);
    EXPECT_GT(texts.size(), 20u);
    for (HWND text : texts) {
      const TextArea area = Look(picture, dialog, text, panelText);
      EXPECT_EQ(area.background, panel) << name << ": " << GetDlgCtrlID(text);
      EXPECT_GT(area.textPixels, 0) << name << ": no text seen in " << GetDlgCtrlID(text);
    }
    const TextArea notes = Look(picture, dialog, memoWindow, memoText);
    EXPECT_EQ(notes.background, memo) << name;
    EXPECT_GT(notes.textPixels, 0) << name;

    text_contrast::Image image{picture.width, picture.height, {}};
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) image.pixels.push_back(picture.At(x, y));
    double weakest = 1e9;
    for (const text_contrast::Finding& finding : text_contrast::CheckDialog(dialog, dpi, image)) {
      EXPECT_TRUE(finding.Readable()) << name << ": " << text_contrast::Describe(finding);
      weakest = std::min(weakest, finding.weakest);
    }
    std::printf("%s: weakest text contrast %.2f : 1\n", name, weakest);
  }

  std::vector<COLORREF> saved_;
  q820win::DialogWindow dialog_{GetModuleHandleW(nullptr), TestHighContrastOn};
};

// Opened with the form's colours and dark text, the dialog keeps them under a dark scheme
// (the system's light text would vanish on its pale colours) and follows high contrast on
// and off while open, taking the system's colours together.
TEST_F(HighContrastTest, TextStandsOutFromItsBackgroundInEveryScheme) {
  ASSERT_TRUE(dialog_.Created());
  // Run with a theme active (visual_styles.sh), the controls must be the themed ones, or the
  // run would check nothing the plain one does not.
  if (std::getenv("Q820_EXPECT_VISUAL_STYLES")) {
    ASSERT_TRUE(IsThemeActive() && IsAppThemed());
    EXPECT_NE(GetWindowTheme(ControlWindow(dialog_.Window(), &TForm1::Button1)), nullptr);
  }
  dialog_.Show(SW_SHOWNOACTIVATE);
  const COLORREF dark = q820win::kFormTextColour;
  ExpectColours(q820win::kFormColour, dark, q820win::kMemoColour, dark, "dialog-form-colours.bmp");
  SwitchScheme(true, false);
  ExpectColours(q820win::kFormColour, dark, q820win::kMemoColour, dark, "dialog-dark-scheme.bmp");
  SwitchScheme(true, true);
  ExpectColours(RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                "dialog-high-contrast.bmp");
  for (const int dpi : {144, 96}) {  // also at 150 % (the picture is kept), then back
    RECT suggested{40, 40, 800, 700};
    SendMessageW(dialog_.Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    ExpectColours(RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                  dpi == 144 ? "dialog-high-contrast-144dpi.bmp" : "dialog-high-contrast.bmp", dpi);
  }
  SwitchScheme(false, false);
  ExpectColours(q820win::kFormColour, dark, q820win::kMemoColour, dark,
                "dialog-form-colours-again.bmp");
}

// --- icon --------------------------------------------------------------------------------

#pragma pack(push, 2)
struct IconGroupEntry {  // GRPICONDIRENTRY: one picture of an icon resource
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// The picture sizes Windows picks from at every scale: small icons at 100-250 %, the window
// and task bar icons, and the large Explorer views.
TEST(ProgramIcon, HoldsEverySizeWindowsAsksFor) {
  HMODULE program = LoadLibraryExW(L"" Q820_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(IDI_Q820), RT_GROUP_ICON);
  ASSERT_NE(resource, nullptr);
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(program, resource)));
  ASSERT_NE(group, nullptr);
  const WORD count = *reinterpret_cast<const WORD*>(group + 4);
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    IconGroupEntry entry;
    std::memcpy(&entry, group + 6 + i * sizeof entry, sizeof entry);
    sizes.push_back(entry.width == 0 ? 256 : entry.width);  // 0 stands for 256
    EXPECT_EQ(entry.width, entry.height);
    EXPECT_EQ(entry.bitCount, 32) << sizes.back();
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
  FreeLibrary(program);
}

// The manifest names the processor the program is built for (Windows refuses to start a
// 32-bit program whose manifest names amd64) and asks for the version 6 common controls.
TEST(ProgramManifest, NamesTheProgramsOwnProcessor) {
  HMODULE program = LoadLibraryExW(L"" Q820_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HRSRC resource = FindResourceW(program, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  ASSERT_NE(resource, nullptr);
  const std::string manifest(
      static_cast<const char*>(LockResource(LoadResource(program, resource))),
      SizeofResource(program, resource));
  FreeLibrary(program);
  const std::size_t identity = manifest.find("name=\"q820\"");
  ASSERT_NE(identity, std::string::npos) << manifest;
  const std::string own = sizeof(void*) == 8 ? "amd64" : "x86";
  const std::string identityLine =
      manifest.substr(identity, manifest.find("/>", identity) - identity);
  EXPECT_NE(identityLine.find("processorArchitecture=\"" + own + "\""), std::string::npos)
      << identityLine;
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
}

}  // namespace
