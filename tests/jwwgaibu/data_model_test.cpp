// The drawing data: initial values, release and re-initialisation, block growth of the
// lists, the entity bookkeeping and the colour and line-type lookups.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"

namespace {

using testsupport::ReadLines;

// Every field as a new object has it (RGB aside, which DataInit leaves alone).
void ExpectInitialState(TJGdata& jg) {
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.Jikukaku, 0.0);
  EXPECT_EQ(jg.ZumenFile, u"");
  // The scale is 1 and not 0, so a group whose scale was never read still has a usable factor.
  for (int g = 0; g < 16; ++g) EXPECT_EQ(jg.LGrpScale[g], 1.0) << "group " << g;
  EXPECT_EQ(jg.ZumenXsize, 1189.0);
  EXPECT_EQ(jg.ZumenYsize, 841.0);
  // Text types are numbered from 1 to 10, and the array is indexed by that number directly.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(jg.Mojisyu[k].W, 3.0) << "text type " << k;
    EXPECT_EQ(jg.Mojisyu[k].H, 3.0) << "text type " << k;
    EXPECT_EQ(jg.Mojisyu[k].D, 0.0) << "text type " << k;
    EXPECT_EQ(jg.Mojisyu[k].C, 2) << "text type " << k;
  }
  EXPECT_FALSE(jg.Zusun);
  EXPECT_EQ(jg.AreaX1, 0.0);
  EXPECT_EQ(jg.AreaY1, 0.0);
  EXPECT_EQ(jg.AreaX2, 0.0);
  EXPECT_EQ(jg.AreaY2, 0.0);
  EXPECT_EQ(jg.CurLGrp, 0);
  EXPECT_EQ(jg.CurLay, 0);
  EXPECT_EQ(jg.CurCol, 1);
  EXPECT_EQ(jg.CurLtp, 1);
  EXPECT_EQ(jg.CurWid, 0);
  EXPECT_EQ(jg.CurMjs, 1);
  EXPECT_EQ(jg.CurMjsW, 2.0);
  EXPECT_EQ(jg.CurMjsH, 2.0);
  EXPECT_EQ(jg.CurMjsD, 0.0);
  EXPECT_EQ(jg.CurMjsC, 1);
  EXPECT_EQ(jg.CurFont, u"");

  // The size is asserted before the walk. A failed assertion leaves only this helper, so the
  // calling test still goes on.
  ASSERT_EQ(jg.IPoints.size(), 100u);
  for (const TJwwIndPoint& p : jg.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.sta, 0);
  }
  EXPECT_EQ(jg.IPointN, 0);
  EXPECT_FALSE(jg.WidF);
  ASSERT_EQ(jg.LGrpStat.size(), 16u);
  ASSERT_EQ(jg.LGrpName.size(), 16u);
  // Sixteen groups of sixteen layers each, held in one flat list.
  ASSERT_EQ(jg.LayStat.size(), 256u);
  ASSERT_EQ(jg.LayName.size(), 256u);
  for (int32_t v : jg.LGrpStat) EXPECT_EQ(v, 0);
  for (const auto& s : jg.LGrpName) EXPECT_EQ(s, u"");
  for (int32_t v : jg.LayStat) EXPECT_EQ(v, 0);
  for (const auto& s : jg.LayName) EXPECT_EQ(s, u"");

  const jww::WorkingState w = jg.WorkingState();
  // Raised flags mean that nothing has been written yet. The first command of each kind is then
  // queued even when its value equals the initial one checked below.
  EXPECT_TRUE(w.w_FlgLGrp);
  EXPECT_TRUE(w.w_FlgLay);
  EXPECT_TRUE(w.w_FlgCol);
  EXPECT_TRUE(w.w_FlgLtp);
  EXPECT_TRUE(w.w_FlgWid);
  EXPECT_TRUE(w.w_FlgMjs);
  EXPECT_TRUE(w.w_FlgMbs);
  EXPECT_TRUE(w.w_FlgFont);
  EXPECT_TRUE(w.w_FlgPCol);
  EXPECT_TRUE(w.w_FlgSCol);
  EXPECT_EQ(w.w_IPNo, 0);
  EXPECT_EQ(w.w_LGrp, 0);
  EXPECT_EQ(w.w_Lay, 0);
  EXPECT_EQ(w.w_Col, 1);
  EXPECT_EQ(w.w_Ltp, 1);
  EXPECT_EQ(w.w_Wid, 0);
  EXPECT_EQ(w.w_Mjs, 1);
  EXPECT_EQ(w.w_MjsW, 2.0);
  EXPECT_EQ(w.w_MjsH, 2.0);
  EXPECT_EQ(w.w_MjsD, 0.0);
  EXPECT_EQ(w.w_MjsC, 1);
  EXPECT_EQ(w.w_Mbs, 0);
  // Nine characters: full-width Ｍ and Ｓ, then an ordinary blank before the katakana.
  EXPECT_EQ(w.w_Font, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
  // Counted in UTF-16 units, including both angle brackets and the blank. A full-width blank would
  // give the same count, so the comparison above is the one that tells them apart.
  EXPECT_EQ(w.w_Font.size(), 9u);
  EXPECT_EQ(w.w_Attr, 0);
  EXPECT_EQ(w.w_CrvNo, 0);
  EXPECT_FALSE(w.w_CrvFl);
  EXPECT_FALSE(w.w_DimFl);
  EXPECT_EQ(w.w_PtCol, 1);
  EXPECT_EQ(w.w_SlCol, 0);

  const TJwwEntLine& sun = jg.EntSunLine;
  EXPECT_EQ(sun.att.IPNo, 0);
  EXPECT_EQ(sun.att.LGrp, 0);
  EXPECT_EQ(sun.att.Lay, 0);
  EXPECT_EQ(sun.att.Col, 1);
  EXPECT_EQ(sun.att.Ltp, 1);
  EXPECT_EQ(sun.att.Wid, 0);
  EXPECT_EQ(sun.att.Attr, 0);
  EXPECT_EQ(sun.CrvNo, 0);
  EXPECT_EQ(sun.x1, 0.0);
  EXPECT_EQ(sun.y1, 0.0);
  // The only coordinate that does not start at 0: the initial line runs from (0, 0) to (1, 0) and
  // so has a length and a direction.
  EXPECT_EQ(sun.x2, 1.0);
  EXPECT_EQ(sun.y2, 0.0);

  const int32_t counts[] = {jg.EntN,     jg.EntLineN, jg.EntCircN, jg.EntArcN,  jg.EntTextN,
                            jg.EntPntN,  jg.EntMarkN, jg.EntDimN,  jg.EntBlkN,  jg.EntSld2N,
                            jg.EntSld3N, jg.EntSld4N, jg.EntSldCN, jg.EntSldEN, jg.EntSldON,
                            jg.EntSldGN, jg.t_MemN,   jg.t_PLineN};
  for (int32_t c : counts) EXPECT_EQ(c, 0);
  const int32_t lengths[] = {
      jg.EntNo.Length(),   jg.EntLine.Length(), jg.EntCirc.Length(),
      jg.EntArc.Length(),  jg.EntText.Length(), jg.EntPnt.Length(),
      jg.EntMark.Length(), jg.EntDim.Length(),  jg.EntBlk.Length(),
      jg.EntSld2.Length(), jg.EntSld3.Length(), jg.EntSld4.Length(),
      jg.EntSldC.Length(), jg.EntSldE.Length(), jg.EntSldO.Length(),
      jg.EntSldG.Length(), jg.t_Mem.Length(),   static_cast<int32_t>(jg.t_PLine.size())};
  // The lists start with no storage at all; the first block of 1000 is allocated when the first
  // entry is stored.
  for (int32_t l : lengths) EXPECT_EQ(l, 0);
  EXPECT_EQ(jg.aCol, 0);
  EXPECT_EQ(jg.aSCol, 0);
}

