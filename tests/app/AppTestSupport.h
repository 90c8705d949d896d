// Shared pieces of the dimension tool's tests: a screen without a screen, a throw-away
// program folder, and readable views of the queued host commands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TestFiles.h"
#include "app/Unit1.h"

namespace apptest {

std::string Utf8(std::u16string_view text);

// Records everything the form asks of its screen. Closing the window runs `onClose`, as the
// toolkit runs the form's close handler.
class FakeScreen : public FormScreen {
 public:
  struct Confirmation {
    std::u16string caption;
    std::u16string text;
  };

  void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
  void ShowConfirmation(const std::u16string& caption, const std::u16string& text) override {
    confirmations.push_back({caption, text});
  }
  void ShowWarning(const std::u16string& text) override { warnings.push_back(text); }
  void FocusControl(ControlId id) override { focused.push_back(id); }
  void RepaintStatus() override {
    if (status) statusShown.push_back(status());
  }
  void MoveWindow(WindowPosition p) override {
    moves.push_back(p);
    position = p;
  }
  WindowPosition CurrentWindowPosition() override { return position; }
  void CloseWindow() override {
    ++closeCount;
    if (onClose) onClose();
  }

  std::vector<std::u16string> messages;
  std::vector<Confirmation> confirmations;
  std::vector<std::u16string> warnings;
  std::vector<ControlId> focused;
  std::vector<std::u16string> statusShown;  // LabelM's caption at each repaint
  std::vector<WindowPosition> moves;
  WindowPosition position;
  int closeCount = 0;
  std::function<void()> onClose;
  std::function<std::u16string()> status;
};

using testsupport::TempFolder;

// A form whose program folder is a fresh temporary folder, over a fake screen.
struct FormHarness {
  FormHarness();
  // Writes the files, then shows the dialog.
  void Show(const std::string& exchangeFile, const std::string* settingsFile = nullptr);

  TempFolder folder;
  FakeScreen screen;
  TForm1 form;
};

// The queued host commands, as UTF-8 lines.
std::vector<std::string> Commands(const TJGdata& jg);

// Command lines compared field by field: numbers within `tolerance`, everything else (and
// a text after its double quote) exactly.
::testing::AssertionResult CommandsNear(const std::vector<std::string>& actual,
                                        const std::vector<std::string>& expected,
                                        double tolerance = 1e-4);

// UTF-8 with the byte-order mark, every line ended by CR LF.
std::string Utf8BomFile(const std::vector<std::string>& lines);
// The same without the mark (ASCII-only content, or already-encoded bytes).
std::string CrLfFile(const std::vector<std::string>& lines);

}  // namespace apptest
