// Echo writers: single entities with their overrides, the polyline-aware line, the two
// whole-drawing walks, and the regrouping walk checked against a plain transcription of the
// walk it replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/MyFunc.h"
#include "TestSupport.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Keyboard.h"

namespace {

using Lines = std::vector<std::u16string>;

using testsupport::Queued;

// Arguments follow the field order used throughout the tables: layer group, layer, colour, line
// type, width, flags. The defaults stand for line type 1, width 0 and no flags, so Att(0, 0, 1) is
// enough where these don't matter.
TJwwEntAttr Att(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp = 1, int32_t wid = 0,
                int32_t attr = 0) {
  TJwwEntAttr a;
  a.LGrp = lgrp;
  a.Lay = lay;
  a.Col = col;
  a.Ltp = ltp;
  a.Wid = wid;
  a.Attr = attr;
  return a;
}

// Stores a record the way the reader does (index entry, the list grown by the library's own
// rule) and returns it for the caller to fill.
template <class T>
T& Store(TJGdata& jg, int32_t kind, int32_t& count, jww::BlockList<T>& list) {
  // The position counts within the list of this kind, not within the drawing's index. The walks
  // get from one to the other through EntNo[p].no, so the record has to exist before its index
  // entry is made from that position.
  const int32_t position = jww::AddToCount(list, count);
  jg.SetEntNo(kind, position);
  return list[position];
}

// A crvNo of 0 means the line belongs to no curve; lines sharing a positive number form one group,
// whether or not their ends meet.
void AddLine(TJGdata& jg, TJwwEntAttr att, double x1, double y1, double x2, double y2,
             int32_t crvNo = 0) {
  TJwwEntLine& e = Store(jg, kJwwLine, jg.EntLineN, jg.EntLine);
  e.att = att;
  e.CrvNo = crvNo;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
}

void AddCircle(TJGdata& jg, TJwwEntAttr att, double cx, double cy, double cr) {
  TJwwEntCircle& e = Store(jg, kJwwCircle, jg.EntCircN, jg.EntCirc);
  e.att = att;
  e.cx = cx, e.cy = cy, e.cr = cr;
}

// The geometry is fixed so that the expected command can be written out: centre, radius, sa, ea,
// he and ka become "ci 1 2 3 10 20 1 0".
void AddArc(TJGdata& jg, TJwwEntAttr att) {
  TJwwEntArc& e = Store(jg, kJwwArc, jg.EntArcN, jg.EntArc);
  e.att = att;
  e.cx = 1, e.cy = 2, e.cr = 3, e.sa = 10, e.ea = 20, e.he = 1, e.ka = 0;
}

void AddPoint(TJGdata& jg, TJwwEntAttr att) {
  TJwwEntPnt& e = Store(jg, kJwwPoint, jg.EntPntN, jg.EntPnt);
  e.att = att;
  e.px = 1, e.py = 2;
}

void AddMark(TJGdata& jg, TJwwEntAttr att) {
  TJwwEntMark& e = Store(jg, kJwwMark, jg.EntMarkN, jg.EntMark);
  e.att = att;
  e.px = 1, e.py = 2, e.bai = 1, e.ang = 45, e.cod = 3;
}

// With cn 0 the echo carries size, spacing and colour, as in "cn0 2 4 1 6"; with a positive cn it
// is the number alone, as in "cn3". Here x2 and y2 are written as they stand and not as an offset
// from x1 and y1.
TJwwEntText MakeText(TJwwEntAttr att, int32_t cn, double mw, double mh, double md) {
  TJwwEntText t;
  t.att = att;
  t.no = 0;
  t.cc = 1;
  t.cn = cn;
  t.mw = mw, t.mh = mh, t.md = md;
  t.x1 = 0, t.y1 = 0, t.x2 = 1, t.y2 = 0;
  t.fo = u"<F>";
  t.st = u"AB";
  return t;
}

void AddText(TJGdata& jg, const TJwwEntText& t) {
  Store(jg, kJwwText, jg.EntTextN, jg.EntText) = t;
}

// The parts get layer group and layer 9, which no expected result contains: the layers must come
// from the dimension's own attributes. Colour and line type go the other way and are taken from
// lin (3 and 2), so the dimension's own colour never shows when nothing is overridden.
void AddDim(TJGdata& jg, TJwwEntAttr att) {
  TJwwEntDim& e = Store(jg, kJwwDim, jg.EntDimN, jg.EntDim);
  e.att = att;
  e.lin.att = Att(9, 9, 3, 2);
  e.lin.x1 = 0, e.lin.y1 = 0, e.lin.x2 = 10, e.lin.y2 = 0;
  e.txt = MakeText(Att(9, 9, 1), 0, 2, 2, 0);
  e.txt.no = 2;
  e.txt.cc = 0;
  e.txt.x1 = 5, e.txt.y1 = 1;
  e.txt.st = u"10";
}

// No attributes are set, since the walks skip blocks and nothing of this record reaches the queue.
void AddBlock(TJGdata& jg) {
  TJwwEntBlk& e = Store(jg, kJwwBlock, jg.EntBlkN, jg.EntBlk);
  e.px = 1, e.py = 1, e.nam = u"B";
}

// The 24-bit value in color is written only when the colour number in att is 10, as in "lc10 255";
// with another number, such as 4, the echo is "lc4" and color is ignored.
void AddSolid2(TJGdata& jg, TJwwEntAttr att, int32_t color) {
  TJwwEntSld2& e = Store(jg, kJwwSolid2, jg.EntSld2N, jg.EntSld2);
  e.att = att;
  e.Color = color;
  e.x1 = 0, e.y1 = 0, e.x2 = 1, e.y2 = 1;
}

void AddSolid3(TJGdata& jg, TJwwEntAttr att, int32_t color) {
  TJwwEntSld3& e = Store(jg, kJwwSolid3, jg.EntSld3N, jg.EntSld3);
  e.att = att;
  e.Color = color;
  e.x1 = 0, e.y1 = 0, e.x2 = 1, e.y2 = 0, e.x3 = 1, e.y3 = 1;
}

void AddSolid4(TJGdata& jg, TJwwEntAttr att, int32_t color) {
  TJwwEntSld4& e = Store(jg, kJwwSolid4, jg.EntSld4N, jg.EntSld4);
  e.att = att;
  e.Color = color;
  e.x1 = 0, e.y1 = 0, e.x2 = 1, e.y2 = 0, e.x3 = 1, e.y3 = 1, e.x4 = 0, e.y4 = 1;
}

void AddSolidC(TJGdata& jg, int32_t kind, TJwwEntAttr att, int32_t color) {
  // Solids of the two kinds share a record type but have their own list and counter. The counter
  // is bound by reference because storing has to advance the one in the drawing; a copy would
  // leave it behind.
  int32_t& count = kind == kJwwSolidC ? jg.EntSldCN : jg.EntSldEN;
  TJwwEntSldC& e = Store(jg, kind, count, kind == kJwwSolidC ? jg.EntSldC : jg.EntSldE);
  e.att = att;
  e.Color = color;
  e.cx = 1, e.cy = 2, e.cr = 3, e.he = 1, e.ka = 0, e.sa = 0, e.da = 90, e.fl = 100;
}

void AddSolidD(TJGdata& jg, int32_t kind, TJwwEntAttr att, int32_t color) {
  // As in AddSolidC, the counter and the list must be chosen by the same test, or the index entry
  // would name a position in the wrong list.
  int32_t& count = kind == kJwwSolidO ? jg.EntSldON : jg.EntSldGN;
  TJwwEntSldD& e = Store(jg, kind, count, kind == kJwwSolidO ? jg.EntSldO : jg.EntSldG);
  e.att = att;
  e.Color = color;
  e.cx = 1, e.cy = 2, e.cr = 3, e.he = 1, e.ka = 0, e.sa = 0, e.da = 90, e.ri = 1;
}

// Presses Escape at the poll with the given number (0 = the first poll) and counts the polls.
class EscapeAtPoll {
 public:
  explicit EscapeAtPoll(int64_t pressAt) : pressAt_(pressAt) {
    // The counter is compared before it is raised, so pressAt 0 matches the first poll. Exactly
    // one poll reports the key as pressed; later ones report it released again, so a walk that
    // went on polling after an abort would show up in the count.
    platform::SetEscapeKeyStandIn([this] { return polls_++ == pressAt_; });
  }
  // The registered function holds a pointer to this object, so it has to be withdrawn before the
  // object goes away.
  ~EscapeAtPoll() { platform::SetEscapeKeyStandIn({}); }
  int64_t polls() const { return polls_; }