// Changes every kind of field away from its initial value.
void FillWithData(TJGdata& jg) {
  // The attribute lines come before the entities, and the entity lines store one entry of every
  // kind, fifteen in all. The line and the text following msg belong to the dimension and are not
  // counted as a line and a text of their own.
  ReadLines(jg, {u"hk 30",
                 u"file=C:\\a b.jww",
                 u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2",
                 u"hzs 420 297",
                 u"hcw 1 1 1 1 1 1 1 1 1 1",
                 u"hcc 5 5 5 5 5 5 5 5 5 5",
                 u"bz",
                 u"hn 1 2 3 4",
                 u"hrgb 1 2 3 4 5 6 7 8",
                 u"lg3 1",
                 u"ly4 2",
                 u"lgnName",
                 u"lynLayer",
                 u"lc5",
                 u"lt2",
                 u"lw3",
                 u"cn\"$Font",
                 u"cn0 1 2 3 4",
                 u"cc2",
                 u"pn7",
                 u"hp5 1 2",
                 u"hhp5",
                 u"z1",
                 u"pl",
                 u"0 0 1 1",
                 u"ci 0 0 1",
                 u"ci 0 0 1 0 90 1 0",
                 u"ch 0 0 1 0 \"a",
                 u"pt 1 2",
                 u"pt 1 2 1 0 3",
                 u"BL 0 0 b",
                 u"sl 0 0 1 0",
                 u"sl 0 0 1 0 1 1",
                 u"sl 0 0 1 0 1 1 0 1",
                 u"sc 0 0 1 1 0 0 90 0",
                 u"se 0 0 1 1 0 0 90 0",
                 u"so 0 0 2 1 0 0 90 1",
                 u"sg 0 0 2 1 0 0 90 1",
                 u"msg",
                 u"0 0 5 0",
                 u"cs 0 0 1 0 \"5"});
  jg.S_Init();
  // Reading fills the entity lists but not the command buffer or the polyline list, so this call
  // and the next give each of them one entry.
  jg.SendMem(u"x");
  jg.S_PLineSet(0, 0, 1, 1);
  jg.aCol = 3;
  jg.aSCol = 4;
}

