// The dimension tool's whole run without a window: the dialog is shown on the program
// folder's files, OK is pressed, and the dialog is left without OK when a check kept it open,
// as a user who accepts the saved settings would. q820-batch, the fuzz targets and the tests
// that run whole cases all run the tool this one way.
#pragma once

#include <string>
#include <vector>

#include "app/Unit1.h"

class HeadlessRun final : private FormScreen {
 public:
  struct Confirmation {
    std::u16string caption;
    std::u16string text;
  };

  // `programFolder` ends with a separator, as the program folder always does.
  explicit HeadlessRun(std::u16string programFolder);

  // Shows the dialog, presses OK and closes it; call once. Showing closes the dialog at once
  // when another run has the folder or one of its files cannot be read: then OK is not
  // pressed, and the form's Problem says why.
  void Run();

  const TForm1& form() const { return form_; }
  // What the dialog showed, each kind in the order shown: the validation messages (the
  // dialog stayed open), the refusal, the warnings (a file not read or not written).
  const std::vector<std::u16string>& messages() const { return messages_; }
  const std::vector<Confirmation>& confirmations() const { return confirmations_; }
  const std::vector<std::u16string>& warnings() const { return warnings_; }

 private:
  // A screen without a screen: the window position is only kept, and closing the window
  // runs the form's close handler at once, as the toolkit does.
  void ShowMessage(const std::u16string& text) override { messages_.push_back(text); }
  void ShowConfirmation(const std::u16string& caption, const std::u16string& text) override {
    confirmations_.push_back({caption, text});
  }
  void ShowWarning(const std::u16string& text) override { warnings_.push_back(text); }
  void FocusControl(ControlId /*id*/) override {}
  void RepaintStatus() override {}
  void MoveWindow(WindowPosition position) override { position_ = position; }
  WindowPosition CurrentWindowPosition() override { return position_; }
  void CloseWindow() override;

  std::u16string programFolder_;
  WindowPosition position_;
  bool closed_ = false;
  std::vector<std::u16string> messages_;
  std::vector<Confirmation> confirmations_;
  std::vector<std::u16string> warnings_;
  TForm1 form_;  // last: it is built over the screen above
};
