// TForm1: its controls set from their rows (FormControls.h), and the handlers that run the
// tool from showing the dialog to closing it.
#include <utility>
#include <variant>

#include "app/DimensionRun.h"
#include "app/FormControls.h"
#include "app/Unit1.h"
#include "common/MyFunc.h"

namespace {

// A list "has a selection" only when its index names one of its items.
bool HasSelection(const TComboBox& list) {
  return list.ItemIndex >= 0 && list.ItemIndex < static_cast<int32_t>(list.Items.size());
}
bool HasSelection(const TRadioGroup& group) {
  return group.ItemIndex >= 0 && group.ItemIndex < static_cast<int32_t>(group.Items.size());
}

// A file or folder named in a message: 「name」.
std::u16string InBrackets(const std::u16string& name) {
  std::u16string text(u"「");
  text += name;
  text += u"」";
  return text;
}

// What each control holds when the dialog opens.
void SetDefault(TLabel& label, const ControlRow& row) { label.Caption = row.text; }
void SetDefault(TEdit& edit, const ControlRow& row) {
  edit.Text = row.text;
  edit.MaxLength = row.maxLength;
  edit.ImeOff = row.imeOff;
}
void SetDefault(TComboBox& list, const ControlRow& row) {
  list.Items.assign(row.items.begin(), row.items.end());
  list.ItemIndex = row.selected;
}
void SetDefault(TCheckBox& box, const ControlRow& row) {
  box.Caption = row.text;
  box.Checked = row.selected == 1;
}
void SetDefault(TRadioGroup& group, const ControlRow& row) {
  group.Caption = row.text;
  group.Items.assign(row.items.begin(), row.items.end());
  group.ItemIndex = row.selected;
}
void SetDefault(TButton& button, const ControlRow& row) { button.Caption = row.text; }
void SetDefault(TMemo& memo, const ControlRow& row) {
  memo.Lines.assign(row.items.begin(), row.items.end());
}

const TEdit& EditOf(const TForm1& form, const ControlRow& row) {
  return form.*std::get<TEdit TForm1::*>(row.control);
}

// The check OK makes of a row's control; numbers read as 0 when empty or malformed.
bool PassesCheck(const TForm1& form, const ControlRow& row) {
  return std::visit(
      [&](auto member) {
        const auto& control = form.*member;
        if constexpr (requires { control.ItemIndex; })
          return HasSelection(control);
        else if constexpr (requires { control.Text; })
          return row.check.accepts(StrToFloatZ(control.Text));
        else
          return true;
      },
      row.control);
}

// The dimension run's settings from the controls.
DimensionSettings ReadDimensionSettings(const TForm1& form) {
  DimensionSettings s;
  for (const ControlRow& row : kControls) {
    if (row.number) row.number(s) = StrToFloatZ(EditOf(form, row).Text);
    if (row.read) row.read(form, s);
  }
  return s;
}

// The row of the typed number that keeps the dimension from being drawn (a length or
// coordinate would come out infinite or not a number), or null when it can be drawn or when
// what stops it is not typed: the drawing's own coordinates or scales, which the run refuses
// as before. Of several, the first in tab order that fails when added to the others' defaults.
const ControlRow* NumberThatCannotBeDrawn(const TForm1& form) {
  DimensionGeometry geometry;
  if (!form.JG || MeasureDimension(*form.JG, geometry) != DimensionRefusal::None) return nullptr;
  DimensionSettings typed = ReadDimensionSettings(form);
  if (DimensionIsFinite(*form.JG, typed, geometry)) return nullptr;
  DimensionSettings trial = typed;
  DimensionSettings defaults;
  for (const ControlRow& row : kControls)
    if (row.number) row.number(trial) = row.number(defaults);
  if (!DimensionIsFinite(*form.JG, trial, geometry)) return nullptr;
  for (const ControlRow& row : kControls) {
    if (!row.number) continue;
    row.number(trial) = row.number(typed);
    if (!DimensionIsFinite(*form.JG, trial, geometry)) return &row;
  }
  return nullptr;
}

}  // namespace

std::u16string TextCutAtLimit(std::u16string_view text, int32_t limit, std::size_t* caret) {
  if (static_cast<int64_t>(text.size()) < limit) return std::u16string(text);
  // 1 a high surrogate, 2 a low one, 0 anything else (or past the end).
  const auto kindAt = [&](std::size_t i) {
    return i < text.size() ? SurrogateKind(text.substr(i)) : 0;
  };
  const std::size_t caretBefore = caret ? *caret : 0;
  std::u16string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int32_t kind = kindAt(i);
    const bool halfPair =
        (kind == 1 && kindAt(i + 1) != 2) || (kind == 2 && (i == 0 || kindAt(i - 1) != 1));
    if (!halfPair) {
      kept += text[i];
    } else if (caret && i < caretBefore) {
      --*caret;
    }
  }
  return kept;
}

TForm1::TForm1(FormScreen& screen, std::function<std::u16string()> programFolder)
    : screen_(screen), programFolder_(std::move(programFolder)) {
  for (const ControlRow& row : kControls)
    std::visit([&](auto member) { SetDefault(this->*member, row); }, row.control);
}

TForm1::~TForm1() = default;