 private:
  int64_t pressAt_;
  int64_t polls_ = 0;
};

// The poll counter starts at 0 and only grows, so it never equals -1.
constexpr int64_t kNeverPressed = -1;

// Tests that need settings such as WidF, Zusun or the current layer in place beforehand build
// their own TJGdata and call S_Init after filling it; the others store into jg, which was
// initialised while still empty.
class EchoWritersTest : public ::testing::Test {
 protected:
  void SetUp() override { jg.S_Init(); }
  void TearDown() override { platform::SetEscapeKeyStandIn({}); }
  TJGdata jg;
};

// ---- Single entities -------------------------------------------------------------------

struct LineOverrideCase {
  const char* name;
  // The overrides in the order S_EntLine takes them: layer group, layer, colour, line type, width.
  // What counts as "not given" differs: -2 keeps the stored layer but is written out as a colour.
  int32_t a1, a2, a3, a4, a5;
  // Goes into WidF, which decides whether an "lw" command is written at all, even when a width is
  // given.
  bool widF;
  Lines expected;
};

// The stored line: layer group 3, layer 4, colour 5, line type 2, width 7; the host's
// current width is 20.
// clang-format off
const LineOverrideCase kLineOverrideCases[] = {
    {"all stored", -1, -1, -1, -1, -1, true, {u"lg3", u"ly4", u"lc5", u"lt2", u"lw7", u"0 0 10 0"}},
    {"layer group 16 keeps the stored one", 16, -1, -1, -1, -1, false,
     {u"lg3", u"ly4", u"lc5", u"lt2", u"0 0 10 0"}},
    {"layer group 0 is written", 0, -1, -1, -1, -1, false,
     {u"lg0", u"ly4", u"lc5", u"lt2", u"0 0 10 0"}},
    {"layer 15 in hexadecimal", -1, 15, -1, -1, -1, false,
     {u"lg3", u"lyF", u"lc5", u"lt2", u"0 0 10 0"}},
    {"layer -2 keeps the stored one", -1, -2, -1, -1, -1, false,
     {u"lg3", u"ly4", u"lc5", u"lt2", u"0 0 10 0"}},
    {"colour -2 is written", -1, -1, -2, -1, -1, false,
     {u"lg3", u"ly4", u"lc-2", u"lt2", u"0 0 10 0"}},
    {"line type given", -1, -1, -1, 9, -1, false, {u"lg3", u"ly4", u"lc5", u"lt9", u"0 0 10 0"}},
    {"width -1 is the stored width, not the current one", -1, -1, -1, -1, -1, true,
     {u"lg3", u"ly4", u"lc5", u"lt2", u"lw7", u"0 0 10 0"}},
    {"width given", -1, -1, -1, -1, 12, true,
     {u"lg3", u"ly4", u"lc5", u"lt2", u"lw12", u"0 0 10 0"}},
    {"no width without a width line in the input", -1, -1, -1, -1, 12, false,
     {u"lg3", u"ly4", u"lc5", u"lt2", u"0 0 10 0"}},
};
// clang-format on

TEST_F(EchoWritersTest, LineOverrides) {
  // Each case gets a fresh drawing, because an attribute equal to the one last written is left out
  // and an earlier case would otherwise shorten the result of the next.
  for (const LineOverrideCase& c : kLineOverrideCases) {
    TJGdata d;
    AddLine(d, Att(3, 4, 5, 2, 7), 0, 0, 10, 0);
    // 20 differs from the stored width 7 and from the given width 12, so falling back to the
    // current width would show as "lw20".
    d.CurWid = 20;
    d.WidF = c.widF;
    d.S_Init();
    d.S_EntLine(0, c.a1, c.a2, c.a3, c.a4, c.a5);
    EXPECT_EQ(Queued(d), c.expected) << c.name;
  }
}

TEST_F(EchoWritersTest, StoredFlagsAreAlwaysEchoedBeforeTheEntity) {
  // Flags 12 is 4 + 8: bit 2 gives "z3" and bit 3 gives "z4", so bit n stands for command z(n +
  // 1).
  AddLine(jg, Att(0, 0, 1, 1, 0, 12), 0, 0, 1, 0);
  jg.S_EntLine(0, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"z3", u"z4", u"0 0 1 0"}));
}

