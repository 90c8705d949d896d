// Texts placed by S_TextAt land where jwtool svg draws them: the alignment point given is the
// point of the drawn text's box, along and across its direction, in every direction.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"
#include "tools/SvgDrawing.h"

namespace {

// A group at 1:50 and text type 4 of 3.5 mm with 0.5 mm spacing.
constexpr char kHostSettings[] =
    "hs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
    "hcw 2 2.5 3 3.5 4 5 6 7 8 10\r\n"
    "hch 2 2.5 3 3.5 4 5 6 7 8 10\r\n"
    "hcd 0 0 0 0.5 0.5 0.5 1 1 1 1\r\n";

struct DrawnText {
  double ux, uy, x, y, height, length;
};

// The one text of the picture: its transform's direction and origin, its size and length.
DrawnText TextOfPicture(const std::string& svg) {
  static const std::regex text(
      "<text transform=\"matrix\\(([-0-9.]+),([-0-9.]+),[-0-9.]+,[-0-9.]+,([-0-9.]+),([-0-9.]+)"
      "\\)\" font-size=\"([-0-9.]+)\"[^>]* textLength=\"([-0-9.]+)\"");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m, text)) << svg;
  if (m.empty()) return {};
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
          std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
}

TEST(TextPlacementTest, TheAlignmentPointOfTheDrawnTextIsThePointGiven) {
  const double x = 1000, y = 2000;
  for (const double angle : {0.0, 30.0, 90.0, 135.0, 180.0, 270.0, -45.0}) {
    for (int a = 0; a < 9; ++a) {
      const auto align = static_cast<jww::TextAlign>(a);
      SCOPED_TRACE(testing::Message() << "angle " << angle << " alignment " << a);
      TJGdata tool;
      tool.OpenTempData(kHostSettings);
      tool.S_Init();
      tool.S_LGrp(0);
      tool.S_Mjs(4);
      tool.S_TextAt(x, y, angle, align, u"AB 漢字");
      // The host adds the answer to its drawing: its settings apply.
      TJGdata drawing;
      drawing.OpenTempData(std::string(kHostSettings) + tool.SaveTempData());
      ASSERT_EQ(drawing.EntTextN, 1);
      std::ostringstream svg;
      ASSERT_TRUE(tools::WriteSvgDrawing(drawing, u"text", svg));
      const DrawnText t = TextOfPicture(svg.str());

      EXPECT_NEAR(t.height, 3.5 * 50, 1e-3);
      // Three half-width characters and two full-width ones, each width plus spacing.
      EXPECT_NEAR(t.length, (3 * (3.5 + 0.5) / 2 + 2 * (3.5 + 0.5)) * 50, 1e-3);
      EXPECT_NEAR(t.ux, std::cos(angle / 180 * kPi), 1e-6);
      EXPECT_NEAR(t.uy, std::sin(angle / 180 * kPi), 1e-6);
      const double along = t.length * (a % 3) / 2, across = t.height * (a / 3) / 2;
      EXPECT_NEAR(t.x + t.ux * along - t.uy * across, x, 1e-3);
      EXPECT_NEAR(t.y + t.uy * along + t.ux * across, y, 1e-3);
      // The direction written is a unit vector.
      EXPECT_NEAR(std::hypot(drawing.EntText[0].x2, drawing.EntText[0].y2), 1, 1e-15);
    }
  }
}

TEST(TextPlacementTest, AnEmptyTextIsRefusedAndTheCommandWordIsTheOneAsked) {
  TJGdata jg;
  jg.S_Init();
  jg.S_TextAt(0, 0, 0, jww::TextAlign::MiddleCentre, u"  ");
  EXPECT_EQ(jg.t_MemN, 0);
  jg.S_TextAt(0, 0, 90, jww::TextAlign::BottomLeft, u"A", 2);
  ASSERT_EQ(jg.t_MemN, 1);
  // Degrees become radians with the system's pi, 3.14159265358979, so 90 degrees has a cosine
  // a little above 0.
  EXPECT_EQ(std::u16string(jg.t_Mem[0]), u"cs 0 0 1.61554457443259E-15 1 \"A");
}

}  // namespace
