// A program folder for the fuzz targets that run the whole dimension tool: one per process
// (parallel fuzzing jobs never share files), in memory where the system offers it, removed
// when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/Unit1.h"

namespace fuzz {

// The folder with its trailing separator, created on first use.
const std::u16string& ProgramFolder();

// Replaces the file `name` in the folder with `bytes`, or removes it when `bytes` is null.
void PutFile(const char* name, const std::string_view* bytes);

// A screen that answers nothing and closes at once, as q820-batch's does.
class SilentScreen final : public FormScreen {
 public:
  std::function<void()> onClose;
  bool closed = false;

  void ShowMessage(const std::u16string&) override {}
  void ShowConfirmation(const std::u16string&, const std::u16string&) override {}
  void ShowWarning(const std::u16string&) override {}
  void FocusControl(ControlId) override {}
  void RepaintStatus() override {}
  void MoveWindow(WindowPosition p) override { position_ = p; }
  WindowPosition CurrentWindowPosition() override { return position_; }
  void CloseWindow() override {
    closed = true;
    if (onClose) onClose();
  }

 private:
  WindowPosition position_;
};

// Shows the dialog on the folder's files, presses OK and closes it (Cancel when OK is
// refused), exactly as q820-batch does.
void RunTool();

}  // namespace fuzz
