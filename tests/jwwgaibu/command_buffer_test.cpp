// The command buffer, the attribute commands with their change-only rule, the entity flags,
// the header echo commands and writing the buffer over the exchange file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "TestFiles.h"
#include "TestSupport.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

using testsupport::Queued;

// ---- Change-only rule ------------------------------------------------------------------

struct CommandCase {
  // Goes to SCOPED_TRACE, so a failed comparison names the case and not just the shared helper.
  const char* name;
  std::function<void(TJGdata&)> run;  // called right after S_Init
  // The complete queue in order, so an extra command fails a case as surely as a missing one. An
  // empty list means that nothing may be queued.
  Lines expected;
};

// Each case gets its own TJGdata. The change-only rule compares with what was written before, so a
// shared object would let one case suppress commands in the next.
void RunCommandCases(const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    jg.S_Init();
    c.run(jg);
    EXPECT_EQ(Queued(jg), c.expected);
  }
}

// S_Init leaves the group and layer flags raised, which is why a first command with value 0 is
// written although the state already holds 0. Later commands are written only on a change or after
// a flag is raised again.
TEST(CommandBufferTest, LayerGroupAndLayer) {
  RunCommandCases({
      {"the first S_LGrp(0) is written, the second not",
       [](TJGdata& jg) {
         jg.S_LGrp(0);
         jg.S_LGrp(0);
       },
       {u"lg0"}},
      {"a group command makes the next layer command written",
       [](TJGdata& jg) {
         // The layer stays 0 throughout. The second ly0 appears only because the group command
         // between them raised the layer flag; the third S_Lay(0) finds the flag down and the
         // value equal, so it adds nothing.
         jg.S_Lay(0);
         jg.S_LGrp(12);
         jg.S_Lay(0);
         jg.S_Lay(0);
       },
       {u"ly0", u"lgC", u"ly0"}},
      {"an unchanged group leaves the layer alone",
       [](TJGdata& jg) {
         jg.S_LGrp(1);
         jg.S_Lay(2);
         jg.S_LGrp(1);
         jg.S_Lay(2);
       },
       {u"lg1", u"ly2"}},
      {"hexadecimal, upper case, no leading zeros; negative as 32-bit two's complement",
       [](TJGdata& jg) {
         jg.S_LGrp(15);
         jg.S_LGrp(16);
         // Neither values above 15 nor negative ones are rejected: 16 becomes 10 and -1 becomes
         // FFFFFFFF, all eight digits of the 32-bit pattern.
         jg.S_LGrp(-1);
         jg.S_Lay(255);
         jg.S_Lay(INT32_MIN);
       },
       {u"lgF", u"lg10", u"lgFFFFFFFF", u"lyFF", u"ly80000000"}},
  });
}

TEST(CommandBufferTest, ColoursLineTypesAndWidths) {
  RunCommandCases({
      {"colour by number and by list position",
       [](TJGdata& jg) {
         // With 1 as second argument the first is a list position, with 0 a colour number.
         // Position 3 gives colour 3, so the next call is no change; position 12 gives 12 + 91 =
         // 103. The number -5 passes through unchecked.
         jg.S_Col(3, 1);
         jg.S_Col(3, 0);
         jg.S_Col(12, 1);
         jg.S_Col(-5, 0);
       },
       {u"lc3", u"lc103", u"lc-5"}},
      {"colour list position 0 is the host's current colour",
       [](TJGdata& jg) {
         // Set after S_Init, because position 0 is looked up when S_Col is called.
         jg.CurCol = 4;
         jg.S_Col(0, 1);
       },
       {u"lc4"}},
      {"line type by list position",
       [](TJGdata& jg) {
         // The comparison is made on the resulting number: position 19 becomes 31, so asking for
         // number 31 directly queues nothing.
         jg.S_Ltp(19, 1);
         jg.S_Ltp(31, 0);
         jg.S_Ltp(1, 2);
       },
       {u"lt31", u"lt1"}},
      {"no width is written when the host's file had none",
       [](TJGdata& jg) {
         // WidF is false on a new object, so S_Wid returns without touching the state. The width
         // stays 0 and its flag stays raised.
         jg.S_Wid(5);
         EXPECT_EQ(jg.WorkingState().w_Wid, 0);
         EXPECT_TRUE(jg.WorkingState().w_FlgWid);
       },
       {}},
      {"width -1 is the host's current width; out of range is 0",
       [](TJGdata& jg) {
         jg.WidF = true;
         jg.CurWid = 3;
         // In turn: -1 takes CurWid and gives lw3, 30001 is over the limit and gives lw0, -5 also
         // becomes 0 and is therefore no change, and 30000 is the largest width accepted.
         jg.S_Wid(-1);
         jg.S_Wid(30001);
         jg.S_Wid(-5);
         jg.S_Wid(30000);
       },
       {u"lw3", u"lw0", u"lw30000"}},
      {"a current width out of range is 0 too",
       [](TJGdata& jg) {
         jg.WidF = true;
         jg.CurWid = 40000;
         // The range check comes after -1 has been replaced by CurWid, so 40000 from the host ends
         // as 0 just as a direct argument would.
         jg.S_Wid(-1);
       },
       {u"lw0"}},
      {"point colour",
       [](TJGdata& jg) {
         jg.CurCol = 7;
         // Position 0 resolves to CurCol, here 7, so the following request for number 7 is no
         // change. Position 10 maps to 101, the same lookup as for line colours.
         jg.S_PCol(0, 1);
         jg.S_PCol(7, 0);
         jg.S_PCol(10, 1);
       },
       {u"pn7", u"pn101"}},
  });
}

