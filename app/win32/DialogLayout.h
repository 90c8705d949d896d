// Where the settings dialog puts each of TForm1's controls: one row for each row of the
// controls' table (app/FormControls.h), in the same order, in pixels at 96 dpi; the window
// scales it to the dpi of the monitor it is on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "app/FormControls.h"
#include "app/Unit1.h"

namespace q820win {

inline constexpr int kClientWidth = 494;
inline constexpr int kClientHeight = 406;

// Colours as 0x00BBGGRR, the layout of a Win32 COLORREF.
inline constexpr uint32_t kFormColour = 0x00C0DCC0;  // red 192, green 220, blue 192
inline constexpr uint32_t kMemoColour = 0x00F4EBBB;  // red 187, green 235, blue 244
// The text on those two: dark whatever the system's colour scheme, since they are pale.
inline constexpr uint32_t kFormTextColour = 0x00000000;

struct Rect {
  int left, top, width, height;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The dpi the table is drawn at.
inline constexpr int kLayoutDpi = 96;

// A layout length at `dpi`: rounded to the nearest pixel, halves away from zero (as MulDiv).
constexpr int ScaleToDpi(int value, int dpi) {
  const long long scaled = 2LL * value * dpi;
  const long long denominator = 2LL * kLayoutDpi;
  return static_cast<int>(scaled >= 0 ? (scaled + kLayoutDpi) / denominator
                                      : -((-scaled + kLayoutDpi) / denominator));
}

// A layout rectangle at `dpi`. The edges are scaled, not the sizes, so that rectangles that
// touch at 96 dpi still touch (Panel2 starts where Panel1 ends at every scale).
constexpr Rect ScaleToDpi(Rect rect, int dpi) {
  const int left = ScaleToDpi(rect.left, dpi);
  const int top = ScaleToDpi(rect.top, dpi);
  return {left, top, ScaleToDpi(rect.left + rect.width, dpi) - left,
          ScaleToDpi(rect.top + rect.height, dpi) - top};
}
static_assert(ScaleToDpi(Rect{48, 4, 81, 24}, 96) == Rect{48, 4, 81, 24});
static_assert(ScaleToDpi(Rect{48, 4, 81, 24}, 144) == Rect{72, 6, 122, 36});  // 193.5 -> 194
static_assert(ScaleToDpi(Rect{0, 365, 494, 41}, 120) == Rect{0, 456, 618, 52});

// The two panels share the form's colour; each is drawn with a one-pixel raised bevel, which
// is why LabelM, docked at Panel1's bottom, starts at x = 1 and is 492 wide.
enum class Panel { Panel1, Panel2 };
inline constexpr Rect kPanel1{0, 0, kClientWidth, 365};
inline constexpr Rect kPanel2{0, 365, kClientWidth, 41};  // docked at the bottom

enum class FontKind {
  Form,       // Tahoma, 13 px
  SmallMono,  // "ＭＳ ゴシック", 11 px (Label15 only)
};

// How a label row is shown: fitted to its caption; the status line, centred in its full width
// and repainted at once while a run goes on; or a name for screen readers only, of no size.
enum class LabelKind { Caption, Status, NameOnly };

struct LayoutRow {
  ControlId field;  // the control of the same row in kControls
  Panel panel;
  Rect place;  // relative to the panel
  FontKind font = FontKind::Form;
  LabelKind label = LabelKind::Caption;  // label rows only
};

// Rows are created in this order, the controls' table's, which makes it the tab order of the
// input controls (ComboBox1 first, Button2 last) and the z-order. Screen readers name a text field
// or a drop-down list after the nearest label before it in z-order, so a control's caption comes
// just before it and its unit or note just after it. The memo has no caption on screen: its
// name is a label of no size just before it.
inline constexpr std::array<LayoutRow, kControlCount> kLayout{{
    {&TForm1::Label6, Panel::Panel1, {8, 8, 30, 16}},
    {&TForm1::ComboBox1, Panel::Panel1, {48, 4, 81, 24}},
    {&TForm1::Label7, Panel::Panel1, {8, 32, 30, 16}},
    {&TForm1::ComboBox2, Panel::Panel1, {48, 28, 81, 24}},
    {&TForm1::Label2, Panel::Panel1, {136, 8, 102, 16}},
    {&TForm1::ComboBox3, Panel::Panel1, {136, 28, 169, 24}},
    {&TForm1::Label1, Panel::Panel1, {8, 116, 60, 16}},
    {&TForm1::Edit1, Panel::Panel1, {72, 112, 57, 24}},
    {&TForm1::Label20, Panel::Panel1, {135, 116, 154, 16}},
    {&TForm1::Label11, Panel::Panel1, {136, 60, 60, 16}},
    {&TForm1::Edit2, Panel::Panel1, {200, 56, 105, 24}},
    {&TForm1::Label12, Panel::Panel1, {136, 84, 60, 16}},
    {&TForm1::Edit3, Panel::Panel1, {200, 80, 105, 24}},
    {&TForm1::Label3, Panel::Panel1, {8, 256, 150, 16}},
    {&TForm1::Edit4, Panel::Panel1, {200, 252, 57, 24}},
    {&TForm1::Label4, Panel::Panel1, {264, 256, 52, 16}},
    {&TForm1::Label13, Panel::Panel1, {8, 140, 87, 16}},
    {&TForm1::ComboBox4, Panel::Panel1, {200, 136, 105, 24}},
    {&TForm1::Label15, Panel::Panel1, {8, 52, 60, 11}, FontKind::SmallMono},
    {&TForm1::Label17, Panel::Panel1, {8, 69, 25, 16}},
    {&TForm1::Edit7, Panel::Panel1, {48, 64, 33, 24}},
    {&TForm1::Label18, Panel::Panel1, {84, 69, 52, 16}},
    {&TForm1::Label16, Panel::Panel1, {8, 92, 30, 16}},
    {&TForm1::Edit8, Panel::Panel1, {48, 88, 33, 24}},
    {&TForm1::Label19, Panel::Panel1, {84, 90, 6, 16}},
    {&TForm1::CheckBox1, Panel::Panel1, {8, 232, 145, 17}},
    {&TForm1::CheckBox2, Panel::Panel1, {152, 232, 105, 17}},
    {&TForm1::Label21, Panel::Panel1, {8, 164, 84, 16}},
    {&TForm1::ComboBox5, Panel::Panel1, {200, 160, 105, 24}},
    {&TForm1::RadioGroup1, Panel::Panel1, {8, 184, 145, 41}},
    {&TForm1::RadioGroup2, Panel::Panel1, {160, 184, 145, 41}},
    {&TForm1::CheckBox3, Panel::Panel1, {256, 232, 129, 17}},
    {&TForm1::CheckBox4, Panel::Panel1, {384, 232, 105, 17}},
    {&TForm1::MemoName, Panel::Panel1, {312, 0, 0, 0}, FontKind::Form, LabelKind::NameOnly},
    {&TForm1::Memo1, Panel::Panel1, {312, 0, 177, 225}},
    {&TForm1::Label5, Panel::Panel1, {8, 280, 171, 16}},
    {&TForm1::Edit5, Panel::Panel1, {200, 276, 57, 24}},
    {&TForm1::Label8, Panel::Panel1, {264, 280, 52, 16}},
    {&TForm1::Label9, Panel::Panel1, {8, 304, 169, 16}},
    {&TForm1::Edit6, Panel::Panel1, {200, 300, 57, 24}},
    {&TForm1::Label10, Panel::Panel1, {264, 304, 52, 16}},
    {&TForm1::Label14, Panel::Panel1, {8, 328, 166, 16}},
    {&TForm1::Edit9, Panel::Panel1, {200, 324, 57, 24}},
    {&TForm1::Label22, Panel::Panel1, {264, 328, 52, 16}},
    {&TForm1::LabelM, Panel::Panel1, {1, 348, 492, 16}, FontKind::Form, LabelKind::Status},
    {&TForm1::Button1, Panel::Panel2, {4, 4, 85, 35}},
    {&TForm1::Button2, Panel::Panel2, {100, 4, 130, 35}},
}};

// Each control has its place, and in the order of its row: a control missing, doubled or out
// of turn stops the build.
constexpr bool PlacesFollowTheControls() {
  for (std::size_t row = 0; row < kControlCount; ++row)
    if (kLayout[row].field != kControls[row].control) return false;
  return true;
}
static_assert(PlacesFollowTheControls());

constexpr Rect PanelRect(Panel panel) { return panel == Panel::Panel1 ? kPanel1 : kPanel2; }

// A row's place in the window's client area, at 96 dpi.
constexpr Rect ClientPlace(const LayoutRow& row) {
  const Rect panel = PanelRect(row.panel);
  return {panel.left + row.place.left, panel.top + row.place.top, row.place.width,
          row.place.height};
}

// Child window numbers: IDOK (1) and IDCANCEL (2) are the two buttons; every other row gets
// a block of ten from 100 on, so that a radio group's choices follow their group box.
inline constexpr int kFirstChildId = 100;
constexpr int ChildId(std::size_t row) { return kFirstChildId + 10 * static_cast<int>(row); }

constexpr bool EveryRowInsideItsPanel() {
  for (const LayoutRow& row : kLayout) {
    const Rect panel = PanelRect(row.panel);
    if (row.place.left < 0 || row.place.top < 0 || row.place.left + row.place.width > panel.width ||
        row.place.top + row.place.height > panel.height)
      return false;
  }
  return true;
}
static_assert(EveryRowInsideItsPanel());

}  // namespace q820win
