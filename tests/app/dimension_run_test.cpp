#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/DimensionRun.h"
#include "platform/Locale.h"

namespace {

using apptest::Commands;
using apptest::CommandsNear;
using apptest::Utf8;

// The attribute commands a fresh TJGdata queues first: layer group, layer, colour, point
// colour, line type, and the (empty) current font; no line width without a host "lw".
const std::vector<std::string> kFreshHeader = {"lg0", "ly0", "lc1", "pn1", "lt1", "cn\"$"};

void AddLine(TJGdata& jg, double x1, double y1, double x2, double y2, int32_t layerGroup = 0) {
  jg.EntLineN += 1;
  jg.EntLine.SetLength(1000);
  TJwwEntLine& line = jg.EntLine[jg.EntLineN - 1];
  line.att.LGrp = layerGroup;
  line.x1 = x1;
  line.y1 = y1;
  line.x2 = x2;
  line.y2 = y2;
}

void SetPoint(TJGdata& jg, int32_t number, double x, double y) {
  jg.IPoints[number].flg = true;
  jg.IPoints[number].x = x;
  jg.IPoints[number].y = y;
}

// Settings of a fresh dialog with text type 3 (width 3, spacing 0 in a fresh TJGdata).
DimensionSettings DefaultSettings() {
  DimensionSettings settings;
  settings.textTypeChoice = 3;
  return settings;
}

class DimensionRunTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetLocaleSeparators({u'.', u','}); }
  void TearDown() override { platform::ResetLocaleSeparators(); }

  // Measures and queues; the measurement must succeed.
  std::vector<std::string> Run(TJGdata& jg, const DimensionSettings& settings) {
    DimensionGeometry geometry;
    EXPECT_EQ(MeasureDimension(jg, geometry), DimensionRefusal::None);
    QueueDimension(jg, settings, geometry);
    return Commands(jg);
  }

  // The layer group scale 100, line (0,0)-(3000,4000), I2 (-800,600), I3 (-1500,2500).
  void WorkedExample(TJGdata& jg) {
    jg.LGrpScale[0] = 100;
    AddLine(jg, 0, 0, 3000, 4000);
    SetPoint(jg, 2, -800, 600);
    SetPoint(jg, 3, -1500, 2500);
    jg.S_Init();
  }

  // Scale 1, line (0,0)-(100,0), value at (60,40): "100" is 4.5 wide.
  void SmallExample(TJGdata& jg, TPointD i2) {
    AddLine(jg, 0, 0, 100, 0);
    SetPoint(jg, 2, i2.x, i2.y);
    SetPoint(jg, 3, 60, 40);
    jg.S_Init();
  }
};

