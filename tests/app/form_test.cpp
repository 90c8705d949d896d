#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "AppTestSupport.h"
#include "app/Unit1.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

namespace {

using apptest::CrLfFile;
using apptest::FormHarness;
using apptest::Utf8;

// A host exchange file with the worked example: scale 100, line (0,0)-(3000,4000).
const std::string kExchange = CrLfFile({
    "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100",
    "hp2 -800 600",
    "hp3 -1500 2500",
    "0 0 3000 4000",
});

TEST(FormConstructionTest, TextFieldsCarryDefaultsLimitsAndInputMethod) {
  FormHarness h;
  const TForm1& f = h.form;
  const struct {
    const TEdit& edit;
    const char* name;
    const char16_t* text;
    int32_t maxLength;
    bool imeOff;
  } fields[] = {
      {f.Edit1, "Edit1", u"1", 16, true}, {f.Edit2, "Edit2", u"", 32, false},
      {f.Edit3, "Edit3", u"", 32, false}, {f.Edit4, "Edit4", u"0.5", 16, true},
      {f.Edit7, "Edit7", u"3", 8, true},  {f.Edit8, "Edit8", u"15", 8, true},
      {f.Edit5, "Edit5", u"2", 16, true}, {f.Edit6, "Edit6", u"2", 16, true},
      {f.Edit9, "Edit9", u"2", 16, true},
  };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(field.edit.Text, field.text);
    EXPECT_EQ(field.edit.MaxLength, field.maxLength);
    EXPECT_EQ(field.edit.ImeOff, field.imeOff);
  }
}

// A limit of 4 units and 𠮷 (a surrogate pair, U+20BB7) at each place around it: a pair the
// cut split loses its half, a whole pair stays, and a text below the limit is left alone.
TEST(FieldLimitTest, ACutNeverLeavesHalfAPair) {
  const std::u16string pair = u"\U00020BB7";
  const char16_t high = pair[0], low = pair[1];
  const struct {
    std::u16string text;
    std::u16string kept;
  } cases[] = {
      {u"ab" + pair, u"ab" + pair},                      // the pair ends at the limit
      {u"abc" + std::u16string(1, high), u"abc"},        // cut after its first half
      {u"abcd", u"abcd"},                                // the pair fell behind the limit
      {u"a" + std::u16string(1, high) + u"bc", u"abc"},  // cut inside, pasted before text
      {std::u16string(1, low) + u"abc", u"abc"},         // a second half with no first
      {pair + pair, pair + pair},
      {u"ab" + std::u16string(1, high), u"ab" + std::u16string(1, high)},  // below the limit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextCutAtLimit(c.text, 4), c.kept) << Utf8(c.text);
  }
  // The caret after a pasted half stays after the text that was pasted.
  std::size_t caret = 2;
  EXPECT_EQ(TextCutAtLimit(u"a" + std::u16string(1, high) + u"bc", 4, &caret), u"abc");
  EXPECT_EQ(caret, 1u);
  caret = 4;
  EXPECT_EQ(TextCutAtLimit(u"abc" + std::u16string(1, high), 4, &caret), u"abc");
  EXPECT_EQ(caret, 3u);
}

