// The settings dialog's controls, one row each: what the dialog shows when it opens, the
// control's limits, its line in the settings file, the setting OK reads from it and the check
// OK makes of it. TForm1 declares the control objects (Unit1.h); everything else about a
// control is its row. The Windows layout (win32/DialogLayout.h) places the same rows in the
// same order, which the compiler checks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/DimensionRun.h"
#include "app/Unit1.h"

// The start and end lists share their items; the index is the mark kind. Items 1 and 11
// show the same triangle but are different marker codes.
inline constexpr std::u16string_view kMarkKindItems[] = {
    u"線矢印", u"△", u"□", u"Ｏ", u"○", u"■", u"▲", u"●", u"～", u"＞", u"／", u"△"};

// The precision list: the item index is the number of decimals.
inline constexpr std::u16string_view kPrecisionItems[] = {u"1",        u"0.1",       u"0.01",
                                                          u"0.001",    u"0.0001",    u"0.00001",
                                                          u"0.000001", u"0.0000001", u"0.00000001"};

inline constexpr std::u16string_view kRoundingItems[] = {u"切り捨て", u"切り上げ", u"四捨五入"};
inline constexpr std::u16string_view kTrailingZeroItems[] = {u"無", u"有"};
inline constexpr std::u16string_view kUnitItems[] = {u"mm", u"ｍ"};

