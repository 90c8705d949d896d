// TForm1: the dialog's controls with their captions, items, defaults and limits, and the
// handlers that run the tool from showing the dialog to closing it.
#include <utility>

#include "app/DimensionRun.h"
#include "app/Unit1.h"
#include "common/MyFunc.h"

namespace {

// The start and end lists share their items; the index is the mark kind. Items 1 and 11
// show the same triangle but are different marker codes.
const std::vector<std::u16string> kMarkKindItems = {u"線矢印", u"△", u"□",  u"Ｏ", u"○",  u"■",
                                                    u"▲",      u"●", u"～", u"＞", u"／", u"△"};

const std::vector<std::u16string> kMemoLines = {
    u"◇線長寸法線の設定は",
    u"　平行寸法線の設定と",
    u"　共有利用しています",
    u"　",
    u"◇指定した線分のレイヤ",
    u"　グループの縮尺を考慮",
    u"　しているのではなく、",
    u"　現在の(書込み)レイヤ",
    u"　グループの縮尺にて",
    u"　計測していますので",
    u"　注意して下さい",
    u"　",
    u"◇寸法値が離れた",
    u"　線長寸法線を作図します",
    u"　寸法値への引出線が",
    u"　作図されます",
    u"◇寸法値の前後には",
    u"　寸法値と水平線との距離",
    u"　と同じ長さの余白を",
    u"　取るものとします",
    u"　",
    u"◆ブロック図形内のもの",
    u"　は処理出来ませんので",
    u"　御注意下さい。",
    u"　ブロック編集内で行う",
    u"　場合には、本ソフトを",
    u"　Jw_cadのインストール・",
    u"　フォルダに配置して",
    u"　実行を行う必要がある",
    u"　場合があります。",
};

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

// A number typed into a text field: the setting it gives the run and the field's name as
// its label shows it. In tab order.
struct TypedNumber {
  TEdit TForm1::*edit;
  const char16_t* name;
  double& (*setting)(DimensionSettings&);
};
// clang-format off
const TypedNumber kTypedNumbers[] = {
    {&TForm1::Edit1, u"端点倍率",
     [](DimensionSettings& s) -> double& { return s.marks.markerScale; }},
    {&TForm1::Edit4, u"寸法値と水平線との距離",
     [](DimensionSettings& s) -> double& { return s.underlineDistance; }},
    {&TForm1::Edit7, u"矢印の長さ",
     [](DimensionSettings& s) -> double& { return s.marks.arrowLength; }},
    {&TForm1::Edit8, u"矢印の角度",
     [](DimensionSettings& s) -> double& { return s.marks.arrowAngle; }},
    {&TForm1::Edit5, u"計測点と寸法補助線の距離",
     [](DimensionSettings& s) -> double& { return s.extensionGap; }},
    {&TForm1::Edit6, u"寸法補助線のはみ出し距離",
     [](DimensionSettings& s) -> double& { return s.extensionOvershoot; }},
    {&TForm1::Edit9, u"逆矢印の寸法はみだし距離",
     [](DimensionSettings& s) -> double& { return s.marks.reverseExtension; }},
};
// clang-format on

// The dimension run's settings from the controls; numbers with StrToFloatZ (0 for empty
// or malformed text).
DimensionSettings ReadDimensionSettings(const TForm1& form) {
  DimensionSettings s;
  s.textTypeChoice = form.ComboBox3.ItemIndex;

  s.value.prefix = AffixAfterBlankRule(form.Edit2.Text);
  s.value.suffix = AffixAfterBlankRule(form.Edit3.Text);
  s.value.decimals = form.ComboBox4.ItemIndex;
  s.value.roundingMode = form.ComboBox5.ItemIndex;
  s.value.keepTrailingZeros = form.RadioGroup1.ItemIndex == 1;
  s.value.metres = form.RadioGroup2.ItemIndex == 1;
  s.value.thousandsSeparators = form.CheckBox1.Checked;
  s.value.appendUnit = form.CheckBox2.Checked;
  s.value.fullWidth = form.CheckBox3.Checked;

  s.marks.startKind = form.ComboBox1.ItemIndex;
  s.marks.endKind = form.ComboBox2.ItemIndex;
  s.dimensionEntity = form.CheckBox4.Checked;
  for (const TypedNumber& number : kTypedNumbers)
    number.setting(s) = StrToFloatZ((form.*number.edit).Text);
  return s;
}

// The typed number that keeps the dimension from being drawn (a length or coordinate would
// come out infinite or not a number), or null when it can be drawn or when what stops it is
// not typed: the drawing's own coordinates or scales, which the run refuses as before. Of
// several, the first in tab order that fails when added to the others' defaults.
const TypedNumber* NumberThatCannotBeDrawn(const TForm1& form) {
  DimensionGeometry geometry;
  if (!form.JG || MeasureDimension(*form.JG, geometry) != DimensionRefusal::None) return nullptr;
  DimensionSettings typed = ReadDimensionSettings(form);
  if (DimensionIsFinite(*form.JG, typed, geometry)) return nullptr;
  DimensionSettings trial = typed;
  DimensionSettings defaults;
  for (const TypedNumber& number : kTypedNumbers) number.setting(trial) = number.setting(defaults);
  if (!DimensionIsFinite(*form.JG, trial, geometry)) return nullptr;
  for (const TypedNumber& number : kTypedNumbers) {
    number.setting(trial) = number.setting(typed);
    if (!DimensionIsFinite(*form.JG, trial, geometry)) return &number;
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
    : ComboBox1{.Id = ControlId::ComboBox1, .Items = kMarkKindItems, .ItemIndex = 0},
      ComboBox2{.Id = ControlId::ComboBox2, .Items = kMarkKindItems, .ItemIndex = 0},
      ComboBox3{.Id = ControlId::ComboBox3, .Items = {}, .ItemIndex = -1},
      Edit1{.Id = ControlId::Edit1, .Text = u"1", .MaxLength = 16, .ImeOff = true},
      Edit2{.Id = ControlId::Edit2, .Text = u"", .MaxLength = 32, .ImeOff = false},
      Edit3{.Id = ControlId::Edit3, .Text = u"", .MaxLength = 32, .ImeOff = false},
      Edit4{.Id = ControlId::Edit4, .Text = u"0.5", .MaxLength = 16, .ImeOff = true},
      ComboBox4{.Id = ControlId::ComboBox4,
                .Items = {u"1", u"0.1", u"0.01", u"0.001", u"0.0001", u"0.00001", u"0.000001",
                          u"0.0000001", u"0.00000001"},
                .ItemIndex = 3},
      Edit7{.Id = ControlId::Edit7, .Text = u"3", .MaxLength = 8, .ImeOff = true},
      Edit8{.Id = ControlId::Edit8, .Text = u"15", .MaxLength = 8, .ImeOff = true},
      CheckBox1{.Id = ControlId::CheckBox1, .Caption = u"３桁毎カンマ付加", .Checked = false},
      CheckBox2{.Id = ControlId::CheckBox2, .Caption = u"単位の付加", .Checked = false},
      ComboBox5{.Id = ControlId::ComboBox5,
                .Items = {u"切り捨て", u"切り上げ", u"四捨五入"},
                .ItemIndex = 2},
      RadioGroup1{.Id = ControlId::RadioGroup1,
                  .Caption = u"小数点以下の０表示",
                  .Items = {u"無", u"有"},
                  .ItemIndex = 0,
                  .Columns = 2},
      RadioGroup2{.Id = ControlId::RadioGroup2,
                  .Caption = u"寸法値の単位",
                  .Items = {u"mm", u"ｍ"},
                  .ItemIndex = 0,
                  .Columns = 2},
      CheckBox3{.Id = ControlId::CheckBox3, .Caption = u"寸法値を全角化", .Checked = false},
      CheckBox4{.Id = ControlId::CheckBox4, .Caption = u"寸法図形化", .Checked = false},
      Edit5{.Id = ControlId::Edit5, .Text = u"2", .MaxLength = 16, .ImeOff = true},
      Edit6{.Id = ControlId::Edit6, .Text = u"2", .MaxLength = 16, .ImeOff = true},
      Edit9{.Id = ControlId::Edit9, .Text = u"2", .MaxLength = 16, .ImeOff = true},
      Button1{.Id = ControlId::Button1, .Caption = u"ＯＫ (&Y)"},
      Button2{.Id = ControlId::Button2, .Caption = u"キャンセル (&N)"},
      Memo1{.Lines = kMemoLines},
      LabelM{},
      Label1{u"端点倍率"},
      Label2{u"寸法値の文字種"},
      Label3{u"寸法値と水平線との距離"},
      Label4{u"図寸mm"},
      Label5{u"計測点と寸法補助線の距離"},
      Label6{u"始点"},
      Label7{u"終点"},
      Label8{u"図寸mm"},
      Label9{u"寸法補助線のはみ出し距離"},
      Label10{u"図寸mm"},
      Label11{u"接頭文字"},
      Label12{u"接尾文字"},
      Label13{u"寸法値の精度"},
      Label14{u"逆矢印の寸法はみだし距離"},
      Label15{u"（線矢印）"},
      Label16{u"角度"},
      Label17{u"長さ"},
      Label18{u"図寸mm"},
      Label19{u"°"},
      Label20{u"（点マーカ　線矢印を除く）"},
      Label21{u"寸法値の丸め"},
      Label22{u"図寸mm"},
      MemoName{u"注意事項"},
      screen_(screen),
      programFolder_(std::move(programFolder)) {}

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
  // Numbers read as 0 when empty or malformed; the first failing check speaks.
  const struct {
    bool passes;
    const char16_t* message;
    ControlId control;
  } checks[] = {
      {HasSelection(ComboBox1), u"始点側の端点・矢印を指定して下さい", ControlId::ComboBox1},
      {HasSelection(ComboBox2), u"終点側の端点・矢印を指定して下さい", ControlId::ComboBox2},
      {StrToFloatZ(Edit1.Text) > 0, u"端点（点マーカ）の倍率を指定して下さい", ControlId::Edit1},
      {StrToFloatZ(Edit7.Text) > 0 && StrToFloatZ(Edit7.Text) <= 1000,
       u"矢印の長さを入力して下さい", ControlId::Edit7},
      {StrToFloatZ(Edit8.Text) > 0 && StrToFloatZ(Edit8.Text) < 180, u"矢印の角度を入力して下さい",
       ControlId::Edit8},
      {HasSelection(ComboBox3), u"寸法値の文字種類を指定して下さい", ControlId::ComboBox3},
      {HasSelection(ComboBox4), u"寸法値の精度を指定して下さい", ControlId::ComboBox4},
      {HasSelection(ComboBox5), u"寸法値の丸め方法を指定して下さい", ControlId::ComboBox5},
      {HasSelection(RadioGroup1), u"寸法値の小数点以下０表示を無しか有りか指定して下さい",
       ControlId::RadioGroup1},
      {HasSelection(RadioGroup2), u"寸法値の単位をmmかｍか指定して下さい", ControlId::RadioGroup2},
      {StrToFloatZ(Edit5.Text) >= 0, u"計測点と寸法補助線の距離　を入力して下さい",
       ControlId::Edit5},
      {StrToFloatZ(Edit6.Text) >= 0, u"寸法補助線のはみ出し距離　を入力して下さい",
       ControlId::Edit6},
      {StrToFloatZ(Edit9.Text) >= 0, u"逆矢印の寸法はみだし距離　を入力して下さい",
       ControlId::Edit9},
  };
  for (const auto& check : checks) {
    if (check.passes) continue;
    screen_.ShowMessage(check.message);
    screen_.FocusControl(check.control);
    return;
  }
  // The dimension is computed now, before anything is saved: a typed number that cannot
  // give one is mended while the dialog is open, instead of a refusal saved with it.
  if (const TypedNumber* hopeless = NumberThatCannotBeDrawn(*this)) {
    screen_.ShowMessage(std::u16string(hopeless->name) +
                        u"　の値では作図出来ませんので入力し直して下さい");
    screen_.FocusControl((this->*hopeless->edit).Id);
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