std::vector<std::string> WithHeader(std::vector<std::string> body) {
  std::vector<std::string> all = kFreshHeader;
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

TEST_F(DimensionRunTest, WorkedExampleGeometry) {
  TJGdata jg;
  WorkedExample(jg);
  DimensionGeometry g;
  ASSERT_EQ(MeasureDimension(jg, g), DimensionRefusal::None);
  EXPECT_NEAR(g.lineAngle, 53.1301023541560, 1e-9);
  EXPECT_NEAR(g.qy, 1000, 1e-9);
  EXPECT_NEAR(g.x2w, 5000, 1e-9);
  EXPECT_NEAR(g.y2w, 0, 1e-9);
  EXPECT_NEAR(g.d1.x, -800, 1e-9);
  EXPECT_NEAR(g.d1.y, 600, 1e-9);
  EXPECT_NEAR(g.d2.x, 2200, 1e-9);
  EXPECT_NEAR(g.d2.y, 4600, 1e-9);
  EXPECT_NEAR(g.length, 5000, 1e-9);
}

TEST_F(DimensionRunTest, WorkedExampleCommands) {
  TJGdata jg;
  WorkedExample(jg);
  EXPECT_TRUE(CommandsNear(Run(jg, DefaultSettings()),
                           WithHeader({
                               "z3",  "-160 120 -960 720",  // extension lines, e = o = 200
                               "z3",  "2840 4120 2040 4720",
                               "z3",  "-800 600 2200 4600",  // dimension line D1-D2
                               "cn3", "cc0",
                               "z3",  "cs -1500 2500 6 8 \"5000",  // value at I3, direction (6, 8)
                               "z3",  "700 2600 -1070 2990",       // leader M to E
                               "z3",  "-1490 2430 -1070 2990",     // underline S-E
                               "z3",  "-800 600 -688.249922092570 878.409626427829",  // arrow at D1
                               "z3",  "-800 600 -564.016780443361 785.234770190921",
                               "z3",  "2200 4600 2088.24992209257 4321.59037357217",  // arrow at D2
                               "z3",  "2200 4600 1964.01678044336 4414.76522980908",
                               "cn1",  // the host's text type again
                           }),
                           1e-9));
}

TEST_F(DimensionRunTest, TextRightOfTheMiddleGetsTheLeaderAtItsStart) {
  TJGdata jg;
  SmallExample(jg, {50, 20});
  EXPECT_TRUE(CommandsNear(Run(jg, DefaultSettings()),
                           WithHeader({
                               "z3",  "0 2 0 22",
                               "z3",  "100 2 100 22",  //
                               "z3",  "0 20 100 20",
                               "cn3", "cc0",
                               "z3",  "cs 60 40 10 0 \"100",
                               "z3",  "50 20 59.5 39.5",    // leader M to S
                               "z3",  "59.5 39.5 65 39.5",  // underline: 4.5 + 2 * 0.5
                               "z3",  "0 20 2.8978 20.7765",
                               "z3",  "0 20 2.8978 19.2235",
                               "z3",  "100 20 97.1022 19.2235",
                               "z3",  "100 20 97.1022 20.7765",
                               "cn1",
                           })));
}

TEST_F(DimensionRunTest, ExtensionLinesFollowTheSideOfIndicatedPoint2) {
  const struct {
    const char* name;
    TPointD i2;
    std::vector<std::string> linesUpToDimensionLine;
  } cases[] = {
      {"above", {50, 20}, {"z3", "0 2 0 22", "z3", "100 2 100 22", "z3", "0 20 100 20"}},
      {"below", {50, -20}, {"z3", "0 -2 0 -22", "z3", "100 -2 100 -22", "z3", "0 -20 100 -20"}},
      {"far beyond the end",
       {900, 20},
       {"z3", "0 2 0 22", "z3", "100 2 100 22", "z3", "0 20 100 20"}},
      {"on the line", {50, 0}, {"z3", "0 0 100 0"}},
      {"exactly the gap away", {50, 2}, {"z3", "0 2 100 2"}},
      {"just beyond the gap",
       {50, 2.001},
       {"z3", "0 2 0 4.001", "z3", "100 2 100 4.001", "z3", "0 2.001 100 2.001"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    SmallExample(jg, c.i2);
    const std::vector<std::string> all = Run(jg, DefaultSettings());
    const auto from = all.begin() + static_cast<std::ptrdiff_t>(kFreshHeader.size());
    ASSERT_GE(all.size(), kFreshHeader.size() + c.linesUpToDimensionLine.size());
    EXPECT_TRUE(
        CommandsNear({from, from + static_cast<std::ptrdiff_t>(c.linesUpToDimensionLine.size())},
                     c.linesUpToDimensionLine));
  }
}

TEST_F(DimensionRunTest, DimensionEntityTakesLineAndValueTogether) {
  TJGdata jg;
  WorkedExample(jg);
  DimensionSettings settings = DefaultSettings();
  settings.dimensionEntity = true;
  const std::vector<std::string> all = Run(jg, settings);
  // After the two extension lines: no separate line, no text setting, no flag before "msg".
  const std::vector<std::string> middle(all.begin() + 10, all.begin() + 16);
  EXPECT_TRUE(CommandsNear(
      middle,
      {"cn3", "msg", "-800 600 2200 4600", "cs -1500 2500 6 8 \"5000", "z3", "700 2600 -1070 2990"},
      1e-9));
}

TEST_F(DimensionRunTest, MeasuredLineIsBroughtIntoTheCurrentLayerGroup) {
  TJGdata jg;
  jg.LGrpScale[0] = 100;
  jg.LGrpScale[2] = 50;
  AddLine(jg, 0, 0, 50, 0, 2);  // doubled to 100 drawing units of the current group
  SetPoint(jg, 2, 20, 1000);
  jg.S_Init();
  DimensionGeometry g;
  ASSERT_EQ(MeasureDimension(jg, g), DimensionRefusal::None);
  EXPECT_DOUBLE_EQ(g.p2.x, 100);
  EXPECT_NEAR(g.length, 100, 1e-9);
}

TEST_F(DimensionRunTest, RefusalsBeforeAnythingIsQueued) {
  const struct {
    const char* name;
    void (*setUp)(TJGdata&);
    DimensionRefusal refusal;
  } cases[] = {
      {"no line entity", [](TJGdata&) {}, DimensionRefusal::NoLine},
      {"layer group of the line has scale 0",
       [](TJGdata& jg) {
         jg.LGrpScale[3] = 0;
         AddLine(jg, 0, 0, 10, 0, 3);
       },
       DimensionRefusal::ZeroGroupScale},
      {"ends of the line coincide", [](TJGdata& jg) { AddLine(jg, 5, 5, 5, 5); },
       DimensionRefusal::ZeroLength},
      {"current layer group has scale 0",
       [](TJGdata& jg) {
         jg.LGrpScale[0] = 0;
         AddLine(jg, 0, 0, 10, 0, 1);  // k = 0 shrinks the line to a point
       },
       DimensionRefusal::ZeroLength},
      // Longer than 1e-10, but the line writer would drop it as one point.
      {"ends within 1e-10 in both coordinates",
       [](TJGdata& jg) { AddLine(jg, 0, 0, 9e-11, 9e-11); }, DimensionRefusal::ZeroLength},
      {"length beyond the doubles", [](TJGdata& jg) { AddLine(jg, -1.7e308, 0, 1.7e308, 0); },
       DimensionRefusal::NotFinite},
      {"the group scales overflow the coordinates",
       [](TJGdata& jg) {
         jg.LGrpScale[0] = 1e308;
         jg.LGrpScale[1] = 1e-10;
         AddLine(jg, 0, 0, 10, 0, 1);
       },
       DimensionRefusal::NotFinite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    SetPoint(jg, 2, 0, 10);
    c.setUp(jg);
    DimensionGeometry g;
    EXPECT_EQ(MeasureDimension(jg, g), c.refusal);
    EXPECT_EQ(jg.t_MemN, 0);
  }
  EXPECT_EQ(Utf8(RefusalMessage(DimensionRefusal::ZeroLength)),
            "寸法が「0」になりますので作図出来ません");
}

// Numbers that overflow only while the dimension is built (a huge underline distance or
// group scale, a text type of infinite size): QueueDimension reports them, whatever command
// they would have reached, and queues nothing.
TEST_F(DimensionRunTest, NonFiniteNumbersQueueNothing) {
  const double huge = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double scale;
    double underline;
    double textWidth;
  } cases[] = {
      {"underline distance 1e308", 100, 1e308, 2.5},  // the underline's end would be NAN
      {"group scale 1e308", 1e308, 0.5, 2.5},         // the leader and marks would be -INF
      {"text type of infinite width", 1, 0.5, huge},  // the text type command itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    jg.LGrpScale[0] = c.scale;
    jg.Mojisyu[1].W = c.textWidth;
    AddLine(jg, 0, 0, 3000, 4000);
    SetPoint(jg, 2, -800, 600);
    SetPoint(jg, 3, -1500, 2500);
    jg.S_Init();
    const int32_t queuedBefore = jg.t_MemN;
    DimensionSettings settings = DefaultSettings();
    settings.textTypeChoice = 1;
    settings.underlineDistance = c.underline;
    DimensionGeometry g;
    ASSERT_EQ(MeasureDimension(jg, g), DimensionRefusal::None);
    EXPECT_EQ(QueueDimension(jg, settings, g), DimensionRefusal::NotFinite);
    EXPECT_EQ(jg.t_MemN, queuedBefore);
  }
  // A text command's own text is no number: "INF" typed as the prefix is drawn.
  TJGdata jg;
  WorkedExample(jg);
  DimensionSettings settings = DefaultSettings();
  settings.value.prefix = u"INF ";
  DimensionGeometry g;
  ASSERT_EQ(MeasureDimension(jg, g), DimensionRefusal::None);
  EXPECT_EQ(QueueDimension(jg, settings, g), DimensionRefusal::None);
}

TEST_F(DimensionRunTest, TextTypeChoice) {
  const struct {
    int32_t curMjs;
    int32_t choice;
    int32_t mjs;
    TJwwMojisyu type;
  } cases[] = {
      {0, 0, 0, {2.5, 2.75, 0.5, 3}},  // free: the host's own sizes
      {3, 0, 3, {3.5, 3.5, 0.25, 4}},  // the current numbered type
      {12, 0, 1, {1.5, 1.5, 0, 2}},    // outside 1 to 10: type 1
      {3, 5, 5, {5.5, 5.5, 0.25, 6}},  // an explicit type
  };
  for (const auto& c : cases) {
    TJGdata jg;
    for (int32_t i = 1; i <= 10; ++i) jg.Mojisyu[i] = {0.5 + i, 0.5 + i, i == 1 ? 0 : 0.25, i + 1};
    jg.CurMjs = c.curMjs;
    jg.CurMjsW = 2.5;
    jg.CurMjsH = 2.75;
    jg.CurMjsD = 0.5;
    jg.CurMjsC = 3;
    const TextTypeChoice chosen = ChooseTextType(jg, c.choice);
    SCOPED_TRACE("CurMjs " + std::to_string(c.curMjs) + ", entry " + std::to_string(c.choice));
    EXPECT_EQ(chosen.mjs, c.mjs);
    EXPECT_EQ(chosen.type.W, c.type.W);
    EXPECT_EQ(chosen.type.H, c.type.H);
    EXPECT_EQ(chosen.type.D, c.type.D);
    EXPECT_EQ(chosen.type.C, c.type.C);
  }
}

TEST_F(DimensionRunTest, FreeCurrentTextTypeIsWrittenWithItsSizesAndRestoredLast) {
  TJGdata jg;
  WorkedExample(jg);
  jg.CurMjs = 0;
  jg.CurMjsW = 2.5;
  jg.CurMjsH = 2.5;
  jg.CurMjsD = 0.5;
  jg.CurMjsC = 3;
  DimensionSettings settings = DefaultSettings();
  settings.textTypeChoice = 0;
  const std::vector<std::string> all = Run(jg, settings);
  EXPECT_EQ(all[12], "cn0 2.5 2.5 0.5 3");
  // The value used the current type already, so restoring it adds no second "cn" line.
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const std::string& line) { return line.rfind("cn0", 0) == 0; }),
            1);
  EXPECT_NE(all.back().rfind("cn", 0), 0u);
}