inline constexpr std::u16string_view kMemoLines[] = {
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

// A function a row may have, or none. Whether it has one is kept beside the pointer, so that
// the checks at the end of this file never compare a function's address with null: GCC
// cannot do that in a constant expression when -fsanitize=null is on (the sanitizer build).
template <class Function>
class RowFunction {
 public:
  constexpr RowFunction() = default;
  template <class Lambda>
  constexpr RowFunction(Lambda lambda) : call_(lambda), present_(true) {}  // NOLINT: a row's lambda
  explicit constexpr operator bool() const { return present_; }
  template <class... Arguments>
  decltype(auto) operator()(Arguments&&... arguments) const {
    return call_(std::forward<Arguments>(arguments)...);
  }

 private:
  Function* call_ = nullptr;
  bool present_ = false;
};

// A number typed into a text field: where it goes in the run's settings (read with
// StrToFloatZ, 0 for empty or malformed text).
using NumberSetting = RowFunction<double&(DimensionSettings&)>;
// What OK reads from any other control.
using ReadSetting = RowFunction<void(const TForm1&, DimensionSettings&)>;

// What OK checks before it runs; the first failing check in `order` speaks and takes the
// focus. A list or a radio group needs a selection; a text field's number must be accepted.
struct OkCheck {
  int order = 0;  // 1 for the first check; 0: none
  std::u16string_view message{};
  bool messageAfterName = false;        // the message follows the control's name
  RowFunction<bool(double)> accepts{};  // text fields
};

struct ControlRow {
  ControlId control{};
  std::u16string_view text{};                    // the caption; for a text field, its text
  std::span<const std::u16string_view> items{};  // a list's or a group's choices, the memo's lines
  int32_t selected = -1;                         // the choice selected; a check box: 1 checked
  int32_t maxLength = 0;                         // a text field's limit in UTF-16 units
  bool imeOff = false;   // the input method is switched off for this text field
  int settingsLine = 0;  // the control's line in the settings file, from 1; 0: not saved
  NumberSetting number{};
  ReadSetting read{};
  // The control's name in messages: the caption of its label, after `namePrefix`.
  TLabel TForm1::*name = nullptr;
  std::u16string_view namePrefix{};
  OkCheck check{};
};

// Every control of the dialog, in tab order (which is also the order the Windows dialog
// creates them in, and so their z-order). Lengths in paper mm unless a unit is named.
inline constexpr ControlRow kControls[] = {
    {.control = &TForm1::Label6, .text = u"始点"},
    // terminal mark at the start point
    {.control = &TForm1::ComboBox1,
     .items = kMarkKindItems,
     .selected = 0,
     .settingsLine = 3,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.marks.startKind = f.ComboBox1.ItemIndex; },
     .check = {.order = 1, .message = u"始点側の端点・矢印を指定して下さい"}},
    {.control = &TForm1::Label7, .text = u"終点"},
    // terminal mark at the end point
    {.control = &TForm1::ComboBox2,
     .items = kMarkKindItems,
     .selected = 0,
     .settingsLine = 4,
     .read = [](const TForm1& f, DimensionSettings& s) { s.marks.endKind = f.ComboBox2.ItemIndex; },
     .check = {.order = 2, .message = u"終点側の端点・矢印を指定して下さい"}},
    {.control = &TForm1::Label2, .text = u"寸法値の文字種"},
    // text type of the value: filled when the dialog is shown
    {.control = &TForm1::ComboBox3,
     .settingsLine = 5,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.textTypeChoice = f.ComboBox3.ItemIndex; },
     .check = {.order = 6, .message = u"寸法値の文字種類を指定して下さい"}},
    {.control = &TForm1::Label1, .text = u"端点倍率"},
    // scale of the point-marker terminal marks
    {.control = &TForm1::Edit1,
     .text = u"1",
     .maxLength = 16,
     .imeOff = true,
     .settingsLine = 8,
     .number = [](DimensionSettings& s) -> double& { return s.marks.markerScale; },
     .name = &TForm1::Label1,
     .check = {.order = 3,
               .message = u"端点（点マーカ）の倍率を指定して下さい",
               .accepts = [](double v) { return v > 0; }}},
    {.control = &TForm1::Label20, .text = u"（点マーカ　線矢印を除く）"},
    {.control = &TForm1::Label11, .text = u"接頭文字"},
    // prefix of the value
    {.control = &TForm1::Edit2,
     .maxLength = 32,
     .settingsLine = 9,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.prefix = AffixAfterBlankRule(f.Edit2.Text); }},
    {.control = &TForm1::Label12, .text = u"接尾文字"},
    // suffix of the value
    {.control = &TForm1::Edit3,
     .maxLength = 32,
     .settingsLine = 10,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.suffix = AffixAfterBlankRule(f.Edit3.Text); }},
    {.control = &TForm1::Label3, .text = u"寸法値と水平線との距離"},
    // distance between the value and its underline
    {.control = &TForm1::Edit4,
     .text = u"0.5",
     .maxLength = 16,
     .imeOff = true,
     .settingsLine = 11,
     .number = [](DimensionSettings& s) -> double& { return s.underlineDistance; },
     .name = &TForm1::Label3},
    {.control = &TForm1::Label4, .text = u"図寸mm"},
    {.control = &TForm1::Label13, .text = u"寸法値の精度"},
    // precision: the item index is the number of decimals
    {.control = &TForm1::ComboBox4,
     .items = kPrecisionItems,
     .selected = 3,
     .settingsLine = 6,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.decimals = f.ComboBox4.ItemIndex; },
     .check = {.order = 7, .message = u"寸法値の精度を指定して下さい"}},
    {.control = &TForm1::Label15, .text = u"（線矢印）"},
    {.control = &TForm1::Label17, .text = u"長さ"},
    // stroke length of the line arrow
    {.control = &TForm1::Edit7,
     .text = u"3",
     .maxLength = 8,
     .imeOff = true,
     .settingsLine = 14,
     .number = [](DimensionSettings& s) -> double& { return s.marks.arrowLength; },
     .name = &TForm1::Label17,
     .namePrefix = u"矢印の",
     .check = {.order = 4,
               .message = u"矢印の長さを入力して下さい",
               .accepts = [](double v) { return v > 0 && v <= 1000; }}},
    {.control = &TForm1::Label18, .text = u"図寸mm"},
    {.control = &TForm1::Label16, .text = u"角度"},
    // stroke angle of the line arrow, degrees
    {.control = &TForm1::Edit8,
     .text = u"15",
     .maxLength = 8,
     .imeOff = true,
     .settingsLine = 15,
     .number = [](DimensionSettings& s) -> double& { return s.marks.arrowAngle; },
     .name = &TForm1::Label16,
     .namePrefix = u"矢印の",
     .check = {.order = 5,
               .message = u"矢印の角度を入力して下さい",
               .accepts = [](double v) { return v > 0 && v < 180; }}},
    {.control = &TForm1::Label19, .text = u"°"},
    // thousands separators in the value
    {.control = &TForm1::CheckBox1,
     .text = u"３桁毎カンマ付加",
     .settingsLine = 19,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.thousandsSeparators = f.CheckBox1.Checked; }},
    // the unit appended to the value
    {.control = &TForm1::CheckBox2,
     .text = u"単位の付加",
     .settingsLine = 20,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.appendUnit = f.CheckBox2.Checked; }},
    {.control = &TForm1::Label21, .text = u"寸法値の丸め"},
    // rounding: round down, round up, round half up
    {.control = &TForm1::ComboBox5,
     .items = kRoundingItems,
     .selected = 2,
     .settingsLine = 7,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.roundingMode = f.ComboBox5.ItemIndex; },
     .check = {.order = 8, .message = u"寸法値の丸め方法を指定して下さい"}},
    // trailing zeros of the value: dropped, kept
    {.control = &TForm1::RadioGroup1,
     .text = u"小数点以下の０表示",
     .items = kTrailingZeroItems,
     .selected = 0,
     .settingsLine = 17,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.keepTrailingZeros = f.RadioGroup1.ItemIndex == 1; },
     .check = {.order = 9, .message = u"寸法値の小数点以下０表示を無しか有りか指定して下さい"}},
    // unit of the value: mm, m
    {.control = &TForm1::RadioGroup2,
     .text = u"寸法値の単位",
     .items = kUnitItems,
     .selected = 0,
     .settingsLine = 18,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.metres = f.RadioGroup2.ItemIndex == 1; },
     .check = {.order = 10, .message = u"寸法値の単位をmmかｍか指定して下さい"}},
    // full-width value text
    {.control = &TForm1::CheckBox3,
     .text = u"寸法値を全角化",
     .settingsLine = 21,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.value.fullWidth = f.CheckBox3.Checked; }},
    // a dimension entity instead of a line and a text
    {.control = &TForm1::CheckBox4,
     .text = u"寸法図形化",
     .settingsLine = 22,
     .read = [](const TForm1& f,
                DimensionSettings& s) { s.dimensionEntity = f.CheckBox4.Checked; }},
    // The memo's name for screen readers; the dialog gives it no visible place.
    {.control = &TForm1::MemoName, .text = u"注意事項"},
    {.control = &TForm1::Memo1, .items = kMemoLines},
    {.control = &TForm1::Label5, .text = u"計測点と寸法補助線の距離"},
    // gap between the measured point and the extension line
    {.control = &TForm1::Edit5,
     .text = u"2",
     .maxLength = 16,
     .imeOff = true,
     .settingsLine = 12,
     .number = [](DimensionSettings& s) -> double& { return s.extensionGap; },
     .name = &TForm1::Label5,
     .check = {.order = 11,
               .message = u"　を入力して下さい",
               .messageAfterName = true,
               .accepts = [](double v) { return v >= 0; }}},
    {.control = &TForm1::Label8, .text = u"図寸mm"},
    {.control = &TForm1::Label9, .text = u"寸法補助線のはみ出し距離"},
    // overshoot of the extension lines past the dimension line
    {.control = &TForm1::Edit6,
     .text = u"2",
     .maxLength = 16,
     .imeOff = true,
     .settingsLine = 13,
     .number = [](DimensionSettings& s) -> double& { return s.extensionOvershoot; },
     .name = &TForm1::Label9,
     .check = {.order = 12,
               .message = u"　を入力して下さい",
               .messageAfterName = true,
               .accepts = [](double v) { return v >= 0; }}},
    {.control = &TForm1::Label10, .text = u"図寸mm"},
    {.control = &TForm1::Label14, .text = u"逆矢印の寸法はみだし距離"},
    // extension of the dimension line beside a reverse arrow
    {.control = &TForm1::Edit9,
     .text = u"2",
     .maxLength = 16,
     .imeOff = true,
     .settingsLine = 16,
     .number = [](DimensionSettings& s) -> double& { return s.marks.reverseExtension; },
     .name = &TForm1::Label14,
     .check = {.order = 13,
               .message = u"　を入力して下さい",
               .messageAfterName = true,
               .accepts = [](double v) { return v >= 0; }}},
    {.control = &TForm1::Label22, .text = u"図寸mm"},
    // the status line
    {.control = &TForm1::LabelM},
    // "&" marks the accelerator
    {.control = &TForm1::Button1, .text = u"ＯＫ (&Y)"},
    {.control = &TForm1::Button2, .text = u"キャンセル (&N)"},
};

