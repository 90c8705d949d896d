// The settings dialog's window inside this process: its layout at every display scale (the
// monitor change arrives as WM_DPICHANGED), keyboard groups and closing.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/win32/DialogWindow.h"
#include "tests/win32/LayoutCheck.h"

namespace {

class DialogWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    layout_check::BecomeDpiAware();
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
  }
  q820win::DialogWindow dialog_{GetModuleHandleW(nullptr)};
  HWND window() const { return dialog_.Window(); }
};

std::string Joined(const layout_check::Report& report) {
  std::string text;
  for (const std::string& line : report.lines) text += line + "\n";
  return text;
}

TEST_F(DialogWindowTest, layout_at_the_window_dpi_after_creation) {
  ASSERT_TRUE(dialog_.Created());
  const layout_check::Report report =
      layout_check::Check(window(), layout_check::WindowDpi(window()), true);
  EXPECT_EQ(report.mismatches, 0) << Joined(report);
}

TEST_F(DialogWindowTest, layout_follows_every_dpi_change) {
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

// Arrow keys move the focus only inside a group: each row starts one, so a label never
// joins the group of the control before it; a radio group's second choice follows its first.
TEST_F(DialogWindowTest, every_row_starts_a_keyboard_group) {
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
TEST_F(DialogWindowTest, closing_is_posted_and_runs_from_the_message_loop) {
  ASSERT_TRUE(dialog_.Created());
  dialog_.CloseWindow();
  EXPECT_TRUE(IsWindow(window()));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, window(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
  const HWND hwnd = message.hwnd;
  DispatchMessageW(&message);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(dialog_.Created());
}

}  // namespace