TEST(FormConstructionTest, ListsChecksAndButtons) {
  FormHarness h;
  const TForm1& f = h.form;
  const std::vector<std::u16string> marks = {u"線矢印", u"△", u"□",  u"Ｏ", u"○",  u"■",
                                             u"▲",      u"●", u"～", u"＞", u"／", u"△"};
  EXPECT_EQ(f.ComboBox1.Items, marks);
  EXPECT_EQ(f.ComboBox2.Items, marks);
  EXPECT_EQ(f.ComboBox1.ItemIndex, 0);
  EXPECT_EQ(f.ComboBox2.ItemIndex, 0);
  EXPECT_EQ(marks[3], u"\uFF2F");  // full-width capital O, not the circle of item 4
  EXPECT_EQ(marks[4], u"\u25CB");
  EXPECT_TRUE(f.ComboBox3.Items.empty());
  EXPECT_EQ(f.ComboBox3.ItemIndex, -1);
  EXPECT_EQ(f.ComboBox4.Items,
            (std::vector<std::u16string>{u"1", u"0.1", u"0.01", u"0.001", u"0.0001", u"0.00001",
                                         u"0.000001", u"0.0000001", u"0.00000001"}));
  EXPECT_EQ(f.ComboBox4.ItemIndex, 3);
  EXPECT_EQ(f.ComboBox5.Items,
            (std::vector<std::u16string>{u"切り捨て", u"切り上げ", u"四捨五入"}));
  EXPECT_EQ(f.ComboBox5.ItemIndex, 2);

  EXPECT_EQ(f.RadioGroup1.Caption, u"小数点以下の０表示");
  EXPECT_EQ(f.RadioGroup1.Items, (std::vector<std::u16string>{u"無", u"有"}));
  EXPECT_EQ(f.RadioGroup1.ItemIndex, 0);
  EXPECT_EQ(f.RadioGroup2.Caption, u"寸法値の単位");
  EXPECT_EQ(f.RadioGroup2.Items, (std::vector<std::u16string>{u"mm", u"ｍ"}));
  EXPECT_EQ(f.RadioGroup2.ItemIndex, 0);
  EXPECT_EQ(f.RadioGroup1.Columns, 2);
  EXPECT_EQ(f.RadioGroup2.Columns, 2);

  const struct {
    const TCheckBox& box;
    const char16_t* caption;
  } boxes[] = {{f.CheckBox1, u"３桁毎カンマ付加"},
               {f.CheckBox2, u"単位の付加"},
               {f.CheckBox3, u"寸法値を全角化"},
               {f.CheckBox4, u"寸法図形化"}};
  for (const auto& b : boxes) {
    EXPECT_EQ(b.box.Caption, b.caption);
    EXPECT_FALSE(b.box.Checked);
  }
  EXPECT_EQ(f.Button1.Caption, u"ＯＫ (&Y)");
  EXPECT_EQ(f.Button2.Caption, u"キャンセル (&N)");
}

TEST(FormConstructionTest, LabelsAndNotes) {
  FormHarness h;
  const TForm1& f = h.form;
  const struct {
    const TLabel& label;
    const char16_t* caption;
  } labels[] = {
      {f.Label1, u"端点倍率"},
      {f.Label2, u"寸法値の文字種"},
      {f.Label3, u"寸法値と水平線との距離"},
      {f.Label4, u"図寸mm"},
      {f.Label5, u"計測点と寸法補助線の距離"},
      {f.Label6, u"始点"},
      {f.Label7, u"終点"},
      {f.Label8, u"図寸mm"},
      {f.Label9, u"寸法補助線のはみ出し距離"},
      {f.Label10, u"図寸mm"},
      {f.Label11, u"接頭文字"},
      {f.Label12, u"接尾文字"},
      {f.Label13, u"寸法値の精度"},
      {f.Label14, u"逆矢印の寸法はみだし距離"},
      {f.Label15, u"（線矢印）"},
      {f.Label16, u"角度"},
      {f.Label17, u"長さ"},
      {f.Label18, u"図寸mm"},
      {f.Label19, u"°"},
      {f.Label20, u"（点マーカ\u3000線矢印を除く）"},
      {f.Label21, u"寸法値の丸め"},
      {f.Label22, u"図寸mm"},
      {f.MemoName, u"注意事項"},
  };
  for (const auto& l : labels) EXPECT_EQ(Utf8(l.label.Caption), Utf8(l.caption));

  ASSERT_EQ(f.Memo1.Lines.size(), 30u);
  EXPECT_EQ(f.Memo1.Lines[0], u"◇線長寸法線の設定は");
  for (const int blank : {3, 11, 20}) EXPECT_EQ(f.Memo1.Lines[blank], u"\u3000");
  EXPECT_EQ(f.Memo1.Lines[17], u"\u3000寸法値と水平線との距離");
  EXPECT_EQ(f.Memo1.Lines[26], u"\u3000Jw_cadのインストール・");
  EXPECT_EQ(f.Memo1.Lines[29], u"\u3000場合があります。");
  EXPECT_EQ(std::u16string(kAppTitle), u"q820\uFF0D寸法値が離れた線長寸法線を作図");
}

