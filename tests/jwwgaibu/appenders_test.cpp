// Appenders: the attribute setters seen through the entities appended after them, the
// refusal tests and adjustments of each entity appender, the index bookkeeping, and the
// explicit-attribute overloads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// The seven attribute fields in a form that compares and prints.
std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> Fields(
    const TJwwEntAttr& a) {
  // The tuple gives whole-record comparison, and a failure prints all seven values together. The
  // order is that of the braces in TJwwEntAttr{0, 2, 3, 4, 5, 6, 1}. A field left out here would
  // go uncompared in the tests that use this function.
  return {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
}

// The count EntLineN marks the end, not Length(), because the list is allocated in blocks and its
// tail is unused. At least one line must have been appended: with a count of 0 the index would be
// -1.
const TJwwEntAttr& LastLineAttr(const TJGdata& jg) { return jg.EntLine[jg.EntLineN - 1].att; }
const TJwwEntText& LastText(const TJGdata& jg) { return jg.EntText[jg.EntTextN - 1]; }

// ---- Attribute setters ------------------------------------------------------------------

struct SetterCase {
  const char* name;
  // Runs on a fresh object, after the current attributes are set and before anything is appended.
  std::function<void(TJGdata&)> set;
  std::function<int32_t(const TJGdata&)> stored;  // read from the entity appended next
  // Held as int32_t, so a case can probe only a field that fits one, such as a colour, a width or
  // a flag set.
  int32_t expected;
};

// These readers are shared by several rows; a field probed more rarely has its lambda written in
// the row itself.
int32_t LineCol(const TJGdata& jg) { return LastLineAttr(jg).Col; }
int32_t LineWid(const TJGdata& jg) { return LastLineAttr(jg).Wid; }
int32_t LineAttr(const TJGdata& jg) { return LastLineAttr(jg).Attr; }

// The host's current attributes in these cases: colour 6, line type 4, width 9, text type 3,
// font "<cur>".
// clang-format off
const SetterCase kSetterCases[] = {
    {"layer group without a range test", [](TJGdata& d) { d.A_LGrp(20); },
     [](const TJGdata& d) { return LastLineAttr(d).LGrp; }, 20},
    {"layer without a range test", [](TJGdata& d) { d.A_Lay(-3); },
     [](const TJGdata& d) { return LastLineAttr(d).Lay; }, -3},
    {"colour number", [](TJGdata& d) { d.A_Col(7, 0); }, LineCol, 7},
    {"colour list position 10", [](TJGdata& d) { d.A_Col(10, 1); }, LineCol, 101},
    {"colour list position 0 is the current colour", [](TJGdata& d) { d.A_Col(0, 1); }, LineCol, 6},
    {"line type list position 18", [](TJGdata& d) { d.A_Ltp(18, 1); },
     [](const TJGdata& d) { return LastLineAttr(d).Ltp; }, 19},
    {"line type number", [](TJGdata& d) { d.A_Ltp(18, 0); },
     [](const TJGdata& d) { return LastLineAttr(d).Ltp; }, 18},
    {"width -1 is the current width", [](TJGdata& d) { d.A_Wid(-1); }, LineWid, 9},
    {"width 30000", [](TJGdata& d) { d.A_Wid(30000); }, LineWid, 30000},
    {"width 40000 becomes 0", [](TJGdata& d) { d.A_Wid(40000); }, LineWid, 0},
    {"width -2 becomes 0", [](TJGdata& d) { d.A_Wid(-2); }, LineWid, 0},
    {"flags 24: bit 16 replaces bit 8", [](TJGdata& d) { d.A_Attr(24); }, LineAttr, 16},
    {"flags 12", [](TJGdata& d) { d.A_Attr(12); }, LineAttr, 12},
    {"flags 63: other bits are ignored", [](TJGdata& d) { d.A_Attr(63); }, LineAttr, 23},
    {"text setting 8", [](TJGdata& d) { d.A_Mbs(8); },
     [](const TJGdata& d) { return LastText(d).cc; }, 8},
    {"text setting 9 becomes 0", [](TJGdata& d) { d.A_Mbs(9); },
     [](const TJGdata& d) { return LastText(d).cc; }, 0},
    {"point colour", [](TJGdata& d) { d.A_PCol(5, 0); },
     [](const TJGdata& d) { return d.EntPnt[d.EntPntN - 1].att.Col; }, 5},
    {"point colour from the list", [](TJGdata& d) { d.A_PCol(11, 1); },
     [](const TJGdata& d) { return d.EntMark[d.EntMarkN - 1].att.Col; }, 102},
    {"solid colour", [](TJGdata& d) { d.A_SCol(255); },
     [](const TJGdata& d) { return d.EntSld2[d.EntSld2N - 1].Color; }, 255},
    {"solid colour 16777216 becomes 0", [](TJGdata& d) { d.A_SCol(16777216); },
     [](const TJGdata& d) { return d.EntSld3[d.EntSld3N - 1].Color; }, 0},
    {"solid colour -1 becomes 0", [](TJGdata& d) { d.A_SCol(-1); },
     [](const TJGdata& d) { return d.EntSld4[d.EntSld4N - 1].Color; }, 0},
    {"solid colour from components", [](TJGdata& d) { d.A_SColRGB(1, 2, 3); },
     [](const TJGdata& d) { return d.EntSldC[d.EntSldCN - 1].Color; }, 1 + 2 * 256 + 3 * 65536},
    {"solid colour components out of range become 0", [](TJGdata& d) { d.A_SColRGB(255, -1, 256); },
     [](const TJGdata& d) { return d.EntSldO[d.EntSldON - 1].Color; }, 255},
};
// clang-format on

void AppendOneOfEach(TJGdata& d) {
  // Every list a setter case reads must receive an entity here, and the arguments are chosen so
  // that none is refused: the line has length 1, the corners differ, the flatness is 1. A refused
  // entity would leave its count at 0 and the case would read index -1.
  d.A_Line(0, 0, 1, 0);
  d.A_Ten(1, 1);
  d.A_Mark(1, 1, 1, 0, 1);
  d.A_Text(0, 0, 0, 1, 0, u"A");
  d.A_Solid2(0, 0, 1, 1);
  d.A_Solid3(0, 0, 1, 0, 1, 1);
  d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
  d.A_SolidC(0, 0, 1, 1, 0, 0, 90, 0);
  // The last argument is the inner radius, which must be above 0 and below the outer one; here 1
  // against 2.
  d.A_SolidO(0, 0, 2, 1, 0, 0, 90, 1);
}

TEST(AppenderSetters, SeenThroughTheNextAppendedEntity) {
  for (const SetterCase& c : kSetterCases) {
    TJGdata d;
    // Set before the setter runs, since some cases resolve to these values: colour list position 0
    // gives 6 and width -1 gives 9. The three numbers differ, so a mix-up of fields would show.
    d.CurCol = 6;
    d.CurLtp = 4;
    d.CurWid = 9;
    c.set(d);
    AppendOneOfEach(d);
    // Two rows worked through: flags 63 are 32+16+8+4+2+1; 32 is ignored and 16 displaces 8,
    // leaving 16+4+2+1 = 23. The components 255, -1 and 256 are judged one by one, so the last two
    // become 0 and the colour is 255 + 0 * 256 + 0 * 65536 = 255.
    EXPECT_EQ(c.stored(d), c.expected) << c.name;
    EXPECT_EQ(d.t_MemN, 0) << c.name;  // appenders never queue commands
  }
}

TEST(AppenderSetters, WidthDoesNotDependOnAWidthLineInTheInput) {
  // Both states of WidF must give the same stored width, so the setter may not be made conditional
  // on it.
  for (const bool widF : {false, true}) {
    TJGdata d;
    d.WidF = widF;
    d.A_Wid(12);
    d.A_Line(0, 0, 1, 0);
    EXPECT_EQ(LastLineAttr(d).Wid, 12);
  }
}

TEST(AppenderSetters, FlagsStayInForceForEveryFollowingEntity) {
  TJGdata d;
  d.A_Attr(4);
  d.A_Line(0, 0, 1, 0);
  // A second entity of another kind shows that the first append does not use the flags up; they
  // hold until the next A_Attr.
  d.A_Circle(0, 0, 1);
  EXPECT_EQ(LastLineAttr(d).Attr, 4);
  EXPECT_EQ(d.EntCirc[0].att.Attr, 4);
}

TEST(AppenderSetters, DisplayColours) {
  // No entity is appended here: aCol is read straight after each setter. A_Col, A_PCol and A_Mjs
  // all write that one field, so each expectation has to follow its own call, and each expected
  // value differs from the one before it.
  TJGdata d;
  d.A_Col(1, 0);
  // The lowest byte is red: 0 + 192 * 256 + 192 * 65536 = 12632064.
  EXPECT_EQ(d.aCol, 12632064);  // 0, 192, 192
  d.A_PCol(10, 1);              // colour 101, black
  EXPECT_EQ(d.aCol, 0);
  d.A_Mjs(0, 2, 2, 0, 102, 0);
  // Colour 102 shows as 255, which is full red with no green or blue. The colour counts here
  // because type 0 is the free type, whose colour is the one given.
  EXPECT_EQ(d.aCol, 255);
  d.A_SCol(0x123456);
  EXPECT_EQ(d.aSCol, 0x123456);  // the 24-bit colour itself
  d.A_SColRGB(0, 0, 255);
  EXPECT_EQ(d.aSCol, 255 * 65536);
}

struct FontCase {
  // A narrow label for the failure message; the 16-bit string that is passed to A_Font is in
  // given16.
  const char* given;
  const char16_t* given16;
  // A single blank is stored as it is, since only an empty name or "<>" stands for the current
  // font.
  const char16_t* stored;
};

// clang-format off
const FontCase kFontCases[] = {
    {"empty", u"", u"<cur>"},
    {"<>", u"<>", u"<cur>"},
    {"named", u"<F>", u"<F>"},
    {"blank", u" ", u" "},
};
// clang-format on

TEST(AppenderSetters, FontEmptyOrAngleBracketsOnlyIsTheCurrentFont) {
  for (const FontCase& c : kFontCases) {
    TJGdata d;
    // The current font has to be known before A_Font is called with an empty name, as in the
    // host's order: settings first, then the tool's output.
    d.CurFont = u"<cur>";
    d.A_Font(c.given16);
    d.A_Text(0, 0, 0, 1, 0, u"A");
    EXPECT_EQ(LastText(d).fo, c.stored) << c.given;
  }
}

TEST(AppenderSetters, ColourSetterChangesWhatTheColourCommandComparesWith) {
  TJGdata d;
  d.S_Init();
  d.S_Col(3, 0);
  // A_Col changes the same working colour that S_Col compares with, but queues nothing. The
  // following S_Col(7, 0) therefore finds 7 already in force and writes no line, so "lc3" from the
  // first call is the only command in the queue.
  d.A_Col(7, 0);
  d.S_Col(7, 0);
  ASSERT_EQ(d.t_MemN, 1);
  EXPECT_EQ(d.t_Mem[0], u"lc3");
}

// ---- Text types -------------------------------------------------------------------------

struct TextTypeCase {
  const char* name;
  // The type that the numbers 11 and -1 resolve through; rows giving a type directly use 1, which
  // must not reach the stored text.
  int32_t curMjs;
  std::function<void(TJGdata&)> set;
  // The type number expected in the record after resolving, so 11 with a current type of 3 is
  // expected as 3.
  int32_t cn;
  double mw, mh, md;
  int32_t col;
};

// Text type 3 of the drawing is 4 by 5, spacing 0.25, colour 6; the host's current free type
// is 1.5 by 2.5, spacing 0.5, colour 7.
// clang-format off
const TextTypeCase kTextTypeCases[] = {
    {"numbered type takes the drawing's sizes and colour", 1,
     [](TJGdata& d) { d.A_Mjs(3, 9, 9, 9, 9, 0); }, 3, 4, 5, 0.25, 6},
    {"free type takes the given sizes and colour", 1,
     [](TJGdata& d) { d.A_Mjs(0, 2, 3, 0.5, 4, 0); }, 0, 2, 3, 0.5, 4},
    {"free type colour from the list", 1, [](TJGdata& d) { d.A_Mjs(0, 2, 3, 0.5, 10, 1); }, 0, 2,
     3, 0.5, 101},
    {"type 11 is the current numbered type", 3, [](TJGdata& d) { d.A_Mjs(11, 2, 3, 0.5, 4, 0); },
     3, 4, 5, 0.25, 6},
    {"type -1 is the current free type with its sizes", 0,
     [](TJGdata& d) { d.A_Mjs(-1, 2, 3, 0.5, 4, 0); }, 0, 1.5, 2.5, 0.5, 7},
};
// clang-format on

TEST(AppenderTextTypes, TextTakesItsSizesAndColourFromTheTypeInForce) {
  for (const TextTypeCase& c : kTextTypeCases) {
    TJGdata d;
    // The order is width, height, spacing, colour. These values, the free type's and the arguments
    // in the rows all differ, which lets a failure tell which source was used. With type -1 and a
    // current type of 0, the arguments 2, 3, 0.5, 4 are passed over and 1.5, 2.5, 0.5, 7 are
    // stored.
    d.Mojisyu[3] = {4, 5, 0.25, 6};
    d.CurMjs = c.curMjs;
    d.CurMjsW = 1.5;
    d.CurMjsH = 2.5;
    d.CurMjsD = 0.5;
    d.CurMjsC = 7;
    c.set(d);
    d.A_Text(0, 0, 0, 1, 0, u"A");
    const TJwwEntText& t = LastText(d);
    EXPECT_EQ(t.cn, c.cn) << c.name;
    EXPECT_EQ(t.mw, c.mw) << c.name;
    EXPECT_EQ(t.mh, c.mh) << c.name;
    EXPECT_EQ(t.md, c.md) << c.name;
    EXPECT_EQ(t.att.Col, c.col) << c.name;
  }
}

TEST(AppenderTextTypes, FreeTypeSizesAreSetWhateverTheType) {
  TJGdata d;
  d.A_Mjs(0, 2, 3, 0.5, 4, 0);
  // The first call leaves 2 and 4 in the size and colour fields, so reading 9 shows that the
  // second call wrote them, even though a text of type 5 takes its sizes from the drawing.
  d.A_Mjs(5, 9, 9, 9, 9, 0);
  EXPECT_EQ(d.WorkingState().w_Mjs, 5);
  EXPECT_EQ(d.WorkingState().w_MjsW, 9);  // stored whatever the type
  EXPECT_EQ(d.WorkingState().w_MjsC, 9);
}

// ---- Entity appenders: refusals and adjustments -----------------------------------------

struct RefusalCase {
  const char* name;
  std::function<void(TJGdata&)> append;
  // The limits are not alike: a line of exactly 1e-10 is accepted while a circle of radius 1e-10
  // is refused. Flatness 0 is accepted for an arc but refused for the circular solids, and an
  // unknown marker code is corrected instead of refused.
  bool appended;
};

// clang-format off
const RefusalCase kRefusalCases[] = {
    {"line of two equal points", [](TJGdata& d) { d.A_Line(1, 1, 1, 1); }, false},
    {"line shorter than the tolerance", [](TJGdata& d) { d.A_Line(0, 0, 5e-11, -5e-11); }, false},
    {"line of exactly the tolerance", [](TJGdata& d) { d.A_Line(0, 0, 1e-10, 0); }, true},
    {"point", [](TJGdata& d) { d.A_Ten(0, 0); }, true},
    {"marker", [](TJGdata& d) { d.A_Mark(0, 0, 0, 0, 99); }, true},
    {"circle of radius 0", [](TJGdata& d) { d.A_Circle(0, 0, 0); }, false},
    {"circle of radius -1", [](TJGdata& d) { d.A_Circle(0, 0, -1); }, false},
    {"circle of radius 1e-10", [](TJGdata& d) { d.A_Circle(0, 0, 1e-10); }, false},
    {"arc of radius 0", [](TJGdata& d) { d.A_Arc(0, 0, 0, 0, 90, 1, 0); }, false},
    {"arc of flatness 0", [](TJGdata& d) { d.A_Arc(0, 0, 1, 0, 90, 0, 0); }, true},
    {"text without direction", [](TJGdata& d) { d.A_Text(0, 0, 0, 1e-10, -1e-10, u"A"); }, false},
    {"text of full-width blanks", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u"\u3000 \t"); }, false},
    {"text of one character", [](TJGdata& d) { d.A_Text(0, 0, 0, 0, 1, u"A"); }, true},
    {"dimension of equal ends", [](TJGdata& d) { d.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"5"); }, false},
    {"dimension text without direction", [](TJGdata& d) { d.A_Dim(0, 0, 5, 0, 0, 0, 0, 0, u"5"); },
     false},
    {"two-point solid of equal points", [](TJGdata& d) { d.A_Solid2(2, 2, 2, 2); }, false},
    {"three-point solid with P3 = P1", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, 0, 0); }, false},
    {"three-point solid with P3 = P2", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, 1, 0); }, false},
    {"four-point solid with P3 = P1", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); },
     false},
    {"four-point solid with P4 = P2", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); },
     false},
    {"sc with code 3", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 90, 3); }, false},
    {"sc with flatness 0", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 0, 0, 0, 90, 0); }, false},
    {"sc with code -1", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 90, -1); }, true},
    {"sc with code 5", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 90, 5); }, true},
    {"se with code 5", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 90, 5); }, false},
    {"se with code 100", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 90, 100); }, true},
    {"se of radius 0", [](TJGdata& d) { d.A_SolidD(0, 0, 0, 1, 0, 0, 90, 0); }, false},
    {"so with the inner radius equal to the outer",
     [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 90, 2); },
     false},
    {"so with an inner radius of 0", [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 90, 0); },
     false},
    {"so with the inner radius 0.5 below the outer",
     [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 90, 1.5); },
     true},
    {"sg with flatness 0", [](TJGdata& d) { d.A_SolidG(0, 0, 2, 0, 0, 0, 90, 1); }, false},
    {"sg", [](TJGdata& d) { d.A_SolidG(0, 0, 2, 1, 0, 0, 90, 1); }, true},
};
// clang-format on