TEST(DataModelTest, NewObjectHasEveryInitialValue) {
  TJGdata jg;
  ExpectInitialState(jg);
  // RGB is checked only here and not in the shared helper, because DataInit leaves it as it is.
  for (int k = 0; k <= 356; ++k) EXPECT_EQ(jg.RGB[k], 0);
}

TEST(DataModelTest, DataFreeThenDataInitGivesANewObjectExceptRgb) {
  TJGdata jg;
  FillWithData(jg);
  ASSERT_EQ(jg.EntN, 15);  // every entity kind once
  // Makes sure the table really was filled; otherwise the last check could not tell a kept value
  // from a cleared one.
  ASSERT_EQ(jg.RGB[8], 8);
  jg.DataFree();
  jg.DataInit();
  ExpectInitialState(jg);
  EXPECT_EQ(jg.RGB[8], 8);
}

TEST(DataModelTest, DataInitAloneEmptiesAFilledObject) {
  TJGdata jg;
  FillWithData(jg);
  // Without DataFree before it, DataInit has to drop the old list contents and counts by itself.
  jg.DataInit();
  ExpectInitialState(jg);
}

TEST(DataModelTest, DataFreeReleasesStorageAndKeepsCounts) {
  TJGdata jg;
  FillWithData(jg);
  jg.DataFree();
  // After DataFree the counts no longer match the lists: EntN is still 15 while EntNo has length
  // 0. Code that walks by count must also respect the length until DataInit has run.
  EXPECT_EQ(jg.EntN, 15);
  EXPECT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.t_MemN, 1);
  EXPECT_EQ(jg.t_PLineN, 1);
  EXPECT_EQ(jg.EntNo.Length(), 0);
  EXPECT_EQ(jg.EntLine.Length(), 0);
  EXPECT_EQ(jg.EntSldG.Length(), 0);
  EXPECT_EQ(jg.t_Mem.Length(), 0);
  EXPECT_TRUE(jg.t_PLine.empty());
  // The tables of fixed size are released too, so indexing them is not valid again until DataInit
  // has restored their 100, 16 and 256 entries.
  EXPECT_TRUE(jg.IPoints.empty());
  EXPECT_TRUE(jg.LGrpStat.empty());
  EXPECT_TRUE(jg.LGrpName.empty());
  EXPECT_TRUE(jg.LayStat.empty());
  EXPECT_TRUE(jg.LayName.empty());
}