TEST(CommandBufferTest, SolidColour) {
  RunCommandCases({
      {"S_SCol sets line colour 10",
       [](TJGdata& jg) {
         // S_SCol also makes 10 the line colour, so S_Col(10, 0) is no change. After S_Col(5, 0)
         // the same solid colour 255 has to be written again, since the line colour is no longer
         // 10.
         jg.S_SCol(255);
         jg.S_Col(10, 0);
         jg.S_Col(5, 0);
         jg.S_SCol(255);
       },
       {u"lc10 255", u"lc5", u"lc10 255"}},
      {"solid colours out of range are 0",
       [](TJGdata& jg) {
         // 16777216 is 2^24, one past the largest 24-bit colour, and becomes 0. The -1 becomes 0
         // as well and is suppressed as a repeat, while 16777215 is still in range.
         jg.S_SCol(16777216);
         jg.S_SCol(-1);
         jg.S_SCol(16777215);
       },
       {u"lc10 0", u"lc10 16777215"}},
      {"S_Col clears the solid-colour flag",
       [](TJGdata& jg) {
         jg.S_Col(2, 0);
         // Black packs to 0, which equals the solid colour S_Init sets. With the flag cleared by
         // S_Col there is no reason left to write it, so only lc2 is queued.
         jg.S_SColRGB(0, 0, 0);
       },
       {u"lc2"}},
      {"S_SColRGB packs red low and neither tests nor sets the line colour",
       [](TJGdata& jg) {
         jg.S_Col(3, 0);
         // The blue value 300 is out of range and counts as 0, giving 255 + 128 * 256 = 33023. The
         // -1 below gives the same number and is suppressed; blue 1 alone is 65536. S_Col(3, 0) in
         // between queues nothing because the line colour is still 3.
         jg.S_SColRGB(255, 128, 300);
         jg.S_Col(3, 0);
         jg.S_SColRGB(255, 128, -1);
         jg.S_SColRGB(0, 0, 1);
       },
       {u"lc3", u"lc10 33023", u"lc10 65536"}},
  });
}

