/*
 * Checks on which side of a line's ends the terminal marks are drawn and which commands they
 * queue. Each table row gives two end points, the settings and a scale. The first test asks
 * MarksFlipped for the decision, then lets DrawTerminalMarks write through a CommandSink into a
 * TJGdata and compares the commands read back from it. The second test checks MarkExtent, the
 * length a mark takes up along the line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/TerminalMarks.h"

namespace {

using apptest::Commands;
using apptest::CommandsNear;

// With the defaults an arrow stroke runs 3 * cos 15 = 2.8978 along the line and 3 * sin 15 =
// 0.7765 across it, and a flipped mark gets a prolongation of 2.
TerminalMarkSettings Marks(int32_t start, int32_t end, double markerScale = 1,
                           double reverseExtension = 2, double arrowAngle = 15) {
  TerminalMarkSettings s;
  s.startKind = start;
  s.endKind = end;
  s.markerScale = markerScale;
  s.reverseExtension = reverseExtension;
  s.arrowAngle = arrowAngle;
  return s;
}

// The expected commands are in queue order: the start mark's before the end mark's, and a flipped
// mark's prolongation before the mark itself.
struct MarkCase {
  const char* name;
  TPointD d1, d2;
  TerminalMarkSettings marks;
  double scale;
  bool flipped;
  std::vector<std::string> commands;
};

TEST(TerminalMarksTest, QueuesBothEndsStartFirst) {
  // clang-format off
  const MarkCase cases[] = {
      {"line arrows pointing out", {0, 20}, {100, 20}, Marks(0, 0), 1, false,
       {"z3", "0 20 2.8978 20.7765", "z3", "0 20 2.8978 19.2235",
        "z3", "100 20 97.1022 19.2235", "z3", "100 20 97.1022 20.7765"}},
      {"line arrows flipped outside with the line prolonged", {0, 10}, {5, 10}, Marks(0, 0), 1,
       true,
       {"z3", "0 10 -2 10", "z3", "0 10 -2.8978 9.2235", "z3", "0 10 -2.8978 10.7765",
        "z3", "5 10 7 10", "z3", "5 10 7.8978 10.7765", "z3", "5 10 7.8978 9.2235"}},
      {"flipped without prolongation when its length is 0", {0, 10}, {5, 10}, Marks(0, 0, 1, 0),
       1, true,
       {"z3", "0 10 -2.8978 9.2235", "z3", "0 10 -2.8978 10.7765",
        "z3", "5 10 7.8978 10.7765", "z3", "5 10 7.8978 9.2235"}},
      // Triangles reach 7.5 * 2 * 100 = 1500 each: a line of 2999 is too short.
      {"markers flipped point inward, raw scale", {0, 0}, {2999, 0}, Marks(1, 1, 2), 100, true,
       {"z3", "0 0 -200 0", "z3", "pt 0 0 2 0 1", "z3", "2999 0 3199 0", "z3",
        "pt 2999 0 2 180 1"}},
      {"markers point outward when the extents just fit", {0, 0}, {3000, 0}, Marks(1, 1, 2), 100,
       false, {"z3", "pt 0 0 2 180 1", "z3", "pt 3000 0 2 0 1"}},
      {"extents equal to the length do not flip", {0, 0}, {2.5, 0}, Marks(2, 2), 1, false,
       {"z3", "pt 0 0 1 180 2", "z3", "pt 2.5 0 1 0 2"}},
      // 1.25 (circle) + 2.8978 (arrow) = 4.1478 against the line's length.
      {"mixed kinds flip together", {0, 0}, {4, 0}, Marks(4, 0), 1, true,
       {"z3", "0 0 -2 0", "z3", "pt 0 0 1 0 4", "z3", "4 0 6 0", "z3", "4 0 6.8978 0.7765",
        "z3", "4 0 6.8978 -0.7765"}},
      {"mixed kinds stay inside together", {0, 0}, {5, 0}, Marks(4, 0), 1, false,
       {"z3", "pt 0 0 1 180 4", "z3", "5 0 2.1022 -0.7765", "z3", "5 0 2.1022 0.7765"}},
      // cos 120 makes both extents -1.5: even a line of 1 is long enough, and the strokes
      // lean outward past the ends.
      {"arrow angle above 90", {0, 0}, {1, 0}, Marks(0, 0, 1, 2, 120), 1, false,
       {"z3", "0 0 -1.5 2.5981", "z3", "0 0 -1.5 -2.5981", "z3", "1 0 2.5 -2.5981", "z3",
        "1 0 2.5 2.5981"}},
      {"sizes in paper mm scale with the layer group", {0, 0}, {0, 1000}, Marks(0, 0), 100, false,
       {"z3", "0 0 -77.6457 289.7777", "z3", "0 0 77.6457 289.7777", "z3",
        "0 1000 77.6457 710.2223", "z3", "0 1000 -77.6457 710.2223"}},
  };
  // clang-format on
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MarksFlipped(c.d1, c.d2, c.marks, c.scale), c.flipped);
    // A new TJGdata for each row, so that no commands carry over from the row before.
    TJGdata jg;
    jg.S_Init();
    CommandSink commands(jg);
    DrawTerminalMarks(commands, c.d1, c.d2, c.marks, c.scale);
    // The expected coordinates are rounded to four decimals, so an exact comparison would not do.
    EXPECT_TRUE(CommandsNear(Commands(jg), c.commands));
  }
}

TEST(TerminalMarksTest, ExtentOfEveryKind) {
  TerminalMarkSettings settings;
  settings.markerScale = 2;
  const double arrow = std::cos(15 / 180.0 * kPi) * 3;
  const double diagonal = std::sqrt(2.0) * 1.25 * 2;
  // Indexed by mark kind: a new kind needs an entry here, or the loop reads past the array. The
  // marker scale of 2 doubles 7.5 and 1.25 but leaves the arrow of kind 0 alone.
  const double expected[] = {arrow, 15, 2.5, 2.5, 2.5, 2.5, 15, 2.5, diagonal, 15, diagonal, 15};
  for (int32_t kind = 0; kind <= kLastMarkKind; ++kind) {
    EXPECT_DOUBLE_EQ(MarkExtent(kind, settings), expected[kind]) << "kind " << kind;
  }
}

}  // namespace