TEST(AppenderEntities, RefusedEntitiesLeaveTheStoreUnchanged) {
  for (const RefusalCase& c : kRefusalCases) {
    TJGdata d;
    // With one entity already stored, a refusal must leave the count at 1 rather than 0, and an
    // accepted entity must take index entry 1.
    d.A_Line(5, 5, 6, 6);  // an entity already stored
    c.append(d);
    EXPECT_EQ(d.EntN, c.appended ? 2 : 1) << c.name;
    // Entry 1 means something only if the entity was accepted. Its position is counted within its
    // own kind, so a point gets 0, while the line of exactly the tolerance gets 1 because the line
    // above holds 0.
    if (c.appended) {  // first in its list, except a second line
      EXPECT_EQ(d.EntNo[1].no, d.EntNo[1].yn == kJwwLine ? 1 : 0) << c.name;
    }
    EXPECT_EQ(d.t_MemN, 0) << c.name;
  }
}

TEST(AppenderEntities, IndexEntriesFollowThoseAlreadyThere) {
  TJGdata d;
  d.A_Line(0, 0, 1, 0);
  d.A_Ten(1, 2);
  d.A_Ten(3, 4);
  ASSERT_EQ(d.EntN, 3);
  EXPECT_EQ(d.EntPntN, 2);
  EXPECT_EQ(d.EntNo[1].yn, kJwwPoint);
  EXPECT_EQ(d.EntNo[1].no, 0);
  EXPECT_EQ(d.EntNo[2].yn, kJwwPoint);
  EXPECT_EQ(d.EntNo[2].no, 1);
  EXPECT_EQ(d.EntPnt[1].px, 3);
  EXPECT_EQ(d.EntPnt[1].py, 4);
}