TEST(CommandBufferTest, TextTypeSettingAndFont) {
  RunCommandCases({
      {"text setting out of range is 0",
       [](TJGdata& jg) {
         // The valid settings end at 8. Both 9 and -1 become 0, but -1 is written because the
         // setting before it was 8, whereas S_Mbs(0) directly after 9 is a repeat.
         jg.S_Mbs(9);
         jg.S_Mbs(0);
         jg.S_Mbs(8);
         jg.S_Mbs(-1);
       },
       {u"cc0", u"cc8", u"cc0"}},
      {"type out of range is the host's current numbered type",
       [](TJGdata& jg) {
         jg.CurMjs = 3;
         // Both 11 and -1 lie outside 0 to 10 and fall back to CurMjs, so the second call asks for
         // type 3 again and is dropped.
         jg.S_Mjs(11, 5, 5, 5, 5, 0);
         jg.S_Mjs(-1, 5, 5, 5, 5, 0);
       },
       {u"cn3"}},
      {"type out of range with the free type current takes its sizes",
       [](TJGdata& jg) {
         // Type 0 is the free type, whose command carries width, height, spacing and colour. On
         // the fallback these come from the CurMjs fields and the sizes passed in the call are
         // ignored.
         jg.CurMjs = 0;
         jg.CurMjsW = 2.5;
         jg.CurMjsH = 3.5;
         jg.CurMjsD = 0.25;
         jg.CurMjsC = 6;
         jg.S_Mjs(11, 1, 1, 1, 1, 0);
       },
       {u"cn0 2.5 3.5 0.25 6"}},
      {"the free type is written again only when something changed",
       [](TJGdata& jg) {
         jg.S_Mjs(0, 2, 2, 0, 1, 0);
         jg.S_Mjs(0, 2, 2, 0, 1, 0);
         // Only the colour differs, yet the whole command is repeated, as the free type's values
         // travel together in one line.
         jg.S_Mjs(0, 2, 2, 0, 2, 0);
       },
       {u"cn0 2 2 0 1", u"cn0 2 2 0 2"}},
      {"a type change brings the free type back",
       [](TJGdata& jg) {
         jg.S_Mjs(0, 2, 2, 0, 1, 0);
         jg.S_Mjs(3, 0, 0, 0, 0, 0);
         // The sizes equal those of the first call; the change of type from 3 back to 0 is what
         // makes this command necessary.
         jg.S_Mjs(0, 2, 2, 0, 1, 0);
       },
       {u"cn0 2 2 0 1", u"cn3", u"cn0 2 2 0 1"}},
      {"a numbered type keeps the free sizes",
       [](TJGdata& jg) {
         // Sizes passed with a numbered type are neither stored nor compared. The state keeps the
         // initial 2.0 and 1, and the second call with other sizes is no change.
         jg.S_Mjs(4, 9, 9, 9, 9, 0);
         EXPECT_EQ(jg.WorkingState().w_MjsW, 2.0);
         EXPECT_EQ(jg.WorkingState().w_MjsC, 1);
         jg.S_Mjs(4, 1, 1, 1, 1, 0);
       },
       {u"cn4"}},
      {"the free type's colour by list position",
       [](TJGdata& jg) { jg.S_Mjs(0, 1.5, 1.5, 0.125, 10, 1); },
       {u"cn0 1.5 1.5 0.125 101"}},
      {"empty and <> font names are the host's current font",
       [](TJGdata& jg) {
         jg.CurFont = u"ＭＳ 明朝";
         // Both spellings resolve to CurFont before the comparison, so the second is a repeat. The
         // last one is written again because Arial came between.
         jg.S_Font(u"");
         jg.S_Font(u"<>");
         jg.S_Font(u"Arial");
         jg.S_Font(u"<>");
       },
       {u"cn\"$ＭＳ 明朝", u"cn\"$Arial", u"cn\"$ＭＳ 明朝"}},
      {"the first font command is written even when it is the initial font",
       [](TJGdata& jg) {
         jg.S_Font(u"<ＭＳ ゴシック>");
         jg.S_Font(u"<ＭＳ ゴシック>");
       },
       {u"cn\"$<ＭＳ ゴシック>"}},
      {"an empty font with no current font",
       [](TJGdata& jg) {
         // An empty name with an empty CurFont still queues a font command without a name, and the
         // group command after it shows that it takes one entry of its own.
         jg.S_Font(u"");
         jg.S_LGrp(1);
       },
       {u"cn\"$", u"lg1"}},
      {"font names compare with case",
       [](TJGdata& jg) {
         jg.S_Font(u"arial");
         jg.S_Font(u"Arial");
       },
       {u"cn\"$arial", u"cn\"$Arial"}},
  });
}