inline constexpr std::size_t kControlCount = std::size(kControls);

template <class Control>
constexpr bool RowIs(const ControlRow& row) {
  return std::holds_alternative<Control TForm1::*>(row.control);
}

// The control's name in messages, from its label's caption.
inline std::u16string NameOf(const TForm1& form, const ControlRow& row) {
  return std::u16string(row.namePrefix) + (form.*row.name).Caption;
}

// The rows with a check, in the order OK makes the checks.
inline constexpr std::size_t kOkCheckCount = static_cast<std::size_t>(
    std::count_if(std::begin(kControls), std::end(kControls),
                  [](const ControlRow& row) { return row.check.order != 0; }));
// The rows' places in kControls (kControlCount where no row has that check's number).
constexpr std::array<std::size_t, kOkCheckCount> RowsInCheckOrder() {
  std::array<std::size_t, kOkCheckCount> rows{};
  rows.fill(kControlCount);
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const int order = kControls[i].check.order;
    if (order > 0 && static_cast<std::size_t>(order) <= rows.size())
      rows[static_cast<std::size_t>(order) - 1] = i;
  }
  return rows;
}
inline constexpr std::array<std::size_t, kOkCheckCount> kRowsInCheckOrder = RowsInCheckOrder();

namespace form_controls_checks {

// Each control has one row.
constexpr bool EachControlOnce() {
  for (std::size_t i = 0; i < kControlCount; ++i)
    for (std::size_t j = i + 1; j < kControlCount; ++j)
      if (kControls[i].control == kControls[j].control) return false;
  return true;
}
static_assert(EachControlOnce());

// The checks are numbered from 1 without a gap or a number twice.
constexpr bool ChecksNumberedInTurn() {
  return std::ranges::none_of(kRowsInCheckOrder,
                              [](std::size_t row) { return row == kControlCount; });
}
static_assert(ChecksNumberedInTurn());

// Each field of a row belongs to the kind of control it describes.
constexpr bool RowsFitTheirControls() {
  for (const ControlRow& row : kControls) {
    const bool edit = RowIs<TEdit>(row);
    const bool choice = RowIs<TComboBox>(row) || RowIs<TRadioGroup>(row);
    if (!edit && (row.maxLength != 0 || row.imeOff || row.number)) return false;
    if (static_cast<bool>(row.number) != (row.name != nullptr)) return false;
    if (row.number && row.read) return false;
    if (row.check.order != 0 && !(edit ? static_cast<bool>(row.check.accepts) : choice))
      return false;
    if (row.check.order == 0 && (!row.check.message.empty() || row.check.accepts)) return false;
    if (row.check.messageAfterName && !row.name) return false;
    if (row.settingsLine != 0 && !(edit || choice || RowIs<TCheckBox>(row))) return false;
  }
  return true;
}
static_assert(RowsFitTheirControls());

}  // namespace form_controls_checks