TEST(AppenderEntities, LineTakesTheCurrentAttributesAndNoCurve) {
  TJGdata d;
  // Each setter gets its own number, so two swapped fields cannot pass. The indicated point number
  // has no setter here and stays 0.
  d.A_LGrp(2);
  d.A_Lay(3);
  d.A_Col(4, 0);
  d.A_Ltp(5, 0);
  d.A_Wid(6);
  d.A_Attr(1);
  d.A_Line(0, 1, 2, 3);
  const TJwwEntLine& e = d.EntLine[0];
  EXPECT_EQ(Fields(e.att), Fields(TJwwEntAttr{0, 2, 3, 4, 5, 6, 1}));
  EXPECT_EQ(e.CrvNo, 0);
  EXPECT_EQ(e.x1, 0);
  EXPECT_EQ(e.y1, 1);
  EXPECT_EQ(e.x2, 2);
  EXPECT_EQ(e.y2, 3);
}

// The rows sit on the edges: codes -7 and 11 are kept, while -8, 12 and 20 become -3. A size of 0
// or 1e-10 becomes 1, but 1.1e-10 is kept, and so is -0.5, so the size is judged by its magnitude
// and not by its sign.
struct MarkCase {
  int32_t cod;
  double bai;
  int32_t storedCod;
  double storedBai;
};