// The bits 1, 2, 4, 8 and 16 stand for z1 to z5, and z5 displaces z4. So 24 = 8 + 16 gives only
// z5, and 31 gives z1, z2, z3 and z5. The flags bypass the change-only rule, unlike the other
// attribute commands.
TEST(CommandBufferTest, EntityFlags) {
  RunCommandCases({
      {"24: only z5", [](TJGdata& jg) { jg.S_Attr(24); }, {u"z5"}},
      {"12: z3 and z4", [](TJGdata& jg) { jg.S_Attr(12); }, {u"z3", u"z4"}},
      {"0: nothing", [](TJGdata& jg) { jg.S_Attr(0); }, {}},
      {"other bits are ignored", [](TJGdata& jg) { jg.S_Attr(32 + 64 + 1); }, {u"z1"}},
      {"all five bits", [](TJGdata& jg) { jg.S_Attr(31); }, {u"z1", u"z2", u"z3", u"z5"}},
      {"never suppressed",
       [](TJGdata& jg) {
         jg.S_Attr(4);
         jg.S_Attr(4);
       },
       {u"z3", u"z3"}},
      {"Boolean overload",
       [](TJGdata& jg) { jg.S_Attr(true, false, true, true, false); },
       {u"z1", u"z3", u"z4"}},
      {"Boolean overload: flag 5 leaves out flag 4",
       [](TJGdata& jg) { jg.S_Attr(false, true, false, true, true); },
       {u"z2", u"z5"}},
      {"Integer overload: nonzero is set",
       [](TJGdata& jg) { jg.S_Attr(1, 0, -3, 5, 0); },
       {u"z1", u"z3", u"z4"}},
  });
}

TEST(CommandBufferTest, HeaderEchoCommands) {
  RunCommandCases({
      {"comment", [](TJGdata& jg) { jg.S_Comment(u"寸法 test"); }, {u"h#寸法 test"}},
      {"area",
       [](TJGdata& jg) {
         jg.AreaX1 = -1.5;
         jg.AreaY1 = 2;
         jg.AreaX2 = 1e-5;
         // Fifteen digits are written out in full, while the small value above switches to an
         // exponent with a capital E and no padding zeros.
         jg.AreaY2 = 123456789012345;
         jg.S_Area();
         // The echo commands keep no state to compare with, so the same line is expected twice.
         jg.S_Area();
       },
       {u"hn -1.5 2 1E-5 123456789012345", u"hn -1.5 2 1E-5 123456789012345"}},
  });
}

TEST(CommandBufferTest, SInitSetsTheWriterStateAndLeavesTheBuffer) {
  TJGdata jg;
  // Moves the state away from its initial values first, so that the checks after S_Init show a
  // real reset and not values that never changed.
  testsupport::ReadLines(jg, {u"lg3", u"cn0 1 1 1 5", u"cn$F", u"lc10 99", u"z2"});
  jg.SendMem(u"x");
  jg.S_Init();
  EXPECT_EQ(jg.t_MemN, 1);
  const jww::WorkingState w = jg.WorkingState();
  EXPECT_EQ(w.w_LGrp, 0);
  EXPECT_TRUE(w.w_FlgLGrp);
  EXPECT_EQ(w.w_Col, 1);
  EXPECT_EQ(w.w_Mjs, 1);
  EXPECT_EQ(w.w_MjsW, 2.0);
  EXPECT_EQ(w.w_MjsC, 1);
  EXPECT_EQ(w.w_Font, u"<ＭＳ ゴシック>");
  EXPECT_EQ(w.w_SlCol, 0);
  EXPECT_EQ(w.w_Attr, 2);    // not writer state: S_Init leaves it
  EXPECT_EQ(jg.CurLGrp, 3);  // the values read stay
  EXPECT_EQ(jg.CurMjsC, 5);
}

// ---- The buffer ------------------------------------------------------------------------

TEST(CommandBufferTest, BufferGrowsInBlocksOf1000) {
  TJGdata jg;
  for (int i = 0; i < 1000; ++i) jg.SendMem(u"a");
  EXPECT_EQ(jg.t_Mem.Length(), 1000);
  // The list is exactly full here, so this command makes it grow by a whole further block to 2000
  // slots while t_MemN rises by one.
  jg.SendMem(u"b");
  EXPECT_EQ(jg.t_MemN, 1001);
  EXPECT_EQ(jg.t_Mem.Length(), 2000);
  EXPECT_EQ(jg.t_Mem[1000], u"b");
}

TEST(CommandBufferTest, StopEmptiesTheBufferAndKeepsTheWriterState) {
  TJGdata jg;
  jg.S_Init();
  jg.S_LGrp(3);
  jg.StopJwwGaibu();
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_EQ(jg.t_Mem.Length(), 0);
  // The writer state still remembers group 3, so after a stop the command counts as unchanged and
  // the emptied buffer stays empty. Only a different group is queued.
  jg.S_LGrp(3);
  EXPECT_EQ(jg.t_MemN, 0);
  jg.S_LGrp(4);
  EXPECT_EQ(Queued(jg), Lines{u"lg4"});
}

