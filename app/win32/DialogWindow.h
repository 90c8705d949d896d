// The settings dialog on screen: one top-level window that shows TForm1's controls, laid out
// from kLayout at the dpi of the monitor it is on, and forwards the user's actions to TForm1's
// event handlers.
#pragma once

#include <windows.h>

#include <vector>

#include "app/Unit1.h"
#include "app/win32/DialogLayout.h"

namespace q820win {

// True when the user has switched high contrast on.
bool SystemHighContrastOn();

// A message box owned by `owner`, which cannot be used while the box is open; task-modal when
// there is no owner (null, or the window is gone). Returns MessageBoxW's answer.
int ShowOwnedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

class DialogWindow final : public FormScreen {
 public:
  // Asked at creation and whenever the system's colours or settings change; tests hand in
  // their own, since not every system (Wine) reports high contrast.
  using HighContrastQuery = bool (*)();

  explicit DialogWindow(HINSTANCE instance,
                        HighContrastQuery highContrastOn = SystemHighContrastOn);
  ~DialogWindow() override;
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // False when the window could not be created; nothing else works then.
  bool Created() const { return window_ != nullptr; }
  HWND Window() const { return window_; }
  // Prepares the form (FormShow), then shows the window with the focus on ComboBox1, unless
  // the run already asked to close (it ended at the start, after one warning).
  void Show(int showCommand);
  // Handles Tab, Enter, Escape and the Alt accelerators for the dialog's controls; false
  // when `message` is not one of them (or the window is gone) and must be dispatched.
  bool HandleDialogKey(MSG& message);

  // FormScreen
  void ShowMessage(const std::u16string& text) override;
  void ShowConfirmation(const std::u16string& caption, const std::u16string& text) override;
  void ShowWarning(const std::u16string& text) override;
  void FocusControl(ControlId id) override;
  void RepaintStatus() override;
  void MoveWindow(WindowPosition position) override;
  WindowPosition CurrentWindowPosition() override;
  void CloseWindow() override;

 private:
  // The window(s) showing one layout row: a radio group is a group box plus one radio
  // button per choice.
  struct ControlWindow {
    const LayoutRow* row;
    HWND hwnd;
    std::vector<HWND> choices;
  };

  // The panels' background (labels, check boxes and radio buttons stand on it) and the memo's.
  struct ColourScheme {
    COLORREF form = 0, formText = 0, memo = 0, memoText = 0;
    friend bool operator==(const ColourScheme&, const ColourScheme&) = default;
  };

  // Everything the dialog does with one type of control: creating its windows, placing
  // them, showing the form object's value and taking the user's value back. One specialisation per
  // type a layout row can show, in DialogWindow.cpp; every concern is used for every type, so a
  // missing one does not compile.
  template <class Control>
  struct ControlTraits;
  struct CommonTraits;  // what most of the specialisations share
  // Calls `action(traits, object)` with the traits of the type `field` points to and the
  // form's object there.
  template <class Form, class Action>
  static decltype(auto) WithTraits(Form& form, const ControlId& field, Action&& action);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  ControlWindow CreateControl(const LayoutRow& row, int id);
  // A visible child window with the control number `id`, placed by LayOutControls.
  HWND CreateChild(DWORD exStyle, const wchar_t* windowClass, DWORD style, int id);
  // Fonts, window size and every control's place for dpi_ (at creation and on WM_DPICHANGED).
  void CreateFonts();
  void FitWindowSize(int left, int top);
  // Lays the dialog out again at the largest dpi, from the monitor's own down to 96, at which
  // the whole window fits the work area of the monitor nearest to it.
  void FitScaleToWorkArea();
  void LayOutControls();
  void ShowFormValues();  // form -> window
  void TakeFormValues();  // window -> form, before every event handler
  void FinishForm();      // FormClose, exactly once
  void PaintPanels();
  // Takes the colours for the current high-contrast state; true when they changed.
  bool ChooseColours();
  // Draws the group boxes with visual styles, or without them under high contrast.
  void StyleGroupBoxes() const;
  const ControlWindow* FindControl(ControlId id) const;

  TForm1 form_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND statusLabel_ = nullptr;  // LabelM
  HWND memo_ = nullptr;
  int monitorDpi_ = kLayoutDpi;  // the dpi of the monitor the window is on
  int dpi_ = kLayoutDpi;         // the dpi the dialog is laid out at: the monitor's, or lower
                                 // where the window would not fit its work area
  HFONT formFont_ = nullptr;
  HFONT smallMonoFont_ = nullptr;
  HighContrastQuery highContrastOn_;
  bool highContrast_ = false;  // as ChooseColours last found it
  ColourScheme colours_;
  HBRUSH formBrush_ = nullptr;
  HBRUSH memoBrush_ = nullptr;
  std::vector<ControlWindow> controls_;
  bool formClosed_ = false;
  bool closeAsked_ = false;  // CloseWindow was called: Show no longer shows the window
};

}  // namespace q820win
