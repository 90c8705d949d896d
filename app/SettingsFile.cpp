// The settings file "q731.dat" beside the program: the dialog's settings and the window
// position, one value per line, identified by position alone. Lines 1 to 22 are read back;
// lines 23 to 31 record the last run and are only written. The file is shared with the
// parallel dimension tool, so it is read as whatever wrote it last, and any lines after the
// 31st are kept as they were read.
#include <array>
#include <utility>
#include <variant>
#include <vector>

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

// Lines 23 to 31: the values of the last run as they came from the exchange file, the
// measured line and indicated point 2 unscaled. Without a measured line its four lines
// hold 0.
std::vector<std::u16string> RunRecordLines(const TJGdata& jg) {
  std::vector<std::u16string> lines = {
      IntToText(jg.CurLGrp), FloatToText(jg.GroupScale(jg.CurLGrp)), FloatToText(jg.Jikukaku)};
  if (jg.EntLineN > 0) {
    const TJwwEntLine& line = jg.EntLine[0];
    for (const double v : {line.x1, line.y1, line.x2, line.y2}) lines.push_back(FloatToText(v));
  } else {
    lines.insert(lines.end(), 4, u"0");
  }
  lines.push_back(FloatToText(jg.IPoints[2].x));
  lines.push_back(FloatToText(jg.IPoints[2].y));
  return lines;
}

}  // namespace

// Lines 1 to 22 in file order. The text fields follow their names (Edit1 to Edit9), not
// the dialog's tab order.
struct SettingsFileLayout {
  using Slot = std::variant<int32_t*, TComboBox*, TEdit*, TRadioGroup*, TCheckBox*>;

  static std::array<Slot, 22> Slots(TForm1& f) {
    return {&f.Fmx,       &f.Fmy,       &f.ComboBox1, &f.ComboBox2, &f.ComboBox3,   &f.ComboBox4,
            &f.ComboBox5, &f.Edit1,     &f.Edit2,     &f.Edit3,     &f.Edit4,       &f.Edit5,
            &f.Edit6,     &f.Edit7,     &f.Edit8,     &f.Edit9,     &f.RadioGroup1, &f.RadioGroup2,
            &f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4};
  }
};

// Lines 1 to 31: the 22 settings and the 9 lines of the run record.
constexpr std::size_t kKnownLines = 31;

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
