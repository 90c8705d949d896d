// The dimension tool's one form, as plain logic: its controls are small value objects and
// everything that needs a screen goes through FormScreen, which the Win32 dialog implements
// and which tests and q820-batch implement without one. Each control's row is in
// FormControls.h, TForm1's handlers and its run in Form.cpp (the dimension itself in
// DimensionRun.cpp), its settings file in SettingsFile.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/FileSystem.h"

// The application title, also the form's caption.
inline constexpr char16_t kAppTitle[] = u"q820－寸法値が離れた線長寸法線を作図";

struct TLabel {
  std::u16string Caption;
};

struct TEdit {
  std::u16string Text;
  int32_t MaxLength = 0;  // in UTF-16 units, as the edit control counts
  bool ImeOff = false;    // the input method is switched off for this field
};

// A field's text after its limit may have cut what was typed or pasted: the edit control
// counts UTF-16 units and keeps the first half of a surrogate pair that does not fit whole,
// so a text at the limit drops every half pair and never holds half a character. A text
// below the limit is kept as it is (a pair typed as two key messages is half there for a
// moment). `caret`, when given, is a position in `text` moved to the same place in the result.
std::u16string TextCutAtLimit(std::u16string_view text, int32_t limit,
                              std::size_t* caret = nullptr);

struct TComboBox {  // a pure selection list
  std::vector<std::u16string> Items;
  int32_t ItemIndex = -1;  // -1: nothing selected
};

struct TCheckBox {
  std::u16string Caption;
  bool Checked = false;
};

struct TRadioGroup {
  std::u16string Caption;
  std::vector<std::u16string> Items;
  int32_t ItemIndex = -1;
  int32_t Columns = 2;
};

struct TButton {
  std::u16string Caption;  // "&" marks the accelerator
};

struct TMemo {
  std::vector<std::u16string> Lines;
};

class TForm1;

// A control of the form, named by its object: the screen is asked to focus one, and each
// control's row (FormControls.h) and its place in a dialog are keyed by it.
using ControlId =
    std::variant<TLabel TForm1::*, TComboBox TForm1::*, TEdit TForm1::*, TCheckBox TForm1::*,
                 TRadioGroup TForm1::*, TButton TForm1::*, TMemo TForm1::*>;

struct WindowPosition {
  int32_t left = 0;
  int32_t top = 0;
};

// What the form needs from a screen. The form's controls are the truth: the screen shows
// them and copies the user's edits into them before it calls an event handler.
class FormScreen {
 public:
  virtual ~FormScreen() = default;
  // Simple message box: the text, the application title as caption, no icon, one OK button.
  virtual void ShowMessage(const std::u16string& text) = 0;
  // Confirmation-type message box with the given caption and one OK button.
  virtual void ShowConfirmation(const std::u16string& caption, const std::u16string& text) = 0;
  // Warning box: the text, the application title as caption, a warning icon, one OK button.
  // Tells that a file could not be read or written, or that another run has the folder.
  virtual void ShowWarning(const std::u16string& text) = 0;
  virtual void FocusControl(ControlId id) = 0;
  // LabelM's caption changed: show it at once, while the run goes on.
  virtual void RepaintStatus() = 0;
  // Moves the window; a screen may bring it onto a monitor when it would not be seen there.
  virtual void MoveWindow(WindowPosition position) = 0;
  virtual WindowPosition CurrentWindowPosition() = 0;
  // Closes the window; the screen then calls FormClose.
  virtual void CloseWindow() = 0;
};

class TForm1 {
 public:
  // `programFolder` gives the folder of the running executable with its trailing separator;
  // q820-batch and the tests hand in another folder.
  TForm1(FormScreen& screen, std::function<std::u16string()> programFolder);
  ~TForm1();

  // Event handlers.
  void FormShow();
  void Button1Click();  // OK, Enter, Alt+Y
  void Button2Click();  // Cancel, Escape, Alt+N
  void FormClose();     // whatever closed the window

  // The exchange data of this run: created in FormShow, freed in FormClose.
  std::unique_ptr<TJGdata> JG;

  // The controls. Each has one row in FormControls.h, which gives its tab order, what it
  // holds when the dialog opens, its settings-file line, and what OK reads and checks.
  TComboBox ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5;
  TEdit Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9;
  TCheckBox CheckBox1, CheckBox2, CheckBox3, CheckBox4;
  TRadioGroup RadioGroup1, RadioGroup2;
  TButton Button1;  // OK
  TButton Button2;  // Cancel
  TMemo Memo1;
  TLabel LabelM;  // the status line
  TLabel Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
      Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21,
      Label22;
  TLabel MemoName;  // the memo's name for screen readers

  bool OkFlagForTesting() const { return OKflag; }

  // The files that closing after OK could not write (the exchange file, the settings
  // file); the form shows one warning that names them.
  std::vector<std::u16string> UnsavedFiles;

  // Why showing the dialog ended the run at once (after one warning), before anything was
  // read or written.
  enum class StartProblem {
    None,
    FolderInUse,         // another run holds the program folder
    NoRunLock,           // the run lock cannot be taken (the user's own folder for it cannot
                         // be used): without it another run could work in the folder too
    ExchangeUnreadable,  // the exchange file exists but could not be read
    SettingsUnreadable,  // the settings file exists but could not be read: its settings
                         // are neither guessed nor saved over
  };
  StartProblem Problem = StartProblem::None;
  // The program folder of this run and the exchange file in it (known once FormShow ran).
  const std::u16string& Folder() const { return ProgramFolder; }
  std::u16string ExchangeFile() const { return ProgramFolder + ExchangeFileName(); }
  static std::u16string ExchangeFileName() { return u"JWC_TEMP.TXT"; }
  static std::u16string DatFileName() { return u"q731.dat"; }

 private:
  friend struct SettingsFileLayout;  // maps the settings file's lines to the fields below

  void FillTextTypeList();
  // False when the settings file exists but could not be read (tried for about a second).
  bool OpenDatFile();
  void SaveDatFile();
  void RunGaibuProc();
  // Sets LabelM's caption and has the screen show it at once.
  void SetStatus(const std::u16string& text);
  // Shows the warning for `problem`, then closes the window with nothing written.
  void EndAtStart(StartProblem problem);

  FormScreen& screen_;
  std::function<std::u16string()> programFolder_;
  std::u16string ProgramFolder;  // fixed at the start of FormShow
  std::u16string DatFile;
  bool OKflag = false;
  int32_t Fmx = 50;
  int32_t Fmy = 50;
  // The settings file's lines after those this program knows, as read: the parallel-dimension
  // tool shares the file and may keep more there. Written back unchanged after them.
  std::vector<std::u16string> DatFileLaterLines;
  // Held from showing the dialog to the end of closing it: one run per program folder.
  // The program folder, and its two files on their own (what another program writing one of
  // them, such as jwtool, locks).
  std::vector<std::unique_ptr<platform::RunLock>> runLocks_;
};