TEST(DataModelTest, EntityListGrowsInBlocksOf1000) {
  TJGdata jg;
  // Repeated calls on one object append; reading does not reset the lists.
  for (int i = 0; i < 1000; ++i) ReadLines(jg, {u"0 0 1 1"});
  EXPECT_EQ(jg.EntLineN, 1000);
  EXPECT_EQ(jg.EntLine.Length(), 1000);
  EXPECT_EQ(jg.EntNo.Length(), 1000);
  ReadLines(jg, {u"0 0 1 1"});
  EXPECT_EQ(jg.EntLineN, 1001);
  EXPECT_EQ(jg.EntLine.Length(), 2000);
  EXPECT_EQ(jg.EntNo.Length(), 2000);
  EXPECT_EQ(jg.EntLine[1000].x2, 1.0);
  // Each kind grows with its own count. Only the order list grows along with the lines, since it
  // takes one entry for every entity.
  EXPECT_EQ(jg.EntCirc.Length(), 0);  // other kinds untouched
}

// Spare slots are built only when written; every slot not written reads as a zeroed element,
// and slots given up by a shorter length come back zeroed.
TEST(DataModelTest, EntityListSlotsReadZeroedUntilWritten) {
  jww::BlockList<TJwwEntText> list;
  // The length can be set to any value and need not be a multiple of the block size.
  list.SetLength(2500);
  // Reads go through a const reference, because the non-const index is the writing access and may
  // build the slot it returns.
  const auto& read = list;
  EXPECT_EQ(read[2499].x1, 0.0);
  EXPECT_TRUE(read[1].st.empty());
  list[1500].st = u"far slot, written first";
  list[1500].x1 = 3;
  EXPECT_TRUE(read[0].st.empty());  // written slots before it were built zeroed
  EXPECT_TRUE(read[1499].st.empty());
  EXPECT_EQ(read[1500].st, u"far slot, written first");
  EXPECT_EQ(read[2000].x1, 0.0);

  list.SetLength(1200);  // gives up slot 1500 but keeps its block
  list.SetLength(1600);
  // Slot 1500 is inside the length again and its block was never released, so the old text would
  // reappear if shortening did not clear it.
  EXPECT_TRUE(read[1500].st.empty());
  EXPECT_EQ(read[1500].x1, 0.0);
  list[1100].fo = u"kept";
  list.SetLength(500);  // gives up two blocks
  list.SetLength(3000);
  EXPECT_TRUE(read[1100].fo.empty());
  // Writes the last valid index, inside a block that was given up and had to be provided again.
  list[2999].fo = u"last";
  EXPECT_EQ(read[2999].fo, u"last");
  list.Clear();
  EXPECT_EQ(list.Length(), 0);
}