// clang-format off
const MarkCase kMarkCases[] = {
    {20, 0, -3, 1},       {-8, 1e-10, -3, 1},         {-7, 2, -7, 2},
    {11, -0.5, 11, -0.5}, {12, 1.1e-10, -3, 1.1e-10},
};
// clang-format on

TEST(AppenderEntities, MarkerCodeAndSizeAreCorrected) {
  for (const MarkCase& c : kMarkCases) {
    TJGdata d;
    d.A_PCol(4, 0);
    // The size comes before the angle and the code comes last. Code and size are corrected
    // independently: the row 12, 1.1e-10 changes the code alone.
    d.A_Mark(1, 2, c.bai, 45, c.cod);
    const TJwwEntMark& e = d.EntMark[0];
    EXPECT_EQ(e.cod, c.storedCod) << c.cod;
    EXPECT_EQ(e.bai, c.storedBai) << c.cod;
    EXPECT_EQ(e.ang, 45);
    EXPECT_EQ(e.att.Col, 4);
  }
}

TEST(AppenderEntities, PointTakesThePointColourNotTheLineColour) {
  TJGdata d;
  // The two colours differ, so a point that took the line colour would be stored with 3 instead of
  // 8.
  d.A_Col(3, 0);
  d.A_PCol(8, 0);
  d.A_Ten(1, 2);
  EXPECT_EQ(d.EntPnt[0].att.Col, 8);
}

