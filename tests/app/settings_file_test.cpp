/*
 * Checks how the settings in q731.dat reach the dialog's controls and window position, and what
 * OK, a refusal and Cancel leave in that file. A typical test builds the file's bytes, passes them
 * with an exchange text to Show, then looks at the controls or presses a button and reads the file
 * back. Show has to come before a test changes a control or the window position, because it
 * applies the file's values. Those changes in turn have to come before Button1Click, which saves
 * what the dialog holds at that moment. The lines are positional: 1 to 22 hold the window and
 * controls, 23 to 31 a record of the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Unit1.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

using apptest::CrLfFile;
using apptest::FormHarness;
using apptest::Utf8BomFile;

const std::string kExchange = CrLfFile({
    "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100",
    "hk 30",
    "hp2 -800 600",
    "hp3 -1500 2500",
    "0 0 3000 4000",
});

// Twenty-two lines that change every control from its default.
const std::vector<std::string> kAllChanged = {
    "120", "-30",                       // window position
    "4",   "9",   "7",      "2",  "0",  // start, end, text type, precision, rounding
    "2.5", "L=",  "(参考)", "-1", "3", "4", "5.5", "30", "6",  // Edit1 to Edit9
    "1",   "1",                                                // zero display, unit
    "1",   "1",   "1",      "1",                               // the four check boxes
};

// Pins the decimal and thousands separators, so that numbers such as 2.5 do not depend on the
// locale of the machine running the tests. TearDown runs even after a failed ASSERT, so the
// override does not reach later tests.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetLocaleSeparators({u'.', u','}); }
  void TearDown() override { platform::ResetLocaleSeparators(); }
};

TEST_F(SettingsFileTest, EveryLineRestoresItsControl) {
  FormHarness h;
  const std::string file = Utf8BomFile(kAllChanged);
  h.Show(kExchange, &file);
  const TForm1& f = h.form;
  // Fatal on purpose: moves[0] below would be out of bounds if the window had not been moved.
  ASSERT_EQ(h.screen.moves.size(), 1u);
  EXPECT_EQ(h.screen.moves[0].left, 120);
  EXPECT_EQ(h.screen.moves[0].top, -30);  // applied as it is, off screen or not
  EXPECT_EQ(f.ComboBox1.ItemIndex, 4);
  EXPECT_EQ(f.ComboBox2.ItemIndex, 9);
  EXPECT_EQ(f.ComboBox3.ItemIndex, 7);
  EXPECT_EQ(f.ComboBox4.ItemIndex, 2);
  EXPECT_EQ(f.ComboBox5.ItemIndex, 0);
  const std::u16string texts[] = {f.Edit1.Text, f.Edit2.Text, f.Edit3.Text,
                                  f.Edit4.Text, f.Edit5.Text, f.Edit6.Text,
                                  f.Edit7.Text, f.Edit8.Text, f.Edit9.Text};
  const std::u16string expectedTexts[] = {u"2.5", u"L=",  u"(参考)", u"-1", u"3",
                                          u"4",   u"5.5", u"30",     u"6"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(texts[i], expectedTexts[i]) << "Edit" << i + 1;
  EXPECT_EQ(f.RadioGroup1.ItemIndex, 1);
  EXPECT_EQ(f.RadioGroup2.ItemIndex, 1);
  EXPECT_TRUE(f.CheckBox1.Checked && f.CheckBox2.Checked && f.CheckBox3.Checked &&
              f.CheckBox4.Checked);
}

// Lines the file lacks leave their controls at the defaults: no text type, precision entry 3 and a
// scale of 1.
TEST_F(SettingsFileTest, ShortFileAppliesWhatItHas) {
  FormHarness h;
  const std::string file = Utf8BomFile({"300", "200"});
  h.Show(kExchange, &file);
  EXPECT_EQ(h.screen.moves.at(0).left, 300);
  EXPECT_EQ(h.screen.moves.at(0).top, 200);
  EXPECT_EQ(h.form.ComboBox3.ItemIndex, -1);
  EXPECT_EQ(h.form.ComboBox4.ItemIndex, 3);
  EXPECT_EQ(h.form.Edit1.Text, u"1");
}

// One line changed in an otherwise full file; the line number is 1-based.
struct LineCase {
  int line;
  const char* value;
  // Called right after Show, so it sees the controls as loading left them, before OK validates
  // anything.
  std::function<void(const TForm1&)> check;
};

// A bad index is not treated alike everywhere. The text type list has entries 0 to 10, so 11
// selects nothing (-1), while a start mark of -1 becomes 0 and the two-button radio groups clamp,
// 5 to 1 and -3 to 0. Text that is no number counts as 0, and edit texts are taken as they stand,
// blanks included.
TEST_F(SettingsFileTest, LinesAreReadByTheirRules) {
  // clang-format off
  const LineCase cases[] = {
      {5, "11", [](const TForm1& f) { EXPECT_EQ(f.ComboBox3.ItemIndex, -1); }},  // past the end
      {5, "10", [](const TForm1& f) { EXPECT_EQ(f.ComboBox3.ItemIndex, 10); }},
      {3, "-1", [](const TForm1& f) { EXPECT_EQ(f.ComboBox1.ItemIndex, 0); }},
      {6, "abc", [](const TForm1& f) { EXPECT_EQ(f.ComboBox4.ItemIndex, 0); }},
      {17, "5", [](const TForm1& f) { EXPECT_EQ(f.RadioGroup1.ItemIndex, 1); }},
      {18, "-3", [](const TForm1& f) { EXPECT_EQ(f.RadioGroup2.ItemIndex, 0); }},
      {19, "2", [](const TForm1& f) { EXPECT_TRUE(f.CheckBox1.Checked); }},
      {19, "0", [](const TForm1& f) { EXPECT_FALSE(f.CheckBox1.Checked); }},
      {22, "abc", [](const TForm1& f) { EXPECT_FALSE(f.CheckBox4.Checked); }},
      {9, "  L = ", [](const TForm1& f) { EXPECT_EQ(f.Edit2.Text, u"  L = "); }},
      {9, "", [](const TForm1& f) { EXPECT_EQ(f.Edit2.Text, u""); }},
      {14, "-7", [](const TForm1& f) { EXPECT_EQ(f.Edit7.Text, u"-7"); }},  // not checked here
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " = '" + c.value + "'");
    std::vector<std::string> lines = kAllChanged;
    lines[c.line - 1] = c.value;
    FormHarness h;
    const std::string file = Utf8BomFile(lines);
    h.Show(kExchange, &file);
    c.check(h.form);
  }
}

// "12a" gives neither its leading 12 nor the default of 50, and the bad first line does not stop
// the second from being read.
TEST_F(SettingsFileTest, MalformedPositionGivesZeroNotTheDefault) {
  FormHarness h;
  const std::string file = Utf8BomFile({"12a", "40"});
  h.Show(kExchange, &file);
  EXPECT_EQ(h.screen.moves.at(0).left, 0);
  EXPECT_EQ(h.screen.moves.at(0).top, 40);
}

TEST_F(SettingsFileTest, FilesWithoutUtf8MarkAreRead) {
  std::vector<std::string> lines = kAllChanged;
  lines[8] = "寸法";
  std::string ansi;
  for (const std::string& line : lines) {
    ansi += platform::Utf16ToAnsi(platform::Utf8ToUtf16(line)) + "\r\n";
  }
  std::u16string text;
  for (const std::string& line : lines) text += platform::Utf8ToUtf16(line) + u"\n";
  // The byte order mark FF FE, then each unit low byte first: 寸 (U+5BF8) is written as F8 5B. This
  // variant ends its lines with a bare line feed, the ANSI one with CR LF.
  std::string utf16le = "\xFF\xFE";
  for (const char16_t unit : text) {
    utf16le += static_cast<char>(unit & 0xFF);
    utf16le += static_cast<char>(unit >> 8);
  }
  for (const std::string* file : {&ansi, &utf16le}) {
    FormHarness h;
    h.Show(kExchange, file);
    EXPECT_EQ(h.form.Edit2.Text, u"寸法");
    EXPECT_EQ(h.form.Edit3.Text, u"(参考)");
    EXPECT_EQ(h.form.ComboBox3.ItemIndex, 7);
  }
}

TEST_F(SettingsFileTest, OkWritesAll31LinesInUtf8WithMark) {
  FormHarness h;
  const std::string file = Utf8BomFile(kAllChanged);
  h.Show(kExchange, &file);
  h.form.Edit2.Text = u"";         // an empty prefix is an empty line
  h.screen.position = {640, 480};  // the user moved the window
  h.form.Button1Click();
  std::vector<std::string> expected = kAllChanged;
  expected[0] = "640";
  expected[1] = "480";
  expected[8] = "";
  const std::vector<std::string> record = {"0",    "100",  "30",   "0",  "0",
                                           "3000", "4000", "-800", "600"};
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(h.folder.Read("q731.dat"), Utf8BomFile(expected));
}

// The parallel-dimension tool shares the file: whatever it keeps after line 31 survives a
// run of this tool exactly, blanks and empty lines included; lines 23 to 31 are this run's.
TEST_F(SettingsFileTest, LinesAfterTheThirtyFirstAreKeptAsRead) {
  FormHarness h;
  std::vector<std::string> lines = kAllChanged;
  lines.resize(31, "9");
  const std::vector<std::string> later = {"  other tool 1.5 ", "", "寸法", "-0"};
  lines.insert(lines.end(), later.begin(), later.end());
  const std::string file = Utf8BomFile(lines);
  h.Show(kExchange, &file);
  // OK saves the screen's current position, so it is set to the file's own values and the expected
  // text can start from kAllChanged unchanged.
  h.screen.position = {120, -30};
  h.form.Button1Click();
  std::vector<std::string> expected = kAllChanged;
  const std::vector<std::string> record = {"0",    "100",  "30",   "0",  "0",
                                           "3000", "4000", "-800", "600"};
  expected.insert(expected.end(), record.begin(), record.end());
  expected.insert(expected.end(), later.begin(), later.end());
  EXPECT_EQ(h.folder.Read("q731.dat"), Utf8BomFile(expected));
}

TEST_F(SettingsFileTest, RefusalStillSavesTheSettingsWithTheNewPosition) {
  FormHarness h;
  const std::string file = Utf8BomFile({"10", "20"});
  // A measured line of zero length; no line at all would record zeros the same way.
  h.Show(CrLfFile({"hp2 7 8", "5 6 5 6"}), &file);
  // Shown without a text type, the dialog would stop at validation and never reach the refusal or
  // the save.
  h.form.ComboBox3.ItemIndex = 0;
  h.screen.position = {11, 22};
  h.form.Button1Click();
  ASSERT_EQ(h.screen.confirmations.size(), 1u);
  const std::string saved = h.folder.Read("q731.dat");
  // Position 11, 22 replaces the loaded 10, 20; the three zeros after it are the start mark, the
  // end mark and the text type chosen above.
  EXPECT_EQ(saved.rfind("\xEF\xBB\xBF"
                        "11\r\n22\r\n0\r\n0\r\n0\r\n",
                        0),
            0u)
      << saved;
  const std::string tail = "1\r\n0\r\n5\r\n6\r\n5\r\n6\r\n7\r\n8\r\n";
  EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail);
}

TEST_F(SettingsFileTest, WithoutMeasuredLineTheRecordHoldsZeros) {
  FormHarness h;
  h.Show(CrLfFile({"hp2 7 8"}));
  h.form.ComboBox3.ItemIndex = 0;
  h.form.Button1Click();
  const std::string saved = h.folder.Read("q731.dat");
  // The leading line break makes the first 0 a whole line, so a value such as 10 could not match
  // by its last digit.
  const std::string tail = "\r\n0\r\n0\r\n0\r\n0\r\n7\r\n8\r\n";
  // Must be fatal: with a shorter file the unsigned subtraction below would wrap round and substr
  // would throw.
  ASSERT_GE(saved.size(), tail.size());
  EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail);
  int lines = 0;
  for (const char c : saved) lines += c == '\n';
  EXPECT_EQ(lines, 31);
}

TEST_F(SettingsFileTest, CancelLeavesTheFileByteForByte) {
  FormHarness h;
  // A save writes CR LF line ends and at least 31 lines, so any rewrite on Cancel would change
  // these bytes.
  const std::string file =
      "\xEF\xBB\xBF"
      "1\n2\r3";  // odd line ends, no final break
  h.Show(kExchange, &file);
  h.form.Button2Click();
  EXPECT_EQ(h.folder.Read("q731.dat"), file);
}

TEST_F(SettingsFileTest, UnwritableSettingsFileIsNotReported) {
  FormHarness h;
  std::filesystem::create_directory(h.folder.Path("q731.dat"));  // a folder in its place
  h.Show(kExchange);
  h.form.ComboBox3.ItemIndex = 3;
  h.form.Button1Click();
  EXPECT_TRUE(h.screen.messages.empty());
  EXPECT_TRUE(h.screen.confirmations.empty());
  EXPECT_TRUE(std::filesystem::is_directory(h.folder.Path("q731.dat")));
  EXPECT_EQ(h.form.JG, nullptr);
}

}  // namespace