TEST(FormShowTest, WithoutFilesTheDialogHasItsDefaultsAndNoTextType) {
  FormHarness h;
  h.form.FormShow();
  ASSERT_EQ(h.form.ComboBox3.Items.size(), 11u);
  EXPECT_EQ(h.form.ComboBox3.Items[0], u"現在の文字種(No1)");
  EXPECT_EQ(h.form.ComboBox3.Items[1], u"No1: W3 H3 D0");
  EXPECT_EQ(h.form.ComboBox3.Items[10], u"No10: W3 H3 D0");
  EXPECT_EQ(h.form.ComboBox3.ItemIndex, -1);
  ASSERT_EQ(h.screen.moves.size(), 1u);
  EXPECT_EQ(h.screen.moves[0].left, 50);
  EXPECT_EQ(h.screen.moves[0].top, 50);
  EXPECT_TRUE(h.form.LabelM.Caption.empty());

  h.form.Button1Click();
  ASSERT_EQ(h.screen.messages.size(), 1u);
  EXPECT_EQ(Utf8(h.screen.messages[0]), "寸法値の文字種類を指定して下さい");
  EXPECT_EQ(h.screen.focused, std::vector<ControlId>{&TForm1::ComboBox3});
  EXPECT_FALSE(h.form.OkFlagForTesting());
  EXPECT_EQ(h.screen.closeCount, 0);
}

TEST(FormShowTest, TextTypeListShowsTheHostsTypes) {
  const struct {
    const char* currentTypeLine;
    const char16_t* entry0;
  } cases[] = {{"cn3", u"現在の文字種(No3)"}, {"cn0 2 2 0 1", u"現在の文字種(Free)"}};
  for (const auto& c : cases) {
    FormHarness h;
    h.Show(CrLfFile({"hcw 2 2.5 3 4 5 6 7 8 9 10", "hch 2 2.5 3 4 5 6 7 8 9 10",
                     "hcd 0 0 0 0.5 0.5 0.5 1 1 1 1", c.currentTypeLine}));
    EXPECT_EQ(Utf8(h.form.ComboBox3.Items[0]), Utf8(c.entry0));
    EXPECT_EQ(h.form.ComboBox3.Items[2], u"No2: W2.5 H2.5 D0");
    EXPECT_EQ(h.form.ComboBox3.Items[5], u"No5: W5 H5 D0.5");
  }
}

// The validation of OK, starting from a dialog whose every control passes.
class ValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.form.FormShow();
    h.form.ComboBox3.ItemIndex = 3;
    h.screen.onClose = nullptr;  // only the validation is looked at here
  }
  FormHarness h;
};

struct ValidationCase {
  const char* name;
  std::function<void(TForm1&)> change;
  const char* message;  // nullptr: OK passes
  ControlId focus;
};