TEST(AppenderEntities, ArcOfFlatnessZeroIsStoredAsCircular) {
  TJGdata d;
  // The angles come before the flatness here: 10 and 20 go to sa and ea, the 0 to he, the 30 to
  // ka. The circular solids take he and ka first and the angles after them, so arguments cannot be
  // carried over from one to the other.
  d.A_Arc(1, 2, 3, 10, 20, 0, 30);
  const TJwwEntArc& e = d.EntArc[0];
  EXPECT_EQ(e.he, 1);
  EXPECT_EQ(e.sa, 10);
  EXPECT_EQ(e.ea, 20);
  EXPECT_EQ(e.ka, 30);
}

struct TextNoCase {
  int32_t given;
  int32_t stored;
};

TEST(AppenderEntities, TextCommandOutsideItsRangeIsTheDefault) {
  // 12 and -1 lie outside the range and are stored as 0; 9 and 2 are stored unchanged. The text
  // itself is appended in all four cases.
  for (const TextNoCase& c :
       {TextNoCase{12, 0}, TextNoCase{-1, 0}, TextNoCase{9, 9}, TextNoCase{2, 2}}) {
    TJGdata d;
    d.A_Text(c.given, 0, 0, 1, 0, u"A");
    EXPECT_EQ(LastText(d).no, c.stored) << c.given;
  }
}