TEST(CommandBufferTest, LineBreaksInsideACommandAreDropped) {
  TJGdata jg;
  jg.S_Init();
  jg.SendMem(u"a\r\nb\rc\nd");
  // If the break were kept, the saved file would hold lg5 on a line of its own, where it reads as
  // a separate command. The characters are removed without a blank in their place.
  jg.S_Comment(u"x\r\nlg5");
  jg.S_Text(0, 0, 0, 1, 0, u"one\ntwo");
  EXPECT_EQ(Queued(jg), (Lines{u"abcd", u"h#xlg5", u"ch 0 0 1 0 \"onetwo"}));
}

// The buffer is an array of commands a caller may read and set, as the writers do.
TEST(CommandBufferTest, ACommandSetByPositionIsStoredAndReadBack) {
  TJGdata jg;
  jg.SendMem(u"lg0");
  jg.SendMem(u"0 0 1 1");
  jg.t_Mem[1] = u"ch 0 0 1 0 \"寸法";        // below t_MemN: replaces the command
  jg.t_Mem[0] = std::u16string(u"lg\r\n1");  // line breaks are left out, as SendMem does
  EXPECT_EQ(Queued(jg), (Lines{u"lg1", u"ch 0 0 1 0 \"寸法"}));
  // Twelve ASCII characters up to and including the quotation mark plus two kanji. The size counts
  // UTF-16 units, so index 13 is the last one.
  EXPECT_EQ(jg.t_Mem[1].size(), 14u);
  EXPECT_EQ(jg.t_Mem[1][13], u'法');
  std::u16string read = jg.t_Mem[0];
  EXPECT_EQ(read, u"lg1");

  // At and after t_MemN (a spare slot): stored, not queued until the count takes it in.
  jg.t_Mem[2] = u"ly3";
  EXPECT_EQ(jg.t_MemN, 2);
  EXPECT_EQ(jg.t_Mem[2], u"ly3");
  jg.t_MemN = 3;
  EXPECT_EQ(Queued(jg), (Lines{u"lg1", u"ch 0 0 1 0 \"寸法", u"ly3"}));

  jg.t_Mem[0] = jg.t_Mem[2];  // the command, not the reference, is copied
  jg.t_Mem[2] = u"lc5";
  EXPECT_EQ(Queued(jg), (Lines{u"ly3", u"ch 0 0 1 0 \"寸法", u"lc5"}));

  // Past the list's length nothing is stored and an empty command is read.
  jg.t_Mem[jg.t_Mem.Length()] = u"lost";
  EXPECT_TRUE(jg.t_Mem[jg.t_Mem.Length()].empty());
  EXPECT_TRUE(jg.t_Mem[-1].empty());
  const TJGdata& constant = jg;
  EXPECT_EQ(constant.t_Mem[2], u"lc5");
}

// ---- Writing the file ------------------------------------------------------------------

class SaveTest : public ::testing::Test {
 protected:
  fs::path Target() const { return folder_.Path("JWC_TEMP.TXT"); }
  // The raw file content, so line ends, the byte order mark and the code page are all part of each
  // comparison.
  std::string Bytes() const { return folder_.Read("JWC_TEMP.TXT"); }
  void Save(TJGdata& jg) { jg.SaveTempFile(Target().u16string()); }

  // Each test has its own fixture object and with it its own folder, so no exchange file is
  // carried over between tests.
  testsupport::TempFolder folder_;
};

TEST_F(SaveTest, EmptyBufferWritesHq) {
  TJGdata jg;
  Save(jg);
  EXPECT_EQ(Bytes(), "hq\r\n");
  // MojiCode selects UTF-8 with a byte order mark; the mark is written even when hq is the only
  // line.
  jg.MojiCode = true;
  Save(jg);
  EXPECT_EQ(Bytes(), "\xEF\xBB\xBFhq\r\n");
}

TEST_F(SaveTest, AfterStopWritesHq) {
  TJGdata jg;
  jg.SendMem(u"lg1");
  jg.StopJwwGaibu();
  Save(jg);
  EXPECT_EQ(Bytes(), "hq\r\n");
}