TEST_F(DimensionRunTest, TextAngleReadsFromLeftToRight) {
  const struct {
    double lineAngle;
    double textAngle;
  } cases[] = {
      {0, 0},
      {90, 90},
      {135, 315},
      {180, 0},
      {270, 90},
      {225, 45},
      {315, 315},
      {-45, 315},
      {45, 45},
      {VecAngleDeg(0, 1), 90},
      {VecAngleDeg(0, -1), 90},
      {VecAngleDeg(-1, 0), 0},
      {90.0000000002, 270.0000000002},  // just past the vertical tolerance
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(TextAngle(c.lineAngle), c.textAngle, 1e-9) << "line at " << c.lineAngle;
  }
}

TEST_F(DimensionRunTest, ValueDirectionFollowsTheTextAngle) {
  const struct {
    TPointD end;
    const char* direction;
  } cases[] = {
      {{100, 0}, "10 0"},  {{0, 100}, "0 10"},  {{-100, 100}, "7.0711 -7.0711"},
      {{-100, 0}, "10 0"}, {{0, -100}, "0 10"},
  };
  for (const auto& c : cases) {
    TJGdata jg;
    AddLine(jg, 0, 0, c.end.x, c.end.y);
    SetPoint(jg, 2, 30, 30);
    SetPoint(jg, 3, 60, 40);
    jg.S_Init();
    const std::vector<std::string> all = Run(jg, DefaultSettings());
    std::string text;
    for (const std::string& line : all) {
      if (line.rfind("cs ", 0) == 0) text = line;
    }
    const std::string expectedStart = std::string("cs 60 40 ") + c.direction;
    EXPECT_TRUE(CommandsNear({text.substr(0, text.find(" \""))}, {expectedStart}))
        << "line to " << c.end.x << "," << c.end.y;
  }
}

}  // namespace

namespace {

// Layer-group numbers only a library caller can give (A_LGrp, fields set by hand) read no
// scale outside the table: the measured line's group has no scale, so the run refuses; the
// current group's scale reads as 0.
TEST(DimensionRunGuards, LayerGroupsOutOfRangeReadNoScale) {
  for (const int32_t group : {16, 20, -1, 0x7FFFFFFF}) {
    SCOPED_TRACE(group);
    TJGdata jg;
    for (double& scale : jg.LGrpScale) scale = 100;
    jg.A_LGrp(group);
    jg.A_Line(0, 0, 3000, 4000);
    DimensionGeometry g;
    EXPECT_EQ(MeasureDimension(jg, g), DimensionRefusal::ZeroGroupScale);
    EXPECT_EQ(jg.GroupScale(group), 0);

    TJGdata current;
    for (double& scale : current.LGrpScale) scale = 100;
    current.A_Line(0, 0, 3000, 4000);
    current.CurLGrp = group;
    MeasureDimension(current, g);  // reads the current group's scale as 0 (ASan: in bounds)
    EXPECT_EQ(current.GroupScale(current.CurLGrp), 0);
  }
}

}  // namespace