TEST(ValidationTableTest, EachCheckAcceptsAndRefusesItsEdges) {
  const auto text = [](TEdit TForm1::*edit, const char16_t* value) {
    return [edit, value](TForm1& f) { (f.*edit).Text = value; };
  };
  const auto unselect = [](auto member) {
    return [member](TForm1& f) { (f.*member).ItemIndex = -1; };
  };
  const char* kScale = "端点（点マーカ）の倍率を指定して下さい";
  const char* kGap = "計測点と寸法補助線の距離\u3000を入力して下さい";
  const char* kOvershoot = "寸法補助線のはみ出し距離\u3000を入力して下さい";
  const char* kReverse = "逆矢印の寸法はみだし距離\u3000を入力して下さい";
  // clang-format off
  const ValidationCase cases[] = {
      {"defaults", [](TForm1&) {}, nullptr, {}},
      {"no start mark", unselect(&TForm1::ComboBox1), "始点側の端点・矢印を指定して下さい",
       &TForm1::ComboBox1},
      {"no end mark", unselect(&TForm1::ComboBox2), "終点側の端点・矢印を指定して下さい",
       &TForm1::ComboBox2},
      {"scale 0", text(&TForm1::Edit1, u"0"), kScale, &TForm1::Edit1},
      {"scale abc", text(&TForm1::Edit1, u"abc"), kScale, &TForm1::Edit1},
      {"scale empty", text(&TForm1::Edit1, u""), kScale, &TForm1::Edit1},
      {"scale with trailing blank", text(&TForm1::Edit1, u"2 "), kScale, &TForm1::Edit1},
      {"arrow length 1000", text(&TForm1::Edit7, u"1000"), nullptr, {}},
      {"arrow length 1000.01", text(&TForm1::Edit7, u"1000.01"), "矢印の長さを入力して下さい",
       &TForm1::Edit7},
      {"arrow length 0", text(&TForm1::Edit7, u"0"), "矢印の長さを入力して下さい",
       &TForm1::Edit7},
      {"arrow angle 179.9", text(&TForm1::Edit8, u"179.9"), nullptr, {}},
      {"arrow angle 180", text(&TForm1::Edit8, u"180"), "矢印の角度を入力して下さい",
       &TForm1::Edit8},
      {"arrow angle -15", text(&TForm1::Edit8, u"-15"), "矢印の角度を入力して下さい",
       &TForm1::Edit8},
      {"no text type", unselect(&TForm1::ComboBox3), "寸法値の文字種類を指定して下さい",
       &TForm1::ComboBox3},
      {"text type past the list", [](TForm1& f) { f.ComboBox3.ItemIndex = 11; },
       "寸法値の文字種類を指定して下さい", &TForm1::ComboBox3},
      {"no precision", unselect(&TForm1::ComboBox4), "寸法値の精度を指定して下さい",
       &TForm1::ComboBox4},
      {"no rounding", unselect(&TForm1::ComboBox5), "寸法値の丸め方法を指定して下さい",
       &TForm1::ComboBox5},
      {"no zero display", unselect(&TForm1::RadioGroup1),
       "寸法値の小数点以下０表示を無しか有りか指定して下さい", &TForm1::RadioGroup1},
      {"no unit", unselect(&TForm1::RadioGroup2), "寸法値の単位をmmかｍか指定して下さい",
       &TForm1::RadioGroup2},
      {"gap 0", text(&TForm1::Edit5, u"0"), nullptr, {}},
      {"gap abc", text(&TForm1::Edit5, u"abc"), nullptr, {}},
      {"gap empty", text(&TForm1::Edit5, u""), nullptr, {}},
      {"gap with trailing blank", text(&TForm1::Edit5, u"2 "), nullptr, {}},
      {"gap -1", text(&TForm1::Edit5, u"-1"), kGap, &TForm1::Edit5},
      {"overshoot 0", text(&TForm1::Edit6, u"0"), nullptr, {}},
      {"overshoot abc", text(&TForm1::Edit6, u"abc"), nullptr, {}},
      {"overshoot empty", text(&TForm1::Edit6, u""), nullptr, {}},
      {"overshoot -1", text(&TForm1::Edit6, u"-1"), kOvershoot, &TForm1::Edit6},
      {"reverse 0", text(&TForm1::Edit9, u"0"), nullptr, {}},
      {"reverse abc", text(&TForm1::Edit9, u"abc"), nullptr, {}},
      {"reverse empty", text(&TForm1::Edit9, u""), nullptr, {}},
      {"reverse -1", text(&TForm1::Edit9, u"-1"), kReverse, &TForm1::Edit9},
      {"underline distance -5 is not checked", text(&TForm1::Edit4, u"-5"), nullptr, {}},
      {"underline distance abc is not checked", text(&TForm1::Edit4, u"abc"), nullptr, {}},
  };
  // clang-format on
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    FormHarness fresh;
    fresh.form.FormShow();
    fresh.form.ComboBox3.ItemIndex = 3;
    fresh.screen.onClose = nullptr;
    c.change(fresh.form);
    fresh.form.Button1Click();
    if (c.message == nullptr) {
      EXPECT_TRUE(fresh.screen.messages.empty());
      EXPECT_TRUE(fresh.form.OkFlagForTesting());
      EXPECT_EQ(fresh.screen.closeCount, 1);
    } else {
      ASSERT_EQ(fresh.screen.messages.size(), 1u);
      EXPECT_EQ(Utf8(fresh.screen.messages[0]), c.message);
      EXPECT_EQ(fresh.screen.focused, std::vector<ControlId>{c.focus});
      EXPECT_FALSE(fresh.form.OkFlagForTesting());
      EXPECT_EQ(fresh.screen.closeCount, 0);
    }
  }
}