TEST(AppenderEntities, TextFieldsComeFromTheTextStateInForce) {
  TJGdata d;
  d.A_Mbs(5);
  d.A_Font(u"<F>");
  // The direction 3, 4 is stored as given and not scaled to length 1. Blanks matter only to the
  // test for an empty text; they are not trimmed from one that is kept.
  d.A_Text(3, 1, 2, 3, 4, u" A B ");
  const TJwwEntText& t = LastText(d);
  EXPECT_EQ(t.cc, 5);
  EXPECT_EQ(t.fo, u"<F>");
  EXPECT_EQ(t.st, u" A B ");  // unchanged, blanks included
  EXPECT_EQ(t.x1, 1);
  EXPECT_EQ(t.y1, 2);
  EXPECT_EQ(t.x2, 3);
  EXPECT_EQ(t.y2, 4);
}

TEST(AppenderEntities, DimensionWithoutTextGetsTheLengthOfItsLine) {
  TJGdata d;
  d.A_Mjs(4, 0, 0, 0, 0, 0);
  // A blank text counts as none, full-width blanks included, and is replaced by the length of the
  // line: the root of 3 * 3 + 4 * 4 = 25 is 5. A_Text refuses such a text instead.
  d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u" \u3000");
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntN, 1);  // one index entry for the whole dimension
  EXPECT_EQ(d.EntNo[0].yn, kJwwDim);
  const TJwwEntDim& e = d.EntDim[0];
  EXPECT_EQ(e.txt.st, u"5");
  EXPECT_EQ(e.txt.no, 2);
  EXPECT_EQ(e.txt.cn, 4);
  EXPECT_EQ(e.lin.CrvNo, 0);
  EXPECT_EQ(e.lin.x2, 3);
  EXPECT_EQ(e.lin.y2, 4);
  // The line and the text live inside the dimension's own record, so the lists of loose lines and
  // texts stay empty.
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_EQ(d.EntTextN, 0);
}

TEST(AppenderEntities, DimensionKeepsAGivenText) {
  TJGdata d;
  // The line is 5 long, so storing " 12 " shows that a given text wins over the measured length.
  d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u" 12 ");
  EXPECT_EQ(d.EntDim[0].txt.st, u" 12 ");
}

struct Solid4Case {
  const char* name;
  double x1, y1, x2, y2, x3, y3, x4, y4;
  // How many three-point and four-point solids are expected: one of either, or none when too few
  // corners are left.
  int32_t sld3N, sld4N;
  // The first corner is not listed because it is P1 in every reduction. These values are not read
  // when no three-point solid is expected.
  double ex2, ey2, ex3, ey3;  // second and third corner of the three-point solid
};

// clang-format off
const Solid4Case kSolid4Cases[] = {
    {"P2 = P1: P1 P3 P4", 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1},
    {"P4 = P1: P1 P2 P3", 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1},
    {"P3 = P2: P1 P2 P4", 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1},
    {"P4 = P3: P1 P2 P3", 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1},
    {"distinct: the quadrilateral", 0, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0},
    {"three equal corners: nothing", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},
};
// clang-format on