void TForm1::FormShow() {
  ProgramFolder = programFolder_();
  DatFile = ProgramFolder + DatFileName();
  LabelM.Caption.clear();
  OKflag = false;
  // Another run in the same folder would read this run's output as its input, or this run
  // the other's: the later one stops before reading anything.
  for (const std::u16string& name : {std::u16string(), ExchangeFileName(), DatFileName()}) {
    runLocks_.push_back(std::make_unique<platform::RunLock>(ProgramFolder, name));
    if (runLocks_.back()->state() == platform::RunLock::State::Busy)
      return EndAtStart(StartProblem::FolderInUse);
    if (runLocks_.back()->state() == platform::RunLock::State::Failed)
      return EndAtStart(StartProblem::NoRunLock);
  }
  JG = std::make_unique<TJGdata>();
  // The run uses the first line entity alone: every other entity is read but not kept.
  JG->OpenTempFile(ExchangeFile(), jww::KeepOptions::Nothing().Keep(kJwwLine, 1));
  // Drawing from an exchange file that could not be read would overwrite the host's
  // selection with a run on nothing.
  if (JG->ReadFailed()) return EndAtStart(StartProblem::ExchangeUnreadable);
  JG->S_Init();
  // The list is filled before the settings are read: a saved selection needs its entries.
  FillTextTypeList();
  if (!OpenDatFile()) return EndAtStart(StartProblem::SettingsUnreadable);
  screen_.MoveWindow({Fmx, Fmy});
}

void TForm1::FillTextTypeList() {
  ComboBox3.Items.clear();
  ComboBox3.Items.push_back(u"現在の文字種(" +
                            (JG->CurMjs != 0 ? u"No" + IntToText(JG->CurMjs) + u")" : u"Free)"));
  for (int32_t i = 1; i <= 10; ++i) {
    const TJwwMojisyu& type = JG->Mojisyu[i];
    ComboBox3.Items.push_back(u"No" + IntToText(i) + u":" + u" W" + FloatToLocaleText(type.W) +
                              u" H" + FloatToLocaleText(type.H) + u" D" +
                              FloatToLocaleText(type.D));
  }
  ComboBox3.ItemIndex = -1;
}

void TForm1::Button1Click() {
  // The first failing check speaks.
  for (const std::size_t index : kRowsInCheckOrder) {
    const ControlRow& row = kControls[index];
    if (PassesCheck(*this, row)) continue;
    screen_.ShowMessage(row.check.messageAfterName
                            ? NameOf(*this, row) + std::u16string(row.check.message)
                            : std::u16string(row.check.message));
    screen_.FocusControl(row.control);
    return;
  }
  // The dimension is computed now, before anything is saved: a typed number that cannot
  // give one is mended while the dialog is open, instead of a refusal saved with it.
  if (const ControlRow* hopeless = NumberThatCannotBeDrawn(*this)) {
    screen_.ShowMessage(NameOf(*this, *hopeless) +
                        u"　の値では作図出来ませんので入力し直して下さい");
    screen_.FocusControl(hopeless->control);
    return;
  }
  OKflag = true;
  screen_.CloseWindow();
}

void TForm1::Button2Click() {
  OKflag = false;
  screen_.CloseWindow();
}

void TForm1::FormClose() {
  if (OKflag && JG) {
    RunGaibuProc();
    if (JG->SaveFailed()) UnsavedFiles.push_back(ExchangeFile());
    const WindowPosition position = screen_.CurrentWindowPosition();
    Fmx = position.left;
    Fmy = position.top;
    SaveDatFile();
    // One warning, after any refusal, for every file that could not be written.
    if (!UnsavedFiles.empty()) {
      std::u16string text;
      for (const std::u16string& file : UnsavedFiles) {
        if (!text.empty()) text += u"\n";
        text += InBrackets(file) + u"に書き込めませんでした";
        text += file == DatFile ? u"ので設定は保存されていません" : u"ので作図されていません";
      }
      screen_.ShowWarning(text);
    }
  }
  JG.reset();
  runLocks_.clear();
}

void TForm1::EndAtStart(StartProblem problem) {
  Problem = problem;
  JG.reset();
  runLocks_.clear();
  const std::u16string& unread =
      problem == StartProblem::SettingsUnreadable ? DatFile : ExchangeFile();
  if (problem == StartProblem::FolderInUse)
    screen_.ShowWarning(InBrackets(ProgramFolder) + u"では別の処理が実行中ですので作図出来ません");
  else if (problem == StartProblem::NoRunLock)
    screen_.ShowWarning(u"他の処理との重複を防ぐロックを取れませんので作図出来ません");
  else
    screen_.ShowWarning(InBrackets(unread) + u"を読み込めませんので作図出来ません");
  screen_.CloseWindow();
}

void TForm1::SetStatus(const std::u16string& text) {
  LabelM.Caption = text;
  screen_.RepaintStatus();
}

void TForm1::RunGaibuProc() {
  const DimensionSettings settings = ReadDimensionSettings(*this);
  DimensionGeometry geometry;
  DimensionRefusal refusal = MeasureDimension(*JG, geometry);
  if (refusal == DimensionRefusal::None) {
    SetStatus(u"処理中です");
    refusal = QueueDimension(*JG, settings, geometry);
  }
  if (refusal != DimensionRefusal::None) {
    // Nothing is written: the exchange file stays as the host wrote it.
    JG->StopJwwGaibu();
    screen_.ShowConfirmation(kRefusalCaption, RefusalMessage(refusal));
    return;
  }
  SetStatus(u"ファイル生成中です");
  JG->SaveTempFile(ExchangeFile());
}
