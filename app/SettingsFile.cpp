// The settings file "q731.dat" beside the program: the window position and the dialog's
// settings, one value per line, identified by position alone; these are read back. The lines
// after them record the last run and are only written. The file is shared with the parallel
// dimension tool, so it is read as whatever wrote it last, and any lines after the run record
// are kept as they were read.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/FormControls.h"
#include "app/Unit1.h"
#include "common/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace {

// Rule for lists: a negative index selects item 0; an index past the last item leaves the
// list without a selection, so the validation asks for one.
void ApplyLine(TComboBox* list, std::u16string_view line) {
  int32_t v = StrToIntZ(line);
  if (v < 0) v = 0;
  list->ItemIndex = v < static_cast<int32_t>(list->Items.size()) ? v : -1;
}

// Rule for radio groups: negative selects the first choice, past the end the last one.
void ApplyLine(TRadioGroup* group, std::u16string_view line) {
  int32_t v = StrToIntZ(line);
  if (v < 0) v = 0;
  const int32_t last = static_cast<int32_t>(group->Items.size()) - 1;
  group->ItemIndex = v > last ? last : v;
}

void ApplyLine(int32_t* number, std::u16string_view line) { *number = StrToIntZ(line); }
void ApplyLine(TEdit* edit, std::u16string_view line) { edit->Text = line; }
void ApplyLine(TCheckBox* box, std::u16string_view line) { box->Checked = StrToIntZ(line) != 0; }

std::u16string LineOf(const int32_t* number) { return IntToText(*number); }
std::u16string LineOf(const TComboBox* list) { return IntToText(list->ItemIndex); }
std::u16string LineOf(const TRadioGroup* group) { return IntToText(group->ItemIndex); }
std::u16string LineOf(const TEdit* edit) { return edit->Text; }
std::u16string LineOf(const TCheckBox* box) { return BoolToStr01(box->Checked); }

// The run record: the values of the last run as they came from the exchange file, the
// measured line and indicated point 2 unscaled. Without a measured line its four lines hold 0.
auto RunRecordLines(const TJGdata& jg) {
  const auto lineEnd = [&](double TJwwEntLine::*coordinate) -> std::u16string {
    return jg.EntLineN > 0 ? FloatToText(jg.EntLine[0].*coordinate) : u"0";
  };
  return std::array{IntToText(jg.CurLGrp),       FloatToText(jg.GroupScale(jg.CurLGrp)),
                    FloatToText(jg.Jikukaku),    lineEnd(&TJwwEntLine::x1),
                    lineEnd(&TJwwEntLine::y1),   lineEnd(&TJwwEntLine::x2),
                    lineEnd(&TJwwEntLine::y2),   FloatToText(jg.IPoints[2].x),
                    FloatToText(jg.IPoints[2].y)};
}

// The window position's lines come first; each control with a settings line follows at it.
constexpr std::size_t kWindowPositionLines = 2;
constexpr std::size_t kSettingLines =
    kWindowPositionLines + static_cast<std::size_t>(std::count_if(
                               std::begin(kControls), std::end(kControls),
                               [](const ControlRow& row) { return row.settingsLine != 0; }));
constexpr std::size_t kKnownLines =
    kSettingLines + std::tuple_size_v<decltype(RunRecordLines(std::declval<const TJGdata&>()))>;

// The controls' lines follow the window position without a gap or a line twice.
constexpr bool ControlLinesInTurn() {
  std::array<int, kSettingLines> rowsAtLine{};
  for (const ControlRow& row : kControls) {
    if (row.settingsLine == 0) continue;
    const auto line = static_cast<std::size_t>(row.settingsLine);
    if (line <= kWindowPositionLines || line > kSettingLines) return false;
    ++rowsAtLine[line - 1];
  }
  return std::count(rowsAtLine.begin() + kWindowPositionLines, rowsAtLine.end(), 1) ==
         static_cast<std::ptrdiff_t>(kSettingLines - kWindowPositionLines);
}
static_assert(ControlLinesInTurn());

}  // namespace

// The settings lines in file order: the window position, then the controls at their lines.
struct SettingsFileLayout {
  using Slot = std::variant<int32_t*, TComboBox*, TEdit*, TRadioGroup*, TCheckBox*>;

  static std::array<Slot, kSettingLines> Slots(TForm1& f) {
    std::array<Slot, kSettingLines> slots{&f.Fmx, &f.Fmy};
    for (const ControlRow& row : kControls) {
      if (row.settingsLine == 0) continue;
      std::visit(
          [&](auto member) {
            if constexpr (std::is_constructible_v<Slot, decltype(&(f.*member))>)
              slots[static_cast<std::size_t>(row.settingsLine) - 1] = &(f.*member);
          },
          row.control);
    }
    return slots;
  }
};

bool TForm1::OpenDatFile() {
  Fmx = 50;
  Fmy = 50;
  DatFileLaterLines.clear();
  // Only an absent file means the defaults: one that exists as anything else and cannot be
  // read (no rights, held, a FIFO, a folder) is not taken as empty.
  if (platform::KindOfPath(DatFile) == platform::PathKind::Missing) return true;
  std::vector<std::u16string> lines;
  platform::TextEncoding encoding;
  if (!platform::LoadTextLines(DatFile, lines, encoding)) return false;
  // A short file applies what it has; every later control keeps its default.
  const auto slots = SettingsFileLayout::Slots(*this);
  for (std::size_t i = 0; i < slots.size() && i < lines.size(); ++i) {
    std::visit([&](auto* target) { ApplyLine(target, lines[i]); }, slots[i]);
  }
  if (lines.size() > kKnownLines)
    DatFileLaterLines.assign(lines.begin() + kKnownLines, lines.end());
  return true;
}

void TForm1::SaveDatFile() {
  std::vector<std::u16string> lines;
  for (const auto& slot : SettingsFileLayout::Slots(*this)) {
    lines.push_back(std::visit([](const auto* source) { return LineOf(source); }, slot));
  }
  for (std::u16string& line : RunRecordLines(*JG)) lines.push_back(std::move(line));
  lines.insert(lines.end(), DatFileLaterLines.begin(), DatFileLaterLines.end());

  // A failed save keeps a complete earlier file (only a half-written one is removed, and the
  // next start then falls back to the defaults); FormClose reports it. A file marked
  // read-only is such a failure: replacing it would need only the folder's permission and
  // would drop the mark along with the user's settings.
  if (platform::IsReadOnlyFile(DatFile) ||
      !platform::SaveTextLines(DatFile, lines, platform::TextEncoding::Utf8))
    UnsavedFiles.push_back(DatFile);
}