TEST_F(ValidationTest, OnlyTheFirstFailingCheckSpeaksUntilItIsMended) {
  h.form.ComboBox1.ItemIndex = -1;
  h.form.Edit1.Text = u"0";
  h.form.Edit9.Text = u"-1";
  const struct {
    std::function<void()> mend;
    ControlId focus;
  } steps[] = {
      {[] {}, &TForm1::ComboBox1},
      {[this] { h.form.ComboBox1.ItemIndex = 2; }, &TForm1::Edit1},
      {[this] { h.form.Edit1.Text = u"1.5"; }, &TForm1::Edit9},
  };
  std::vector<ControlId> expectedFocus;
  for (const auto& step : steps) {
    step.mend();
    h.form.Button1Click();
    expectedFocus.push_back(step.focus);
    EXPECT_EQ(h.screen.focused, expectedFocus);
    EXPECT_FALSE(h.form.OkFlagForTesting());
  }
  h.form.Edit9.Text = u"0";
  h.form.Button1Click();
  EXPECT_EQ(h.screen.messages.size(), 3u);
  EXPECT_TRUE(h.form.OkFlagForTesting());
  EXPECT_EQ(h.screen.closeCount, 1);
}

// A typed number that cannot give a dimension (some length or coordinate overflows) is
// caught at OK: its field is named and focused, the dialog stays open, nothing is written.
// Of several such fields the first in tab order speaks; a number the drawing does not use
// (the reverse-arrow extension when the marks stay inside, a gap that leaves the extension
// lines out) passes.
TEST(OkCheckTest, ATypedNumberThatCannotGiveADimensionKeepsTheDialogOpen) {
  const std::string exchange =
      CrLfFile({"hs 100 100 100 100 100 100 100 100 100 100 100 100 "
                "100 100 100 100",
                "hp2 -800 600", "hp3 -1500 2500", "0 0 3000 4000"});
  const auto text = [](TEdit TForm1::*edit, const char16_t* value) {
    return [edit, value](TForm1& f) { (f.*edit).Text = value; };
  };
  const auto message = [](const char* name) {
    return std::string(name) + "\u3000の値では作図出来ませんので入力し直して下さい";
  };
  // clang-format off
  const ValidationCase cases[] = {
      {"underline distance 1e308", text(&TForm1::Edit4, u"1e308"), "寸法値と水平線との距離",
       &TForm1::Edit4},
      {"underline distance -1e308", text(&TForm1::Edit4, u"-1e308"), "寸法値と水平線との距離",
       &TForm1::Edit4},
      {"underline distance 1e306 at scale 100", text(&TForm1::Edit4, u"1e306"),
       "寸法値と水平線との距離", &TForm1::Edit4},
      // A gap wider than the dimension line is far only leaves the extension lines out.
      {"gap 1e308", text(&TForm1::Edit5, u"1e308"), nullptr, {}},
      {"overshoot 1e308", text(&TForm1::Edit6, u"1e308"), "寸法補助線のはみ出し距離",
       &TForm1::Edit6},
      // The scale only decides whether a point marker stands outside; no length comes of it.
      {"marker scale 1e308 on a point marker",
       [](TForm1& f) { f.ComboBox1.ItemIndex = 1; f.Edit1.Text = u"1e308"; }, nullptr, {}},
      {"reverse extension 1e308, marks inside", text(&TForm1::Edit9, u"1e308"), nullptr, {}},
      {"reverse extension 1e308, marks flipped",
       [](TForm1& f) { f.Edit7.Text = u"1000"; f.Edit9.Text = u"1e308"; },
       "逆矢印の寸法はみだし距離", &TForm1::Edit9},
      {"underline distance and overshoot: the first in tab order speaks, then the other",
       [](TForm1& f) { f.Edit6.Text = u"1e308"; f.Edit4.Text = u"1e308"; },
       "寸法値と水平線との距離", &TForm1::Edit4},
  };
  // clang-format on
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    FormHarness h;
    h.Show(exchange);
    h.form.ComboBox3.ItemIndex = 3;
    c.change(h.form);
    h.form.Button1Click();
    if (c.message == nullptr) {
      EXPECT_TRUE(h.screen.messages.empty());
      EXPECT_TRUE(h.form.OkFlagForTesting());
      EXPECT_TRUE(h.screen.confirmations.empty());
      EXPECT_TRUE(h.folder.Exists("q731.dat"));
      continue;
    }
    ASSERT_EQ(h.screen.messages.size(), 1u);
    EXPECT_EQ(Utf8(h.screen.messages[0]), message(c.message));
    EXPECT_EQ(h.screen.focused, std::vector<ControlId>{c.focus});
    EXPECT_FALSE(h.form.OkFlagForTesting());
    EXPECT_EQ(h.screen.closeCount, 0);
    EXPECT_EQ(h.folder.Read("JWC_TEMP.TXT"), exchange);
    EXPECT_FALSE(h.folder.Exists("q731.dat"));
    // Each field named is mended in turn; then OK goes through.
    for (int round = 0; round < 3 && !h.form.OkFlagForTesting(); ++round) {
      (h.form.*std::get<TEdit TForm1::*>(h.screen.focused.back())).Text = u"1";
      h.form.Button1Click();
    }
    EXPECT_TRUE(h.form.OkFlagForTesting());
    EXPECT_TRUE(h.folder.Exists("q731.dat"));
  }
}