TEST_F(SaveTest, CommandsInTheAnsiCodePageOrUtf8WithMark) {
  TJGdata jg;
  jg.SendMem(u"cn\"$ＭＳ 明朝");
  jg.SendMem(u"ch 0 0 1 0 \"寸法");
  Save(jg);
  // The ANSI code page is 932 (a setting on Linux, the Japanese locale under Windows).
  EXPECT_EQ(Bytes(), "cn\"$\x82l\x82r \x96\xbe\x92\xa9\r\nch 0 0 1 0 \"\x90\xa1\x96@\r\n");
  jg.MojiCode = true;
  Save(jg);
  EXPECT_EQ(Bytes(),
            "\xEF\xBB\xBF"
            "cn\"$ＭＳ 明朝\r\nch 0 0 1 0 \"寸法\r\n");
  EXPECT_EQ(jg.t_MemN, 2);  // the buffer is left as it was
  EXPECT_EQ(jg.t_Mem[1], u"ch 0 0 1 0 \"寸法");
}

TEST_F(SaveTest, ABufferOf1001CommandsIsWrittenCompletelyInOrder) {
  TJGdata jg;
  std::string expected;
  // One command more than a block of 1000, so the save has to cross the point where the list grew.
  for (int i = 0; i < 1001; ++i) {
    const std::string line = "0 0 " + std::to_string(i + 1) + " 0";
    jg.SendMem(std::u16string(line.begin(), line.end()));
    expected += line + "\r\n";
  }
  Save(jg);
  EXPECT_EQ(Bytes(), expected);
}

TEST_F(SaveTest, AnExistingFileIsReplaced) {
  // Longer than the new content on purpose: overwriting without truncating would leave old bytes
  // after lg1.
  folder_.Write("JWC_TEMP.TXT", "old content that is longer\r\n");
  TJGdata jg;
  jg.SendMem(u"lg1");
  Save(jg);
  EXPECT_EQ(Bytes(), "lg1\r\n");
}

TEST_F(SaveTest, AFolderThatDoesNotExistCreatesNothing) {
  TJGdata jg;
  const fs::path missing = folder_.Path("missing") / "JWC_TEMP.TXT";
  EXPECT_FALSE(jg.SaveTempFile(missing.u16string()));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(folder_.Path("missing")));
}

TEST_F(SaveTest, CommandsSetByPositionAreSavedAsSet) {
  TJGdata jg;
  jg.S_Init();
  jg.S_LGrp(1);
  jg.S_Line(0, 0, 10, 0);
  jg.t_Mem[0] = u"lg2";
  jg.t_Mem[1] = u"cn\"$ＭＳ 明朝";
  // S_LGrp and S_Line queued one command each, so index 2 is a spare slot. The text is stored
  // there, but saving stops at t_MemN.
  jg.t_Mem[2] = u"not saved: past t_MemN";
  Save(jg);
  EXPECT_EQ(Bytes(), "lg2\r\ncn\"$\x82l\x82r \x96\xbe\x92\xa9\r\n");
}

#ifndef _WIN32
// When the new commands cannot be written, a complete exchange file is kept as it was (the
// host then reads its own input back, as after Cancel) and the failure is known. The file
// size limit makes every write fail; with SIGXFSZ ignored, as the programs choose at start,
// the save must not end the process nor leave the temporary file behind.
TEST_F(SaveTest, AFailedWriteKeepsTheCompleteFile) {
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  folder_.Write("JWC_TEMP.TXT", "hk 0\r\n");
  TJGdata jg;
  jg.SendMem(u"lg1");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tiny = saved;
  // Lowers only the soft limit. The hard limit stays, so the process may raise the soft one again
  // below without special rights.
  tiny.rlim_cur = 1;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  jg.SaveTempFile(Target().u16string());
  // The limit holds for the whole process, so it is lifted before the checks, which may themselves
  // need to write.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(jg.SaveFailed());
  EXPECT_EQ(Bytes(), "hk 0\r\n");
  // Counts the folder's entries: only the exchange file itself may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Root()), fs::directory_iterator()), 1);
  // A later successful save must clear the failure state, not just write the file.
  jg.SaveTempFile(Target().u16string());
  EXPECT_FALSE(jg.SaveFailed());
  EXPECT_EQ(Bytes(), "lg1\r\n");
}
#endif

}  // namespace