TEST_F(EchoWritersTest, DegenerateEntityLeavesItsAttributeCommands) {
  // Both ends are at (2, 2), so no coordinates are written. The attribute commands are queued
  // ahead of that decision and stay, which means a following entity with the same attributes need
  // not repeat them.
  AddLine(jg, Att(0, 0, 1), 2, 2, 2, 2);
  jg.S_EntLine(0, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0", u"lc1", u"lt1"}));
}

struct KindCase {
  const char* name;
  std::function<void(TJGdata&)> store;
  // Called with position 0 in the table, so store has to add its entity as the first of its kind.
  std::function<void(TJGdata&)> echo;
  Lines expected;
};

// Colour 4, line type 2 and width 3 are all different, so values that change places show up in the
// expected text. The table lambdas can name it without a capture because it has static storage
// duration.
const TJwwEntAttr kPlain = Att(0, 0, 4, 2, 3);

// clang-format off
const KindCase kKindCases[] = {
    {"circle", [](TJGdata& d) { AddCircle(d, kPlain, 1, 2, 3); },
     [](TJGdata& d) { d.S_EntCircle(0, -1, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"lc4", u"lt2", u"lw3", u"ci 1 2 3"}},
    {"circle with overrides", [](TJGdata& d) { AddCircle(d, kPlain, 1, 2, 3); },
     [](TJGdata& d) { d.S_EntCircle(0, 1, 2, 6, 7, 8); },
     {u"lg1", u"ly2", u"lc6", u"lt7", u"lw8", u"ci 1 2 3"}},
    {"arc", [](TJGdata& d) { AddArc(d, kPlain); },
     [](TJGdata& d) { d.S_EntArc(0, -1, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"lc4", u"lt2", u"lw3", u"ci 1 2 3 10 20 1 0"}},
    {"point takes the point colour", [](TJGdata& d) { AddPoint(d, kPlain); },
     [](TJGdata& d) { d.S_EntTen(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"pn4", u"lw3", u"pt 1 2"}},
    {"point with overrides", [](TJGdata& d) { AddPoint(d, kPlain); },
     [](TJGdata& d) { d.S_EntTen(0, -1, -1, 6, 9); }, {u"lg0", u"ly0", u"pn6", u"lw9", u"pt 1 2"}},
    {"marker", [](TJGdata& d) { AddMark(d, kPlain); },
     [](TJGdata& d) { d.S_EntMark(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"pn4", u"lw3", u"pt 1 2 1 45 3"}},
    {"text in its own type", [](TJGdata& d) { AddText(d, MakeText(Att(0, 0, 2), 3, 2.5, 3, 0.5)); },
     [](TJGdata& d) { d.S_EntText(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"cn3", u"cc1", u"cn\"$<F>", u"ch 0 0 1 0 \"AB"}},
    {"text colour puts a numbered type into the free type",
     [](TJGdata& d) { AddText(d, MakeText(Att(0, 0, 2), 3, 2.5, 3, 0.5)); },
     [](TJGdata& d) { d.S_EntText(0, -1, -1, 5, -1); },
     {u"lg0", u"ly0", u"cn0 2.5 3 0.5 5", u"cc1", u"cn\"$<F>", u"ch 0 0 1 0 \"AB"}},
    {"text setting given", [](TJGdata& d) { AddText(d, MakeText(Att(0, 0, 2), 3, 2.5, 3, 0.5)); },
     [](TJGdata& d) { d.S_EntText(0, -1, -1, -1, 4); },
     {u"lg0", u"ly0", u"cn3", u"cc4", u"cn\"$<F>", u"ch 0 0 1 0 \"AB"}},
    {"free-type text keeps its colour",
     [](TJGdata& d) { AddText(d, MakeText(Att(0, 0, 6), 0, 2, 4, 1)); },
     [](TJGdata& d) { d.S_EntText(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"cn0 2 4 1 6", u"cc1", u"cn\"$<F>", u"ch 0 0 1 0 \"AB"}},
    {"dimension: layers and flags of its own, line and text attributes of its parts",
     [](TJGdata& d) { AddDim(d, Att(1, 2, 7, 1, 0, 4)); },
     [](TJGdata& d) { d.S_EntDim(0, -1, -1, -1, -1, -1, -1, -1); },
     {u"lg1", u"ly2", u"lc3", u"lt2", u"lw0", u"cn0 2 2 0 1", u"cc0", u"cn\"$<F>", u"z3", u"msg",
      u"0 0 10 0", u"cs 5 1 1 0 \"10"}},
    {"dimension with overrides", [](TJGdata& d) { AddDim(d, Att(1, 2, 7, 1, 0, 0)); },
     [](TJGdata& d) { d.S_EntDim(0, 3, 4, 5, 6, 7, 8, 2); },
     {u"lg3", u"ly4", u"lc5", u"lt6", u"lw7", u"cn0 2 2 0 8", u"cc2", u"cn\"$<F>", u"msg",
      u"0 0 10 0", u"cs 5 1 1 0 \"10"}},
    {"two-point solid in its stored 24-bit colour",
     [](TJGdata& d) { AddSolid2(d, Att(0, 0, 10, 1, 3), 255); },
     [](TJGdata& d) { d.S_EntSolid2(0, -1, -1, -1, 7, -1); },
     {u"lg0", u"ly0", u"lc10 255", u"lw3", u"sl 0 0 1 1"}},
    {"three-point solid given colour 10 and a 24-bit colour",
     [](TJGdata& d) { AddSolid3(d, Att(0, 0, 4), 65280); },
     [](TJGdata& d) { d.S_EntSolid3(0, -1, -1, 10, 255); },
     {u"lg0", u"ly0", u"lc10 255", u"sl 0 0 1 0 1 1"}},
    {"three-point solid in its stored 24-bit colour",
     [](TJGdata& d) { AddSolid3(d, Att(0, 0, 10), 65280); },
     [](TJGdata& d) { d.S_EntSolid3(0, -1, -1, -1, 255); },
     {u"lg0", u"ly0", u"lc10 65280", u"sl 0 0 1 0 1 1"}},
    {"three-point solid in its stored colour number",
     [](TJGdata& d) { AddSolid3(d, Att(0, 0, 4), 65280); },
     [](TJGdata& d) { d.S_EntSolid3(0, -1, -1, -1, 255); },
     {u"lg0", u"ly0", u"lc4", u"sl 0 0 1 0 1 1"}},
    {"three-point solid given a colour number",
     [](TJGdata& d) { AddSolid3(d, Att(0, 0, 10), 65280); },
     [](TJGdata& d) { d.S_EntSolid3(0, -1, -1, 6, 255); },
     {u"lg0", u"ly0", u"lc6", u"sl 0 0 1 0 1 1"}},
    {"four-point solid", [](TJGdata& d) { AddSolid4(d, Att(0, 0, 4), 0); },
     [](TJGdata& d) { d.S_EntSolid4(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"lc4", u"sl 0 0 1 0 1 1 0 1"}},
    {"solid sc", [](TJGdata& d) { AddSolidC(d, kJwwSolidC, Att(0, 0, 4, 1, 3), 0); },
     [](TJGdata& d) { d.S_EntSolidC(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"lc4", u"sc 1 2 3 1 0 0 90 100"}},
    {"solid se with its width", [](TJGdata& d) { AddSolidC(d, kJwwSolidE, Att(0, 0, 4, 1, 3), 0); },
     [](TJGdata& d) { d.S_EntSolidD(0, -1, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"lc4", u"lw3", u"se 1 2 3 1 0 0 90 100"}},
    {"solid so", [](TJGdata& d) { AddSolidD(d, kJwwSolidO, Att(0, 0, 4), 0); },
     [](TJGdata& d) { d.S_EntSolidO(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"lc4", u"so 1 2 3 1 0 0 90 1"}},
    {"solid sg", [](TJGdata& d) { AddSolidD(d, kJwwSolidG, Att(0, 0, 4), 0); },
     [](TJGdata& d) { d.S_EntSolidG(0, -1, -1, -1, -1); },
     {u"lg0", u"ly0", u"lc4", u"sg 1 2 3 1 0 0 90 1"}},
};
// clang-format on

TEST_F(EchoWritersTest, EachKind) {
  for (const KindCase& c : kKindCases) {
    TJGdata d;
    // With WidF on, a missing "lw" is a property of the writer and not of the setting: the sc
    // solid is stored with width 3 and still expects none, while a dimension writes even width 0
    // as "lw0".
    d.WidF = true;
    c.store(d);
    d.S_Init();
    c.echo(d);
    EXPECT_EQ(Queued(d), c.expected) << c.name;
  }
}

// Callers pass positions taken from the index; a position outside its list echoes nothing.
TEST_F(EchoWritersTest, PositionOutsideItsListQueuesNothing) {
  // The writers take different numbers of overrides; the lambdas bring them to one signature with
  // every override at -1, so that only the position varies.
  const std::function<void(TJGdata&, int32_t)> writers[] = {
      [](TJGdata& d, int32_t i) { d.S_EntLine(i, -1, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntCircle(i, -1, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntArc(i, -1, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntTen(i, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntMark(i, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntText(i, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntDim(i, -1, -1, -1, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntSolid2(i, -1, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntSolid3(i, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntSolid4(i, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntSolidC(i, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntSolidD(i, -1, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntSolidO(i, -1, -1, -1, -1); },
      [](TJGdata& d, int32_t i) { d.S_EntSolidG(i, -1, -1, -1, -1); },
  };
  AddLine(jg, kPlain, 0, 0, 1, 0);  // one line: position 1 is already outside
  for (const auto& write : writers) {
    // These are the value just below a list, the one just past the single stored line, and one far
    // beyond. The lists of the other kinds are empty, so 1 is outside them too.
    for (int32_t i : {-1, 1, 1000}) write(jg, i);
  }
  // Not even attribute commands may be queued, so a writer has to test the position before it
  // writes anything, unlike the degenerate entity, which leaves its attributes behind.
  EXPECT_EQ(jg.t_MemN, 0);

  // The polyline-aware overload changes cn in the caller. 7 is neither of the values 0 and 1
  // expected elsewhere, so any write to it on a rejected position would be noticed.
  int32_t cn = 7;
  jg.S_EntLine(1, 0, cn, -1, -1, -1, -1, -1);
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_EQ(cn, 7);
}

// ---- Record writers --------------------------------------------------------------------

// Writes the stored entity an index entry names through the record writer of its kind.
void WriteRecordOf(TJGdata& d, const TJwwEntNo& entry) {
  // entry.no is a position in the list of the kind entry.yn, so it may be used only with that
  // kind's list.
  const int32_t i = entry.no;
  switch (entry.yn) {
    case kJwwLine: return d.S_EntLine(d.EntLine[i]);
    case kJwwCircle: return d.S_EntCircle(d.EntCirc[i]);
    case kJwwArc: return d.S_EntArc(d.EntArc[i]);
    case kJwwText: return d.S_EntText(d.EntText[i]);
    case kJwwPoint: return d.S_EntTen(d.EntPnt[i]);
    case kJwwMark: return d.S_EntMark(d.EntMark[i]);
    case kJwwDim: return d.S_EntDim(d.EntDim[i]);
    case kJwwSolid2: return d.S_EntSolid2(d.EntSld2[i]);
    case kJwwSolid3: return d.S_EntSolid3(d.EntSld3[i]);
    case kJwwSolid4: return d.S_EntSolid4(d.EntSld4[i]);
    case kJwwSolidC: return d.S_EntSolidC(d.EntSldC[i]);
    // The list EntSldE goes with S_EntSolidD, the writer of "se" commands; S_EntSolidC handles
    // "sc" from EntSldC.
    case kJwwSolidE: return d.S_EntSolidD(d.EntSldE[i]);
    case kJwwSolidO: return d.S_EntSolidO(d.EntSldO[i]);
    case kJwwSolidG: return d.S_EntSolidG(d.EntSldG[i]);
    // FAIL leaves the function with a plain return, so it can be used only where the return type
    // is void. A block in the index would end up here; the kind table stores none.
    default: FAIL() << "kind " << entry.yn;
  }
}

// A record written from itself gives the commands its echo gives: every kind, flags included.
TEST_F(EchoWritersTest, RecordWritersWriteAsTheEchoOfTheStoredEntity) {
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    TJGdata echoed, written;
    // Both drawings are filled in the same way, so a difference in the queues can come only from
    // the way they are written.
    for (TJGdata* d : {&echoed, &written}) {
      d->WidF = true;
      c.store(*d);
      // The second entity makes the writers deal with a change as well as a first write. After a
      // plain circle, for example, layer group, layer, line type and width change to 2, 3, 5 and
      // 6, while colour 4 stays and must not be written again.
      AddLine(*d, Att(2, 3, 4, 5, 6, 16 | 1), 0, 0, 1, 1);  // flags z1 and z5
      d->S_Init();
    }
    echoed.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    for (int32_t p = 0; p < written.EntN; ++p) WriteRecordOf(written, written.EntNo[p]);
    // S_EntAll ends by returning to the current layer group and layer. The record writers don't,
    // so the same two commands are added by hand before the queues are compared.
    written.S_LGrp(written.CurLGrp);
    written.S_Lay(written.CurLay);
    EXPECT_EQ(Queued(written), Queued(echoed));
  }
}

// A tool's usual step: a copy of each stored line moved, in one call, with its attributes
// written only where they change.
TEST_F(EchoWritersTest, RecordWriterTakesACopyAtNewCoordinates) {
  // Curve number 5 must have no effect here: writing a record never opens a "pl" frame. The flag
  // value 4 gives "z3" for this line alone; the second line has no flags and otherwise the same
  // attributes, so only its coordinates appear, and the third adds just "lc6".
  AddLine(jg, Att(1, 2, 3, 4, 0, 4), 0, 0, 10, 0, 5);
  AddLine(jg, Att(1, 2, 3, 4), 0, 5, 10, 5);
  AddLine(jg, Att(1, 2, 6, 4), 0, 9, 10, 9);
  for (int32_t i = 0; i < jg.EntLineN; ++i) {
    // The change is made on a copy, so the stored line keeps its coordinates.
    TJwwEntLine copy = jg.EntLine[i];
    copy.y1 += 1;
    copy.y2 += 1;
    jg.S_EntLine(copy);
  }
  EXPECT_EQ(Queued(jg), (Lines{u"lg1", u"ly2", u"lc3", u"lt4", u"z3", u"0 1 10 1", u"0 6 10 6",
                               u"lc6", u"0 10 10 10"}));
}

// ---- Polyline-aware line ---------------------------------------------------------------

TEST_F(EchoWritersTest, PolylineAwareLineFramesAGroupOfConsecutiveLines) {
  // The stored width is 3, but WidF is not set on jg, so the expected commands contain no "lw3".
  AddLine(jg, kPlain, 0, 0, 1, 0, 1);
  AddLine(jg, kPlain, 1, 0, 2, 0, 1);
  // cn carries the state of the frame from call to call and has to start at 0, meaning no frame is
  // open. The first line finds its curve continued, writes "pl" and leaves cn at 1; the second
  // finds no successor, writes "#" and puts it back to 0.
  int32_t cn = 0;
  // The first argument is the position in the line list, the second the position in the index,
  // from which the following entry is looked up. They agree here because the drawing holds nothing
  // but lines.
  jg.S_EntLine(0, 0, cn, -1, -1, -1, -1, -1);
  EXPECT_EQ(cn, 1);
  jg.S_EntLine(1, 1, cn, -1, -1, -1, -1, -1);
  EXPECT_EQ(cn, 0);
  EXPECT_EQ(Queued(jg),
            (Lines{u"lg0", u"ly0", u"lc4", u"lt2", u"pl", u"0 0 1 0", u"1 0 2 0", u"#"}));
}

struct NextEntryCase {
  const char* name;
  std::function<void(TJGdata&)> storeNext;
  // True when the entry stored after the first line keeps the frame open. In the one case where it
  // does, that line runs from (5, 5) although the first ends at (1, 0): the curve number decides,
  // not the coordinates.
  bool groupContinues;
};

// clang-format off
const NextEntryCase kNextEntryCases[] = {
    {"line of the same curve", [](TJGdata& d) { AddLine(d, kPlain, 5, 5, 6, 6, 1); }, true},
    {"line of another curve", [](TJGdata& d) { AddLine(d, kPlain, 5, 5, 6, 6, 2); }, false},
    {"line of no curve", [](TJGdata& d) { AddLine(d, kPlain, 5, 5, 6, 6, 0); }, false},
    {"circle", [](TJGdata& d) { AddCircle(d, kPlain, 5, 5, 1); }, false},
    {"nothing: end of the index", [](TJGdata&) {}, false},
};
// clang-format on

TEST_F(EchoWritersTest, PolylineAwareLineLooksAtTheNextIndexEntry) {
  for (const NextEntryCase& c : kNextEntryCases) {
    TJGdata d;
    AddLine(d, kPlain, 0, 0, 1, 0, 1);
    c.storeNext(d);
    d.S_Init();
    int32_t cn = 0;
    d.S_EntLine(0, 0, cn, -1, -1, -1, -1, -1);
    Lines expected = {u"lg0", u"ly0", u"lc4", u"lt2", u"pl", u"0 0 1 0"};
    // Without a continuation a single line still gets a complete frame: "pl" before it and "#"
    // after it, with cn back at 0.
    if (!c.groupContinues) expected.push_back(u"#");
    EXPECT_EQ(Queued(d), expected) << c.name;
    EXPECT_EQ(cn, c.groupContinues ? 1 : 0) << c.name;
  }
}

TEST_F(EchoWritersTest, PolylineAwareLineOfNoCurveBehavesLikeThePlainOne) {
  // Both lines have number 0. Equal zeros don't make a group, so neither "pl" nor a change of cn
  // may follow.
  AddLine(jg, kPlain, 0, 0, 1, 0, 0);
  AddLine(jg, kPlain, 1, 0, 2, 0, 0);
  int32_t cn = 0;
  jg.S_EntLine(0, 0, cn, -1, -1, -1, -1, -1);
  EXPECT_EQ(cn, 0);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0", u"lc4", u"lt2", u"0 0 1 0"}));
}

// ---- Whole drawing ---------------------------------------------------------------------

TEST_F(EchoWritersTest, EmptyIndexQueuesOnlyTheFramingCommands) {
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0"}));

  // The other walk on an empty index: Zusun puts "bz" in front, and the closing commands use the
  // current layer group and layer, with layer 11 written as the hexadecimal digit B.
  TJGdata d;
  d.Zusun = true;
  d.CurLGrp = 2;
  d.CurLay = 11;
  d.S_Init();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(d), (Lines{u"bz", u"lg2", u"lyB"}));
}

// The eight walk arguments differ from one another and from the stored values they replace, so one
// passed to the wrong parameter changes the text: a text given the line colour would read "cn0 2 2
// 0 10" and not "cn0 2 2 0 7".
struct RoutingCase {
  const char* name;
  std::function<void(TJGdata&)> store;
  Lines expected;
};

// S_EntAll(1, 2, 10, 5, 6, 7, 3, 255): layer group 1, layer 2, colour 10, line type 5,
// width 6, text colour 7, text setting 3, solid colour 255. The walk ends by returning to
// the current layer group and layer (0 and 0).
// clang-format off
const RoutingCase kRoutingCases[] = {
    {"line", [](TJGdata& d) { AddLine(d, kPlain, 0, 0, 1, 0); },
     {u"lg1", u"ly2", u"lc10", u"lt5", u"lw6", u"0 0 1 0", u"lg0", u"ly0"}},
    {"text takes the text colour and setting",
     [](TJGdata& d) { AddText(d, MakeText(Att(0, 0, 2), 3, 2, 2, 0)); },
     {u"lg1", u"ly2", u"cn0 2 2 0 7", u"cc3", u"cn\"$<F>", u"ch 0 0 1 0 \"AB", u"lg0", u"ly0"}},
    {"point takes the colour as its point colour", [](TJGdata& d) { AddPoint(d, kPlain); },
     {u"lg1", u"ly2", u"pn10", u"lw6", u"pt 1 2", u"lg0", u"ly0"}},
    {"dimension", [](TJGdata& d) { AddDim(d, Att(0, 0, 1)); },
     {u"lg1", u"ly2", u"lc10", u"lt5", u"lw6", u"cn0 2 2 0 7", u"cc3", u"cn\"$<F>", u"msg",
      u"0 0 10 0", u"cs 5 1 1 0 \"10", u"lg0", u"ly0"}},
    {"two-point solid takes the solid colour and the width",
     [](TJGdata& d) { AddSolid2(d, kPlain, 0); },
     {u"lg1", u"ly2", u"lc10 255", u"lw6", u"sl 0 0 1 1", u"lg0", u"ly0"}},
    {"solid se takes the solid colour and the width",
     [](TJGdata& d) { AddSolidC(d, kJwwSolidE, kPlain, 0); },
     {u"lg1", u"ly2", u"lc10 255", u"lw6", u"se 1 2 3 1 0 0 90 100", u"lg0", u"ly0"}},
    {"solid sg takes the solid colour", [](TJGdata& d) { AddSolidD(d, kJwwSolidG, kPlain, 0); },
     {u"lg1", u"ly2", u"lc10 255", u"sg 1 2 3 1 0 0 90 1", u"lg0", u"ly0"}},
    {"block is skipped", [](TJGdata& d) { AddBlock(d); }, {u"lg0", u"ly0"}},
};
// clang-format on

TEST_F(EchoWritersTest, WalksRouteTheirArguments) {
  for (const RoutingCase& c : kRoutingCases) {
    // None of the stored entities belongs to a curve, so both walks must give the same commands.
    for (const bool regroup : {false, true}) {
      TJGdata d;
      d.WidF = true;
      c.store(d);
      d.S_Init();
      if (regroup) {
        d.S_EntAllp(1, 2, 10, 5, 6, 7, 3, 255);
      } else {
        d.S_EntAll(1, 2, 10, 5, 6, 7, 3, 255);
      }
      EXPECT_EQ(Queued(d), c.expected) << c.name << (regroup ? " (regrouped)" : "");
    }
  }
}

TEST_F(EchoWritersTest, UnknownKindCodesAreSkipped) {
  // Index entries without any record behind them. The codes 0 and 16 lie directly below and above
  // the range used by the kinds, so reading a list for them would be a mistake.
  jg.SetEntNo(0, 0);
  jg.SetEntNo(16, 0);
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  // The second walk runs on the same queue. Layer group 0 and layer 0 were already written by the
  // first, so its closing commands add nothing and the pair is expected once.
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0"}));
}

// Index: a line of curve 2, a circle, another line of curve 2, a line of no curve.
void StoreInterleavedCurve(TJGdata& d) {
  // The circle stands between the two lines of curve 2, so looking just one index entry ahead
  // would not find the second line.
  AddLine(d, kPlain, 0, 0, 1, 0, 2);
  AddCircle(d, kPlain, 5, 5, 1);
  AddLine(d, kPlain, 1, 0, 2, 0, 2);
  AddLine(d, kPlain, 7, 7, 8, 8, 0);
}

TEST_F(EchoWritersTest, RegroupedWalkWritesEachCurveOnceAfterEverythingElse) {
  StoreInterleavedCurve(jg);
  // The first pass writes the circle and the line of no curve and merely notes that curve numbers
  // go up to 2. Number 1 has no lines and leaves no empty frame; number 2 then gives one frame
  // with both of its lines.
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0", u"lc4", u"lt2", u"ci 5 5 1", u"7 7 8 8", u"pl",
                               u"0 0 1 0", u"1 0 2 0", u"#"}));
}

// The same drawing without regrouping: the lines of curve 2 stay apart on either side of the
// circle and get no "pl" or "#".
TEST_F(EchoWritersTest, PlainWalkKeepsIndexOrderWithoutFrames) {
  StoreInterleavedCurve(jg);
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0", u"lc4", u"lt2", u"0 0 1 0", u"ci 5 5 1", u"1 0 2 0",
                               u"7 7 8 8"}));
}

TEST_F(EchoWritersTest, CurveNumbersWithoutLinesWriteNothingButArePolled) {
  // Curve 5 is stored first but comes out after curve 2, because the curves are written in
  // ascending order of number and not in index order.
  AddLine(jg, kPlain, 5, 0, 6, 0, 5);
  AddLine(jg, kPlain, 0, 0, 1, 0, 2);
  EscapeAtPoll escape(kNeverPressed);
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0", u"lc4", u"lt2", u"pl", u"0 0 1 0", u"#", u"pl",
                               u"5 0 6 0", u"#"}));
  EXPECT_EQ(escape.polls(), 1 + 5);  // position 0, then curve numbers 1 to 5
}

TEST_F(EchoWritersTest, LaterLineOfAGroupQueuesItsAttributesInsideTheFrame) {
  AddLine(jg, Att(0, 0, 2), 0, 0, 1, 0, 1);
  // The line differs from its predecessor in colour alone, so "lc3" falls between "pl" and "#",
  // while the attributes of the first line are queued before the frame opens.
  AddLine(jg, Att(0, 0, 3), 1, 0, 2, 0, 1);
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(jg),
            (Lines{u"lg0", u"ly0", u"lc2", u"lt1", u"pl", u"0 0 1 0", u"lc3", u"1 0 2 0", u"#"}));
}

TEST_F(EchoWritersTest, EscapeHeldAtTheStartDiscardsEverything) {
  for (const bool regroup : {false, true}) {
    TJGdata d;
    d.Zusun = true;
    StoreInterleavedCurve(d);
    d.S_Init();
    // Created inside the loop, so that each walk starts at poll number 0.
    EscapeAtPoll escape(0);
    if (regroup) {
      d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
      d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    // "bz" is gone; the closing commands are still queued because nothing was written
    // before the abort.
    EXPECT_EQ(Queued(d), (Lines{u"lg0", u"ly0"})) << regroup;
    // One poll means the walk stopped at the first press and did not go on to poll for the curve
    // numbers.
    EXPECT_EQ(escape.polls(), 1) << regroup;
  }
}

TEST_F(EchoWritersTest, EscapeLaterLeavesAtMostTheClosingCommands) {
  // The index is polled at positions 0, 100, 200 and so on, so 150 entities give two polls. At the
  // second one 100 circles are already in the queue, and these are what the abort has to discard.
  for (int32_t k = 0; k < 150; ++k) AddCircle(jg, Att(0, 0, 1), k, 0, 1);
  EscapeAtPoll escape(1);  // at index position 100
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(jg.t_MemN, 0);  // layer group and layer 0 were written before the abort
  EXPECT_EQ(escape.polls(), 2);
}

// ---- The regrouping walk against a transcription of the walk it replaces -----------------

// One curve number at a time, the whole index is walked, and each line of the curve looks
// ahead for the next one.
void ReferenceEntAllp(TJGdata& jg, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                      int32_t a6, int32_t a7, int32_t a8) {
  if (jg.Zusun) jg.SendMem(u"bz");
  // Stays 0 throughout the first pass, where only lines of no curve are handed to S_EntLine.
  int32_t cn = 0;
  // The highest curve number met; the second pass counts up to it, including numbers that have no
  // lines.
  int32_t n = 0;
  bool aborted = false;
  for (int32_t p = 0; p < jg.EntN; ++p) {
    // The order of the test matters for the poll count: EscPressed is called only when p is a
    // multiple of 100, which makes (EntN + 99) / 100 polls for a complete first pass.
    if (p % 100 == 0 && EscPressed()) {
      aborted = true;
      break;
    }
    const int32_t i = jg.EntNo[p].no;
    switch (jg.EntNo[p].yn) {
      case 1:
        // Lines of no curve are written in their place among the other entities. Lines of a curve
        // are held back for the second pass and here only raise n.
        if (jg.EntLine[i].CrvNo <= 0) {
          jg.S_EntLine(i, p, cn, a1, a2, a3, a4, a5);
        } else if (jg.EntLine[i].CrvNo > n) {
          n = jg.EntLine[i].CrvNo;
        }
        break;
      case 2: jg.S_EntCircle(i, a1, a2, a3, a4, a5); break;
      case 3: jg.S_EntArc(i, a1, a2, a3, a4, a5); break;
      case 4: jg.S_EntText(i, a1, a2, a6, a7); break;
      // Points and marks have no line type, so a4 is left out and the width a5 follows the colour
      // directly.
      case 5: jg.S_EntTen(i, a1, a2, a3, a5); break;
      case 6: jg.S_EntMark(i, a1, a2, a3, a5); break;
      case 7: jg.S_EntDim(i, a1, a2, a3, a4, a5, a6, a7); break;
      // The solid colour a8 comes before the width a5, as it does for kind 13; the other solids
      // take no width.
      case 9: jg.S_EntSolid2(i, a1, a2, a3, a8, a5); break;
      case 10: jg.S_EntSolid3(i, a1, a2, a3, a8); break;
      case 11: jg.S_EntSolid4(i, a1, a2, a3, a8); break;
      case 12: jg.S_EntSolidC(i, a1, a2, a3, a8); break;
      case 13: jg.S_EntSolidD(i, a1, a2, a3, a8, a5); break;
      case 14: jg.S_EntSolidO(i, a1, a2, a3, a8); break;
      case 15: jg.S_EntSolidG(i, a1, a2, a3, a8); break;
      // Code 8 has no case of its own and lands here together with unknown codes.
      default: break;
    }
  }
  // An abort in the first pass skips the curves altogether, so no further poll is made.
  if (!aborted && n > 0) {
    for (int32_t c = 1; c <= n; ++c) {
      if (EscPressed()) {
        aborted = true;
        break;
      }
      // Every curve starts with no frame open, whatever the one before it left.
      cn = 0;
      for (int32_t p = 0; p < jg.EntN; ++p) {
        if (jg.EntNo[p].yn != 1 || jg.EntLine[jg.EntNo[p].no].CrvNo != c) continue;
        // S_EntLine examines the index entry after the one it is given. A value past the end finds
        // nothing there and closes the frame, which is right when no later line of the curve
        // exists.
        int32_t j = jg.EntN + 1;
        for (int32_t q = p + 1; q < jg.EntN; ++q) {
          if (jg.EntNo[q].yn == 1 && jg.EntLine[jg.EntNo[q].no].CrvNo == c) {
            // Passing the entry just before the next line of the curve makes that line look like
            // the direct successor. In the interleaved drawing the curve's lines are at positions
            // 0 and 2: for the first, q is 2 and j is 1, so the frame stays open; for the second
            // nothing is found, j is 4 + 1 = 5, and "#" follows.
            j = q - 1;
            break;
          }
        }
        jg.S_EntLine(jg.EntNo[p].no, j, cn, a1, a2, a3, a4, a5);
      }
    }
  }
  // The discard must come before the two closing commands, or it would remove them as well.
  if (aborted) jg.StopJwwGaibu();
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
}

// A drawing of every kind with few distinct attributes (so that they change now and then),
// lines in interleaved curve groups with unused curve numbers, blocks, degenerate entities.
void GenerateDrawing(TJGdata& d, uint32_t seed, int32_t entities, int32_t curves) {
  // The seed fixes the engine's numbers, but how the distributions map them is left to the
  // standard library, so a seed need not give the same drawing everywhere. The comparison doesn't
  // depend on it, since both walks run over the same drawing.
  std::mt19937 rng(seed);
  auto pick = [&rng](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
  };
  auto att = [&] {
    // The small ranges make equal neighbours frequent, so attributes are sometimes repeated and
    // sometimes changed. The last value is 0 or 4, that is, no flag or "z3".
    return Att(pick(0, 2), pick(0, 2), pick(1, 3), pick(1, 2), pick(0, 1), pick(0, 1) * 4);
  };
  d.Zusun = pick(0, 1) == 1;
  d.WidF = true;
  d.CurLGrp = pick(0, 2);
  d.CurLay = pick(0, 2);
  for (int32_t k = 0; k < entities; ++k) {
    // Lines and circles are placed at their own x, so an exchanged pair shows up in the commands.
    const double x = k;
    switch (pick(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        // Only every third curve number is used, so the others have no lines.
        const int32_t crvNo = pick(0, 3) == 0 ? 0 : 3 * pick(0, curves / 3);
        // With curves 9 the possible numbers are 0, 3, 6 and 9; 0 can also come from the second
        // draw. The line always runs from y 0 to y 1, so it has length even when both x values
        // agree.
        AddLine(d, att(), x, 0, x + pick(0, 1), 1, crvNo);
        break;
      }
      // The radius can come out as 0, a circle without extent.
      case 4: AddCircle(d, att(), x, 0, pick(0, 2)); break;
      case 5: AddText(d, MakeText(att(), pick(0, 4), 2, 3, 0)); break;
      case 6: AddDim(d, att()); break;
      case 7: AddBlock(d); break;
      case 8: AddPoint(d, att()); break;
      // Colour number 10 brings the stored 24-bit value 0, 255 or 510 into the commands; with
      // number 4 the same value must stay out of them.
      default: AddSolid3(d, Att(0, 0, pick(0, 1) == 0 ? 10 : 4), pick(0, 2) * 255); break;
    }
  }
}

struct RegroupCase {
  uint32_t seed;
  int32_t entities;
  // The upper limit for curve numbers, of which only multiples of 3 occur: 3 leaves a single curve
  // that collects its lines from the whole drawing, 60 allows twenty.
  int32_t curves;
};

const RegroupCase kRegroupCases[] = {{1, 50, 9}, {2, 400, 30}, {3, 1500, 60}, {4, 2500, 3}};

using Walk = void (*)(TJGdata&);

Lines RunWalk(TJGdata& d, Walk walk, int64_t pressAt, int64_t& polls) {
  // The drawing is used for several runs in a row. The queue left by the last run has to be
  // emptied and the writers reset, or attributes already written then would be missing from this
  // result.
  d.StopJwwGaibu();
  d.S_Init();
  EscapeAtPoll escape(pressAt);
  walk(d);
  // Read while the object still exists; it counts the polls of this walk alone.
  polls = escape.polls();
  return Queued(d);
}

// Both functions must pass the same arguments. Given and stored values are mixed: layer 5, width 2
// and text setting 3 are imposed and the rest is -1. The solid colour 99 should not appear,
// because without a given colour number a solid keeps its stored colour.
void Reference(TJGdata& d) { ReferenceEntAllp(d, -1, 5, -1, -1, 2, -1, 3, 99); }
void Library(TJGdata& d) { d.S_EntAllp(-1, 5, -1, -1, 2, -1, 3, 99); }

TEST(RegroupedWalk, MatchesTheTranscriptionCommandForCommandAndPollForPoll) {
  for (const RegroupCase& c : kRegroupCases) {
    TJGdata d;
    GenerateDrawing(d, c.seed, c.entities, c.curves);
    int64_t referencePolls = 0, libraryPolls = 0;
    const Lines expected = RunWalk(d, Reference, kNeverPressed, referencePolls);
    EXPECT_EQ(RunWalk(d, Library, kNeverPressed, libraryPolls), expected) << c.seed;
    EXPECT_EQ(libraryPolls, referencePolls) << c.seed;
    // Makes sure the drawing really produced framed curves; without any, the two walks could agree
    // without the regrouping being exercised.
    EXPECT_GT(std::count(expected.begin(), expected.end(), u"pl"), 0) << c.seed;

    // Escape at the first poll, in the first pass, at the first and the last curve number.
    const int64_t firstPassPolls = (c.entities + 99) / 100;
    // The list is built once, before the first round, so its last value still comes from the
    // complete run although referencePolls is overwritten below. With 50 entities the first two
    // values are both 0 and that abort is simply run twice.
    for (const int64_t pressAt :
         {int64_t{0}, firstPassPolls - 1, firstPassPolls, referencePolls - 1}) {
      const Lines aborted = RunWalk(d, Reference, pressAt, referencePolls);
      EXPECT_EQ(RunWalk(d, Library, pressAt, libraryPolls), aborted) << c.seed << " " << pressAt;
      // Equal queues alone would not show a walk that polls at other moments or carries on after
      // the press; the poll count does.
      EXPECT_EQ(libraryPolls, referencePolls) << c.seed << " " << pressAt;
    }
  }
}

}  // namespace