TEST(FormCloseTest, CancelAndClosingWithoutOkWriteNothing) {
  const std::string settings = apptest::Utf8BomFile({"120", "80"});
  const std::function<void(FormHarness&)> closes[] = {
      [](FormHarness& h) { h.form.Button2Click(); },
      // Escape and the title bar's close button: the window closes without OK.
      [](FormHarness& h) { h.form.FormClose(); },
      // Cancel after a validation failure.
      [](FormHarness& h) {
        h.form.Button1Click();
        h.form.Button2Click();
      },
  };
  for (const auto& close : closes) {
    FormHarness h;
    h.Show(kExchange, &settings);
    close(h);
    EXPECT_FALSE(h.form.OkFlagForTesting());
    EXPECT_EQ(h.folder.Read("JWC_TEMP.TXT"), kExchange);
    EXPECT_EQ(h.folder.Read("q731.dat"), settings);
    EXPECT_EQ(h.form.JG, nullptr);
  }
}

TEST(FormCloseTest, OkRunsTheDimensionWithStatusAndSavesTheSettings) {
  FormHarness h;
  h.Show(kExchange);
  h.form.ComboBox3.ItemIndex = 3;
  h.form.Button1Click();
  EXPECT_TRUE(h.screen.confirmations.empty());
  EXPECT_EQ(h.screen.statusShown,
            (std::vector<std::u16string>{u"処理中です", u"ファイル生成中です"}));
  const std::string written = h.folder.Read("JWC_TEMP.TXT");
  EXPECT_EQ(written.rfind("lg0\r\nly0\r\n", 0), 0u) << written;
  EXPECT_NE(written.find("cs -1500 2500 6 8 \"5000\r\n"), std::string::npos) << written;
  EXPECT_TRUE(h.folder.Exists("q731.dat"));
  EXPECT_EQ(h.form.JG, nullptr);
}