// The counts are public fields: a caller may set them by hand, and DataFree keeps them while
// releasing the lists. Storing, echoing and saving then never reach outside a list (the
// sanitized build checks every access): a new entry grows its list to take it, a negative
// count starts again from 0, and walks read only what the lists hold.
TEST(DataModelTest, CountsOutOfStepWithTheirListsStayInsideThem) {
  struct Case {
    const char* name;
    // Applied after the object has been filled, so the lists hold real entries that the counts
    // then contradict.
    std::function<void(TJGdata&)> misuse;
  };
  // clang-format off
  const Case cases[] = {
      {"lists released by DataFree", [](TJGdata& jg) { jg.DataFree(); }},
      {"counts raised by hand",
       [](TJGdata& jg) {
         jg.EntN = 1500;
         jg.EntLineN = 2500;
         jg.EntTextN = 7;
         jg.t_MemN = 1200;
       }},
      {"negative counts",
       [](TJGdata& jg) {
         jg.EntN = -3;
         jg.EntLineN = -7;
         jg.t_MemN = -2;
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    FillWithData(jg);
    c.misuse(jg);
    jg.S_Init();
    // Nothing is checked on the output of these walks. They run for their accesses alone, which
    // must stay within the lists in each of the three cases.
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    int32_t cn = 1;
    jg.S_EntLine(0, 0, cn, -1, -1, -1, -1, -1);
    // Position 6 is the last one a count of 7 would allow, although only one text was stored. In
    // the DataFree case the list has no slot at all.
    jg.S_EntText(6, -1, -1, -1, -1);

    jg.A_Line(1, 2, 3, 4);
    jg.SendMem(u"h#after");
    // The new entry sits at count - 1. With EntLineN raised to 2500 that lies beyond the first
    // block, so the list has to grow several blocks at once; from -7 the count restarts and the
    // entry is the first.
    const int32_t line = jg.EntLineN - 1;
    ASSERT_GE(line, 0);
    ASSERT_LT(line, jg.EntLine.Length());
    EXPECT_EQ(jg.EntLine[line].x2, 3.0);
    ASSERT_GE(jg.EntN, 1);
    ASSERT_LT(jg.EntN - 1, jg.EntNo.Length());
    EXPECT_EQ(jg.EntNo[jg.EntN - 1].yn, kJwwLine);
    // The order entry must refer to the position where the line was really stored, also when the
    // count of lines and the count of all entities were wrong by different amounts.
    EXPECT_EQ(jg.EntNo[jg.EntN - 1].no, line);
    ASSERT_LT(jg.t_MemN - 1, jg.t_Mem.Length());
    EXPECT_EQ(jg.t_Mem[jg.t_MemN - 1], u"h#after");
  }
}

TEST(DataModelTest, OrderListGrowsFromItsOwnCount) {
  TJGdata jg;
  ReadLines(jg, {u"ci 0 0 1"});
  EXPECT_EQ(jg.EntNo.Length(), 1000);
  // SetEntNo adds only order entries. The circle took the first, so 999 more fill the block
  // exactly without storing any line.
  for (int i = 1; i < 1000; ++i) jg.SetEntNo(kJwwLine, i);
  EXPECT_EQ(jg.EntN, 1000);
  EXPECT_EQ(jg.EntNo.Length(), 1000);
  // Entry 1001 makes the list grow, and the entry written at index 0 must survive the growth.
  jg.SetEntNo(kJwwText, 7);
  EXPECT_EQ(jg.EntNo.Length(), 2000);
  EXPECT_EQ(jg.EntNo[1000].yn, kJwwText);
  EXPECT_EQ(jg.EntNo[1000].no, 7);
  EXPECT_EQ(jg.EntNo[0].yn, kJwwCircle);
  EXPECT_EQ(jg.EntNo[0].no, 0);
}

TEST(DataModelTest, EntitiesAreIndexedInStoringOrder) {
  TJGdata jg;
  ReadLines(jg, {u"0 0 1 1", u"ci 0 0 1", u"0 0 2 2", u"pt 1 1"});
  // The second number counts within a kind, so the second line gets 1 although it is the third
  // entity stored.
  const TJwwEntNo expected[] = {{kJwwLine, 0}, {kJwwCircle, 0}, {kJwwLine, 1}, {kJwwPoint, 0}};
  ASSERT_EQ(jg.EntN, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(jg.EntNo[i].yn, expected[i].yn) << i;
    EXPECT_EQ(jg.EntNo[i].no, expected[i].no) << i;
  }
}

TEST(DataModelTest, SetEntAttrTakesTheStateInForceNotTheCurrentAttributes) {
  TJGdata jg;
  // The current attributes are set to 9, a value used by none of the settings below, so taking any
  // field from them would show at once.
  jg.CurLGrp = 9;
  jg.CurCol = 9;
  jg.CurLtp = 9;
  // The point number has no setter call here; it enters the state by reading a line.
  ReadLines(jg, {u"hhp3"});
  jg.A_LGrp(4);
  jg.A_Lay(5);
  jg.A_Col(6, 0);
  jg.A_Ltp(7, 0);
  jg.A_Wid(8);
  jg.A_Attr(16);
  TJwwEntAttr at;
  jg.SetEntAttr(at);
  EXPECT_EQ(at.IPNo, 3);
  EXPECT_EQ(at.LGrp, 4);
  EXPECT_EQ(at.Lay, 5);
  EXPECT_EQ(at.Col, 6);
  EXPECT_EQ(at.Ltp, 7);
  EXPECT_EQ(at.Wid, 8);
  EXPECT_EQ(at.Attr, 16);
}

TEST(DataModelTest, CopyEntAttrCopiesAllSevenFields) {
  TJGdata jg;
  // Seven different values, so two fields swapped in the copy would be noticed. The target is the
  // first argument of the copy, the source the second.
  const TJwwEntAttr source{1, 2, 3, 4, 5, 6, 7};
  TJwwEntAttr target;
  jg.CopyEntAttr(target, source);
  EXPECT_EQ(target.IPNo, 1);
  EXPECT_EQ(target.LGrp, 2);
  EXPECT_EQ(target.Lay, 3);
  EXPECT_EQ(target.Col, 4);
  EXPECT_EQ(target.Ltp, 5);
  EXPECT_EQ(target.Wid, 6);
  EXPECT_EQ(target.Attr, 7);
}

struct LookupCase {
  int32_t in;
  int32_t out;
};

TEST(DataModelTest, GetColorItems) {
  TJGdata jg;
  // A value that no tested position maps to, so 42 in a result can only have come from CurCol.
  jg.CurCol = 42;
  // clang-format off
  const LookupCase cases[] = {
      {0, 42},       {-3, 42},
      {1, 1},        {9, 9},
      {10, 101},     {25, 116},
      {INT_MIN, 42}, {INT_MAX, INT_MIN + 90}};  // wraps as 32-bit arithmetic does
  // Positions up to 0 give the current colour, 1 to 9 stay as they are, and from 10 on 91 is
  // added, so 25 becomes 116. INT_MAX has no upper check and wraps to a negative number.
  for (const LookupCase& c : cases) EXPECT_EQ(jg.GetColorItems(c.in), c.out) << c.in;
}

TEST(DataModelTest, GetLtypeItems) {
  TJGdata jg;
  jg.CurLtp = 42;
  const LookupCase cases[] = {{0, 42},  {-1, 42}, {1, 1},   {9, 9},
                              {10, 11}, {18, 19}, {19, 31}, {20, 32}};
  // Positions 1 to 9 stay, 10 to 18 move up by one, and from 19 on 12 is added: 18 gives 19, but
  // 19 gives 31.
  for (const LookupCase& c : cases) EXPECT_EQ(jg.GetLtypeItems(c.in), c.out) << c.in;
}

TEST(DataModelTest, GetColorDisp) {
  TJGdata jg;
  struct DispCase {
    int32_t col, r, g, b;
  };
  // clang-format on
  // clang-format off
  const DispCase table[] = {
      {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
      {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
      {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
      {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
      {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
      {116, 128, 128, 128},
  };
  // clang-format on
  for (const DispCase& c : table) {
    // Red is the lowest byte. Colour 1 has red 0, green 192 and blue 192, so 192 * 256 + 192 *
    // 65536 = 12632064.
    EXPECT_EQ(jg.GetColorDisp(c.col), c.r + c.g * 256 + c.b * 65536) << c.col;
  }
  // The literal number guards the packing order independently of the formula used for the table.
  EXPECT_EQ(jg.GetColorDisp(1), 12632064);
  // Numbers outside 1 to 9 and 101 to 116 give 0, which is also the value of black colours such as
  // 2, so the result cannot be used to detect an unknown number.
  for (int32_t other : {0, -1, 10, 50, 100, 117, 255})
    EXPECT_EQ(jg.GetColorDisp(other), 0) << other;
}

// ---- Walking the lists -----------------------------------------------------------------

// A view holds exactly the entries the count gives, never a spare slot, never past the list.
TEST(DataModelTest, EntityViewsHoldTheCountedEntries) {
  TJGdata jg;
  jg.A_Line(0, 0, 1, 0);
  jg.A_Circle(0, 0, 1);
  jg.A_Line(0, 0, 2, 0);
  std::vector<double> ends;
  for (const TJwwEntLine& line : jww::Entities<kJwwLine>(jg)) ends.push_back(line.x2);
  EXPECT_EQ(ends, (std::vector<double>{1, 2}));
  EXPECT_EQ(jww::Entities<kJwwLine>(jg).size(), 2);
  // A kind that was never stored has an empty list, and its view is simply empty.
  EXPECT_EQ(jww::Entities<kJwwArc>(jg).size(), 0);
  for (TJwwEntLine& line : jww::Entities<kJwwLine>(jg)) line.y1 = 7;  // writable
  EXPECT_EQ(jg.EntLine[1].y1, 7.0);

  std::vector<int32_t> kinds;
  const TJGdata& constant = jg;
  for (const TJwwEntNo& entry : jww::EntityOrder(constant)) kinds.push_back(entry.yn);
  // The order list is walked across the kinds, so the circle appears between the two lines, while
  // the line view above skips it.
  EXPECT_EQ(kinds, (std::vector<int32_t>{kJwwLine, kJwwCircle, kJwwLine}));

  // Counts set by hand are held to the list.
  jg.EntLineN = 5000;
  // The view ends at the list's length when the count is larger, so in that state it does include
  // the spare slots. A negative count gives an empty view.
  EXPECT_EQ(jww::Entities<kJwwLine>(jg).size(), jg.EntLine.Length());
  jg.EntLineN = -3;
  EXPECT_TRUE(jww::Entities<kJwwLine>(jg).empty());
  // Kept in a variable so that begin and end come from the same view when they are compared.
  auto circles = jww::Entities<kJwwCircle>(constant);
  auto it = circles.begin();
  EXPECT_EQ(it.Index(), 0);
  EXPECT_EQ(it->cr, 1.0);
  // With one circle stored, a single step reaches the end and not the next spare slot of the
  // block.
  EXPECT_EQ(++it, circles.end());
}

// The exchange file: argument 1 when given (UTF-8 on Linux), else the host's file beside
// the program.
TEST(DataModelTest, ExchangeFilePathFromTheCommandLine) {
  // An array and not a literal, because argv elements point to char that may be modified.
  char program[] = "tool";
  char* alone[] = {program, nullptr};
#ifdef _WIN32
  // Windows reads the process's own wide command line, whatever argv holds.
  const std::vector<std::u16string> own = platform::CommandLineArguments(1, alone);
  // The test program's own arguments decide the result here, so the expectation follows the same
  // rule: argument 1 if there is one, else the default path.
  EXPECT_EQ(jww::ExchangeFilePath(1, alone),
            own.size() >= 2 ? own[1] : platform::ProgramFolder() + u"JWC_TEMP.TXT");
#else
  EXPECT_EQ(jww::ExchangeFilePath(1, alone), platform::ProgramFolder() + u"JWC_TEMP.TXT");
  char file[] = "/tmp/\xE5\x9B\xB3\xE9\x9D\xA2/JWC_TEMP.TXT";  // 図面
  char* given[] = {program, file, nullptr};
  // The argument is taken as the complete path and converted from UTF-8; neither the program
  // folder nor the default name is added to it.
  EXPECT_EQ(jww::ExchangeFilePath(2, given), u"/tmp/図面/JWC_TEMP.TXT");
#endif
}

}  // namespace