TEST(AppenderEntities, FourPointSolidWithCoincidingCornersIsReduced) {
  for (const Solid4Case& c : kSolid4Cases) {
    TJGdata d;
    d.A_SCol(99);
    // First row traced: P1 and P2 are both 0,0, so P2 is dropped and P1 P3 P4 = 0,0 1,0 1,1
    // becomes a three-point solid. In the last row P3 also equals P1, which is a refusal, so
    // nothing is stored. Only equal neighbours lead to a reduction.
    d.A_Solid4(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
    EXPECT_EQ(d.EntSld3N, c.sld3N) << c.name;
    EXPECT_EQ(d.EntSld4N, c.sld4N) << c.name;
    EXPECT_EQ(d.EntN, c.sld3N + c.sld4N) << c.name;
    // EntSld3[0] exists only for a reduced solid; the other rows are fully checked by the counts.
    if (c.sld3N == 1) {
      const TJwwEntSld3& e = d.EntSld3[0];
      EXPECT_EQ(d.EntNo[0].yn, kJwwSolid3) << c.name;
      EXPECT_EQ(e.Color, 99) << c.name;
      EXPECT_EQ(e.x1, c.x1) << c.name;
      EXPECT_EQ(e.x2, c.ex2) << c.name;
      EXPECT_EQ(e.y2, c.ey2) << c.name;
      EXPECT_EQ(e.x3, c.ex3) << c.name;
      EXPECT_EQ(e.y3, c.ey3) << c.name;
    }
  }
}

TEST(AppenderEntities, CircularSolidsStoreTheirFieldsInTheirOwnLists) {
  TJGdata d;
  d.A_SCol(7);
  d.A_SolidC(1, 2, 3, 0.5, 10, 20, 30, 100);
  // A_SolidD stores into EntSldE under kJwwSolidE; the letters of the call and of the list differ.
  // The last argument is a code for A_SolidC and A_SolidD, stored in fl, but the inner radius for
  // A_SolidO and A_SolidG, stored in ri.
  d.A_SolidD(1, 2, 3, 0.5, 10, 20, 30, 0);
  d.A_SolidO(1, 2, 3, 0.5, 10, 20, 30, 1);
  d.A_SolidG(1, 2, 3, 0.5, 10, 20, 30, 2);
  ASSERT_EQ(d.EntN, 4);
  EXPECT_EQ(d.EntNo[0].yn, kJwwSolidC);
  EXPECT_EQ(d.EntNo[1].yn, kJwwSolidE);
  EXPECT_EQ(d.EntNo[2].yn, kJwwSolidO);
  EXPECT_EQ(d.EntNo[3].yn, kJwwSolidG);
  const TJwwEntSldC& c = d.EntSldC[0];
  EXPECT_EQ(c.Color, 7);
  EXPECT_EQ(c.cr, 3);
  EXPECT_EQ(c.he, 0.5);
  EXPECT_EQ(c.ka, 10);
  EXPECT_EQ(c.sa, 20);
  EXPECT_EQ(c.da, 30);
  EXPECT_EQ(c.fl, 100);
  EXPECT_EQ(d.EntSldE[0].fl, 0);
  EXPECT_EQ(d.EntSldO[0].ri, 1);
  EXPECT_EQ(d.EntSldG[0].ri, 2);
}

TEST(AppenderEntities, ListGrowsInBlocksOf1000) {
  TJGdata d;
  // The end point is k + 1 because k = 0 would give a line of no length, which is refused, and the
  // count would stop at 999.
  for (int32_t k = 0; k < 1000; ++k) d.A_Line(0, 0, k + 1, 0);
  EXPECT_EQ(d.EntLine.Length(), 1000);
  // Length() is the allocated size and EntLineN the number in use. The line after the 1000th finds
  // the block full, so both the line list and the index grow to 2000.
  d.A_Line(0, 0, 1, 1);
  EXPECT_EQ(d.EntLineN, 1001);
  EXPECT_EQ(d.EntLine.Length(), 2000);
  EXPECT_EQ(d.EntNo.Length(), 2000);
  // Index 1000 is the first slot of the second block; y2 = 1 sets this line apart from the earlier
  // ones, whose y2 is 0.
  EXPECT_EQ(d.EntLine[1000].y2, 1);
}

// ---- Explicit-attribute overloads -------------------------------------------------------

struct OverloadCase {
  const char* name;
  std::function<void(TJGdata&, const TJwwEntAttr&)> append;
  // The rows spell out the reference return type. Without it a lambda would return a copy, and the
  // reference handed on by std::function would refer to an object already gone.
  std::function<const TJwwEntAttr&(const TJGdata&)> stored;
};

// clang-format off
const OverloadCase kOverloadCases[] = {
    {"line", [](TJGdata& d, const TJwwEntAttr& at) { d.A_Line(at, 0, 0, 1, 0); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntLine[0].att; }},
    {"point: replaces the point colour",
     [](TJGdata& d, const TJwwEntAttr& at) { d.A_Ten(at, 0, 0); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntPnt[0].att; }},
    {"marker", [](TJGdata& d, const TJwwEntAttr& at) { d.A_Mark(at, 0, 0, 1, 0, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntMark[0].att; }},
    {"circle", [](TJGdata& d, const TJwwEntAttr& at) { d.A_Circle(at, 0, 0, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntCirc[0].att; }},
    {"arc", [](TJGdata& d, const TJwwEntAttr& at) { d.A_Arc(at, 0, 0, 1, 0, 90, 1, 0); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntArc[0].att; }},
    {"text: replaces the text type's colour",
     [](TJGdata& d, const TJwwEntAttr& at) { d.A_Text(at, 0, 0, 0, 1, 0, u"A"); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntText[0].att; }},
    {"two-point solid", [](TJGdata& d, const TJwwEntAttr& at) { d.A_Solid2(at, 0, 0, 1, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSld2[0].att; }},
    {"three-point solid",
     [](TJGdata& d, const TJwwEntAttr& at) { d.A_Solid3(at, 0, 0, 1, 0, 1, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSld3[0].att; }},
    {"four-point solid",
     [](TJGdata& d, const TJwwEntAttr& at) { d.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSld4[0].att; }},
    {"four-point solid reduced to three points",
     [](TJGdata& d, const TJwwEntAttr& at) { d.A_Solid4(at, 0, 0, 0, 0, 1, 0, 1, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSld3[0].att; }},
    {"sc", [](TJGdata& d, const TJwwEntAttr& at) { d.A_SolidC(at, 0, 0, 1, 1, 0, 0, 90, 0); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSldC[0].att; }},
    {"se", [](TJGdata& d, const TJwwEntAttr& at) { d.A_SolidD(at, 0, 0, 1, 1, 0, 0, 90, 0); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSldE[0].att; }},
    {"so", [](TJGdata& d, const TJwwEntAttr& at) { d.A_SolidO(at, 0, 0, 2, 1, 0, 0, 90, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSldO[0].att; }},
    {"sg", [](TJGdata& d, const TJwwEntAttr& at) { d.A_SolidG(at, 0, 0, 2, 1, 0, 0, 90, 1); },
     [](const TJGdata& d) -> const TJwwEntAttr& { return d.EntSldG[0].att; }},
};
// clang-format on

TEST(AppenderOverloads, NewRecordTakesAllSevenGivenAttributes) {
  // None of the seven values is 0, and the colour 4 differs from the 9 and 8 set below, so a field
  // left at its default or taken from the setters is noticed.
  const TJwwEntAttr at{7, 2, 3, 4, 5, 6, 16};
  for (const OverloadCase& c : kOverloadCases) {
    TJGdata d;
    d.A_Col(9, 0);
    d.A_PCol(8, 0);
    // Puts a numbered text type in force, whose own colour a text would otherwise take; the text
    // row needs this to show that the given attributes come last.
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    c.append(d, at);
    ASSERT_EQ(d.EntN, 1) << c.name;
    EXPECT_EQ(Fields(c.stored(d)), Fields(at)) << c.name;
  }
}

TEST(AppenderOverloads, RefusedEntityUsesTheAttributesNowhere) {
  TJGdata d;
  d.A_Line(TJwwEntAttr{7, 2, 3, 4, 5, 6, 16}, 1, 1, 1, 1);
  EXPECT_EQ(d.EntN, 0);
  EXPECT_EQ(d.EntLineN, 0);
  // A length of 0 shows that the refusal comes before any storage is allocated, not merely before
  // the count is raised.
  EXPECT_EQ(d.EntLine.Length(), 0);
}

TEST(AppenderOverloads, DimensionTextOfANumberedTypeKeepsItsTypeColour) {
  const TJwwEntAttr at{7, 2, 3, 4, 5, 6, 16};
  TJGdata d;
  // The type's colour 6 differs from the given colour 4, so it is clear which one each part took.
  d.Mojisyu[4].C = 6;
  d.A_Mjs(4, 0, 0, 0, 0, 0);
  d.A_Dim(at, 0, 0, 3, 4, 1, 1, 1, 0, u"");
  const TJwwEntDim& e = d.EntDim[0];
  EXPECT_EQ(Fields(e.att), Fields(at));
  EXPECT_EQ(Fields(e.lin.att), Fields(at));
  TJwwEntAttr textAt = at;
  // Only the colour departs from the given attributes; the other six fields of the dimension's
  // text are the same as those of its line.
  textAt.Col = 6;
  EXPECT_EQ(Fields(e.txt.att), Fields(textAt));

  d.A_Text(at, 0, 0, 0, 1, 0, u"A");  // a text has no such step
  // The same attributes with the same type 4 in force give colour 4 here, where the dimension's
  // text kept 6.
  EXPECT_EQ(d.EntText[0].att.Col, 4);
}

TEST(AppenderOverloads, DimensionTextOfTheFreeTypeTakesTheGivenColour) {
  const TJwwEntAttr at{7, 2, 3, 4, 5, 6, 16};
  TJGdata d;
  // The free type has a colour of its own, 9, yet the dimension's text ends up with the given 4:
  // only a numbered type holds on to its colour.
  d.A_Mjs(0, 2, 2, 0, 9, 0);
  d.A_Dim(at, 0, 0, 3, 4, 1, 1, 1, 0, u"");
  EXPECT_EQ(Fields(d.EntDim[0].txt.att), Fields(at));
}

}  // namespace