TEST(FormCloseTest, RefusalLeavesTheExchangeFileButSavesTheSettings) {
  const char* const notFinite = "寸法の長さまたは座標が扱える範囲を超えますので作図出来ません";
  const struct {
    const char* name;
    std::string exchange;
    const char* message;
    const char16_t* underlineDistance = u"0.5";
  } cases[] = {
      {"line the writer would drop as one point", CrLfFile({"hp2 0 10", "0 0 9e-11 9e-11"}),
       "寸法が「0」になりますので作図出来ません"},
      {"length beyond the doubles", CrLfFile({"hp2 0 10", "-1.7e308 0 1.7e308 0"}), notFinite},
      // The host's line stops it whatever is typed: the run refuses, the dialog let it close.
      {"underline distance 1e308 on a line beyond the doubles",
       CrLfFile({"hp2 0 10", "hp3 5 5", "-1.7e308 0 1.7e308 0"}), notFinite, u"1e308"},
      {"group scale 1e308",
       CrLfFile({"hs 1e308 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "hp2 -800 600", "0 0 3000 4000"}),
       notFinite},
      {"zero length", CrLfFile({"hp2 0 10", "5 5 5 5"}), "寸法が「0」になりますので作図出来ません"},
      {"no line", CrLfFile({"hp2 0 10", "ci 0 0 5"}), "計測する線分がありませんので作図出来ません"},
      {"line in a group of scale 0",
       CrLfFile({"hs 1 1 0 1 1 1 1 1 1 1 1 1 1 1 1 1", "lg0", "hp2 0 10", "lg2", "0 0 10 0"}),
       "線分のレイヤグループの縮尺が「0」ですので作図出来ません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormHarness h;
    h.Show(c.exchange);
    h.form.ComboBox3.ItemIndex = 3;
    h.form.Edit4.Text = c.underlineDistance;
    h.form.Button1Click();
    ASSERT_EQ(h.screen.confirmations.size(), 1u);
    EXPECT_EQ(h.screen.confirmations[0].caption, u"確認");
    EXPECT_EQ(Utf8(h.screen.confirmations[0].text), c.message);
    EXPECT_NE(h.screen.statusShown,
              (std::vector<std::u16string>{u"処理中です", u"ファイル生成中です"}));
    EXPECT_EQ(h.folder.Read("JWC_TEMP.TXT"), c.exchange);
    EXPECT_TRUE(h.folder.Exists("q731.dat"));
  }
}

// A file that cannot be written (here: a folder stands where it should be) is told in one
// warning that names it and says what was lost, after any refusal; the other file is saved.
TEST(FormCloseTest, AFailedSaveGivesOneWarningAfterAnyRefusal) {
  const struct {
    const char* name;
    std::string exchange;
    const char* blocked;  // the file a folder stands in for
    size_t refusals;
    const char* says;
  } cases[] = {
      {"exchange file", kExchange, "JWC_TEMP.TXT", 0,
       "に書き込めませんでしたので作図されていません"},
      {"settings file", kExchange, "q731.dat", 0,
       "に書き込めませんでしたので設定は保存されていません"},
      {"settings file after a refusal", CrLfFile({"hp2 0 10", "ci 0 0 5"}), "q731.dat", 1,
       "に書き込めませんでしたので設定は保存されていません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormHarness h;
    h.Show(c.exchange);
    std::filesystem::remove(h.folder.Path(c.blocked));
    std::filesystem::create_directory(h.folder.Path(c.blocked));
    h.form.ComboBox3.ItemIndex = 3;
    h.form.Button1Click();
    EXPECT_EQ(h.screen.confirmations.size(), c.refusals);
    ASSERT_EQ(h.screen.warnings.size(), 1u);
    const std::string warning = Utf8(h.screen.warnings[0]);
    EXPECT_NE(warning.find(Utf8(h.form.Folder()) + c.blocked + "」" + c.says), std::string::npos)
        << warning;
    EXPECT_EQ(h.form.UnsavedFiles.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(h.folder.Path(c.blocked)));
  }
}

// A settings file marked read-only (the attribute on Windows, no write permission for this
// user on Linux, root included) keeps its bytes and its mark: the dimension is still drawn,
// and the one warning says the settings were not saved.
TEST(FormCloseTest, AReadOnlySettingsFileIsKeptAndReported) {
  namespace fs = std::filesystem;
  FormHarness h;
  const std::string settings = apptest::Utf8BomFile({"120", "80", "0", "0", "3"});
  h.Show(kExchange, &settings);
  const fs::path file = h.folder.Path("q731.dat");
  constexpr fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(file, kWrite, fs::perm_options::remove);
  h.form.Button1Click();
  const bool stillReadOnly = (fs::status(file).permissions() & kWrite) == fs::perms::none;
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);  // so it can be removed
  EXPECT_TRUE(stillReadOnly);
  EXPECT_EQ(h.folder.Read("q731.dat"), settings);
  EXPECT_EQ(h.folder.Read("JWC_TEMP.TXT").rfind("lg0\r\nly0\r\n", 0), 0u);
  ASSERT_EQ(h.screen.warnings.size(), 1u);
  EXPECT_EQ(Utf8(h.screen.warnings[0]),
            "「" + Utf8(h.form.Folder()) +
                "q731.dat」に書き込めませんでしたので設定は保存されていません");
  EXPECT_EQ(h.form.UnsavedFiles, std::vector<std::u16string>{h.form.Folder() + u"q731.dat"});
}

// While another run holds the program folder, showing the dialog warns once and closes it
// before anything is read or written. The lock is held by another thread: a lock belongs to
// its thread on Windows and to its process on Linux, and another thread is refused either way.
TEST(FormShowTest, AnotherRunInTheFolderEndsTheRunAtOnce) {
  FormHarness h;
  const std::string settings = apptest::Utf8BomFile({"120", "80"});
  h.folder.Write("JWC_TEMP.TXT", kExchange);
  h.folder.Write("q731.dat", settings);
  std::promise<bool> held;
  std::promise<void> done;
  std::thread other([&] {
    const platform::RunLock lock(h.folder.ProgramFolder());
    held.set_value(lock.state() == platform::RunLock::State::Held);
    done.get_future().wait();
  });
  const bool otherHolds = held.get_future().get();
  h.form.FormShow();
  done.set_value();
  other.join();
  ASSERT_TRUE(otherHolds);
  EXPECT_EQ(h.form.Problem, TForm1::StartProblem::FolderInUse);
  ASSERT_EQ(h.screen.warnings.size(), 1u);
  EXPECT_NE(Utf8(h.screen.warnings[0]).find("では別の処理が実行中ですので作図出来ません"),
            std::string::npos);
  EXPECT_EQ(h.screen.closeCount, 1);
  EXPECT_EQ(h.form.JG, nullptr);
  EXPECT_EQ(h.folder.Read("JWC_TEMP.TXT"), kExchange);
  EXPECT_EQ(h.folder.Read("q731.dat"), settings);
  // Once the other run has ended, the folder is free again.
  FormHarness next;
  next.Show(kExchange);
  EXPECT_EQ(next.form.Problem, TForm1::StartProblem::None);
  EXPECT_NE(next.form.JG, nullptr);
}

// A settings file that exists but cannot be read (here a folder of that name, which every
// system refuses to read as a file) ends the run with one warning that names it: its
// settings are neither guessed nor saved over. jwtool writing one of the folder's files
// (its lock on that file alone) keeps the run from starting too.
TEST(FormShowTest, AnUnreadableSettingsFileOrALockedFileEndsTheRunAtOnce) {
  FormHarness h;
  h.folder.Write("JWC_TEMP.TXT", kExchange);
  std::filesystem::create_directory(h.folder.Path("q731.dat"));
  h.form.FormShow();
  EXPECT_EQ(h.form.Problem, TForm1::StartProblem::SettingsUnreadable);
  ASSERT_EQ(h.screen.warnings.size(), 1u);
  EXPECT_NE(Utf8(h.screen.warnings[0]).find("q731.dat"), std::string::npos);
  EXPECT_EQ(h.screen.closeCount, 1);
  EXPECT_EQ(h.form.JG, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(h.folder.Path("q731.dat")));
  EXPECT_EQ(h.folder.Read("JWC_TEMP.TXT"), kExchange);

  FormHarness locked;
  locked.folder.Write("JWC_TEMP.TXT", kExchange);
  std::promise<bool> held;
  std::promise<void> done;
  std::thread writer([&] {
    const platform::RunLock lock(locked.folder.ProgramFolder(), u"JWC_TEMP.TXT");
    held.set_value(lock.state() == platform::RunLock::State::Held);
    done.get_future().wait();
  });
  const bool writerHolds = held.get_future().get();
  locked.form.FormShow();
  done.set_value();
  writer.join();
  ASSERT_TRUE(writerHolds);
  EXPECT_EQ(locked.form.Problem, TForm1::StartProblem::FolderInUse);
  EXPECT_EQ(locked.folder.Read("JWC_TEMP.TXT"), kExchange);
}

}  // namespace
