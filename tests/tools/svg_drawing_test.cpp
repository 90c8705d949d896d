#include "tools/SvgDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace {

namespace fs = std::filesystem;

std::u16string Fixture(const char* relative) {
  return (fs::path(Q820_FIXTURES_DIR) / relative).u16string();
}

std::string Draw(TJGdata& drawing) {
  std::ostringstream out;
  EXPECT_TRUE(tools::WriteSvgDrawing(drawing, u"drawing", out));
  return out.str();
}

// The fixtures' host file with a tool's output for it drawn over it: by default an output
// that sets no layer group or text type before its first text and then switches to group 0
// and text type 3.
std::string DrawOver(TJGdata& input, TJGdata& output,
                     const char* outputFixture = "tools/over_output.txt") {
  input.OpenTempFile(Fixture("tools/over_input.txt"));
  tools::ReadToolOutput(input, Fixture(outputFixture), output);
  std::ostringstream out;
  EXPECT_TRUE(tools::WriteSvgDrawingOver(input, output, u"result over input", out));
  return out.str();
}

// The line of `svg` (one element per line) that contains `needle`; empty when none does.
std::string LineWith(const std::string& svg, const std::string& needle) {
  std::istringstream lines(svg);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(needle) != std::string::npos) return line;
  }
  return {};
}

// The value of attribute `name` in `element`; empty when it has none.
std::string AttributeOf(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t start = element.find(key);
  if (start == std::string::npos) return {};
  const std::size_t from = start + key.size();
  return element.substr(from, element.find('"', from) - from);
}

std::vector<double> Numbers(const std::string& list) {
  std::vector<double> numbers;
  std::istringstream in(list);
  for (double v; in >> v;) numbers.push_back(v);
  return numbers;
}

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

TEST(SvgDrawingOver, OutputTextsTakeTheInputsScalesAndTextTypes) {
  TJGdata input, output;
  const std::string svg = DrawOver(input, output);
  // Before the output sets its own, the input's current group 1 (scale 50) and text type 2
  // (2.5 mm high) apply; then group 0 (scale 100) and type 3 (3 mm).
  EXPECT_EQ(AttributeOf(LineWith(svg, ">above<"), "font-size"), "125");
  const std::string value = LineWith(svg, ">4,550<");
  EXPECT_EQ(AttributeOf(value, "font-size"), "300");
  EXPECT_EQ(AttributeOf(value, "textLength"), "750");  // five half-width characters of 3 mm
}

TEST(SvgDrawingOver, OutputStandsOutInItsOwnColourAboveTheInput) {
  TJGdata input, output;
  const std::string svg = DrawOver(input, output);
  const std::size_t group = svg.find("<g id=\"tool-output\"");
  ASSERT_NE(group, std::string::npos);
  // The input's line in the host's colour 1, before the output's group.
  const std::size_t inputLine = svg.find("<line x1=\"0\" y1=\"0\" x2=\"4000\" y2=\"0\"/>");
  ASSERT_NE(inputLine, std::string::npos);
  EXPECT_LT(inputLine, group);
  EXPECT_LT(svg.rfind("<g stroke=\"#00c0c0\">", inputLine), inputLine);
  // Every colour after it is the output's, whatever colour the output chose (lc6 is blue);
  // its line type still shows.
  const std::string drawn = svg.substr(group, svg.find("</g>\n<circle", group) - group);
  EXPECT_EQ(Count(drawn, "fill=\"#ff5a00\""), 2u);
  EXPECT_EQ(Count(drawn, "stroke=\"#ff5a00\" stroke-dasharray="), 1u);
  EXPECT_EQ(drawn.find("#0000ff"), std::string::npos);
  // The indicated points are the input's, on top.
  EXPECT_GT(svg.find(">2</text>"), group);
}

// A tool that gives an input line back unchanged, adds a copy of it and gives it back in
// another colour: only the copy and the recoloured line stand out; the unchanged one looks
// as the input's line does, below them.
TEST(SvgDrawingOver, WhatTheOutputGivesBackUnchangedIsDrawnAsInTheInput) {
  TJGdata input, output;
  const std::string svg = DrawOver(input, output, "tools/over_echo_output.txt");
  const std::size_t unchanged = svg.find("<g id=\"tool-output-unchanged\">");
  const std::size_t changed = svg.find("<g id=\"tool-output\"");
  ASSERT_NE(unchanged, std::string::npos);
  ASSERT_LT(unchanged, changed);
  const std::string asInput = svg.substr(unchanged, changed - unchanged);
  EXPECT_EQ(Count(asInput, "<line "), 1u);
  EXPECT_NE(asInput.find("<g stroke=\"#00c0c0\">\n<line x1=\"0\" y1=\"0\" x2=\"4000\" y2=\"0\"/>"),
            std::string::npos);
  EXPECT_EQ(asInput.find("stroke-width"), std::string::npos);  // the input's width
  const std::string standsOut = svg.substr(changed, svg.find("</g>\n<circle", changed) - changed);
  EXPECT_EQ(Count(standsOut, "<line "), 2u);
  EXPECT_NE(standsOut.find("y1=\"1000\""), std::string::npos);
  EXPECT_EQ(Count(standsOut, "stroke=\"#ff5a00\""), 1u);  // one stroke group for both
  const std::size_t legend = svg.find("<g id=\"legend\">");
  ASSERT_GT(legend, changed);
  EXPECT_NE(svg.find("new or changed by the tool: 2<", legend), std::string::npos);
  EXPECT_NE(svg.find("drawn as in the input: 1<", legend), std::string::npos);
}

// An answer of the single line "hq" draws nothing in place of the selection; the legend says
// so rather than only counting none of either look.
TEST(SvgDrawingOver, TheLegendNamesAnAnswerWithoutEntities) {
  TJGdata input, output;
  const std::string svg = DrawOver(input, output, "tools/over_hq_output.txt");
  const std::size_t legend = svg.find("<g id=\"legend\">");
  ASSERT_NE(legend, std::string::npos);
  EXPECT_NE(svg.find("new or changed by the tool: 0<", legend), std::string::npos);
  EXPECT_NE(
      svg.find(">an answer with no entities (hq): nothing in place of the selection<", legend),
      std::string::npos);
  TJGdata otherInput, otherOutput;  // an answer with entities gets no such word
  EXPECT_EQ(DrawOver(otherInput, otherOutput).find("an answer with no entities"),
            std::string::npos);
}

TEST(SvgDrawingOver, ViewFitsTheOutputsTextsAtTheirRealSize) {
  TJGdata input, output;
  const std::vector<double> view =
      Numbers(AttributeOf(LineWith(DrawOver(input, output), "<svg"), "viewBox"));
  ASSERT_EQ(view.size(), 4u);
  // "4,550" at (200, 3000) along (0.6, 0.8), 750 long and 300 high: its far corner is at
  // y = 3000 + 0.8 * 750 + 0.6 * 300 = 3780, and y is flipped in the view.
  EXPECT_LE(view[1], -3780);
  EXPECT_GE(view[1] + view[3], 500);  // the output's line at y = -500
}

TEST(SvgDrawingOver, AToolOutputDrawnAloneKeepsTheDefaultSizes) {
  TJGdata output;
  output.OpenTempFile(Fixture("tools/over_output.txt"));
  // Without the input there are no scales: text type 3 of a new drawing, 3 units high.
  EXPECT_EQ(AttributeOf(LineWith(Draw(output), ">4,550<"), "font-size"), "3");
}

TEST(SvgDrawingOver, AnEmptyOutputDrawsTheInputAlone) {
  TJGdata input, output;
  input.OpenTempFile(Fixture("tools/over_input.txt"));
  tools::ReadToolOutput(input, Fixture("tools/no-such-output.txt"), output);
  EXPECT_EQ(output.EntN, 0);
  std::ostringstream over;
  ASSERT_TRUE(tools::WriteSvgDrawingOver(input, output, u"drawing", over));
  const std::string plain = Draw(input);
  const std::size_t group = over.str().find("<g id=\"tool-output\"");
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(over.str().substr(0, group), plain.substr(0, group));
}

TEST(SvgText, CharactersXmlForbidsNeverReachTheDocument) {
  TJGdata jg;
  jg.A_Text(0, 0, 0, 1, 0,
            std::u16string(u"A\uFFFFB\uFFFEC") + char16_t(0xD800) + u"D" + char16_t(0xDC00) +
                char16_t(1) + u"E\U00020BB7<&>");
  jg.A_Font(std::u16string(u"<F") + char16_t(0xDBFF) + u"'>");
  const std::string svg = [&] {
    std::ostringstream out;
    EXPECT_TRUE(tools::WriteSvgDrawing(jg, std::u16string(u"title") + char16_t(0xDFFF), out));
    return out.str();
  }();
  EXPECT_NE(svg.find(">A\uFFFDB\uFFFDC\uFFFDD\uFFFD E\U00020BB7&lt;&amp;&gt;</text>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<title>title\uFFFD</title>"), std::string::npos);
  // No UTF-8 form of U+FFFE, U+FFFF or a surrogate, and no control character but the line
  // breaks.
  EXPECT_EQ(svg.find("\xEF\xBF\xBE"), std::string::npos);
  EXPECT_EQ(svg.find("\xEF\xBF\xBF"), std::string::npos);
  EXPECT_EQ(svg.find("\xED\xA0"), std::string::npos);
  EXPECT_EQ(svg.find("\xED\xB0"), std::string::npos);
  EXPECT_TRUE(std::none_of(svg.begin(), svg.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\n';
  }));
}

TEST(SvgDocument, GroupsCloseInOrderForEveryKindOfEntity) {
  // The host fixture holds every kind, polylines, colours, line types and markers.
  TJGdata jg;
  jg.OpenTempFile(Fixture("exchange/host_utf8_bom.txt"));
  ASSERT_GT(jg.EntN, 15);
  const std::string svg = Draw(jg);
  int depth = 0;
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    if (svg.compare(at, 3, "<g>") == 0 || svg.compare(at, 3, "<g ") == 0) ++depth;
    if (svg.compare(at, 4, "</g>") == 0) {
      --depth;
      ASSERT_GE(depth, 0) << svg.substr(0, at);
    }
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
  // Lines of one polyline share a group; every kind is drawn.
  EXPECT_NE(svg.find("<title>polyline 1</title>"), std::string::npos);
  for (const char* element : {"<line", "<circle", "<polyline", "<polygon", "<text", "<path"}) {
    EXPECT_NE(svg.find(element), std::string::npos) << element;
  }
}

// A stream that fails once it has taken `room` bytes, like a full disk.
class FullDisk : public std::streambuf {
 public:
  explicit FullDisk(std::size_t room) : room_(room) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    if (static_cast<std::size_t>(n) > room_) return 0;
    room_ -= static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
};

TEST(SvgDocument, AFailedWriteIsReported) {
  TJGdata jg;
  for (int k = 0; k < 20000; ++k) jg.A_Line(k, 0, k, 100);  // a picture larger than one piece
  FullDisk disk(100000);
  std::ostream out(&disk);
  EXPECT_FALSE(tools::WriteSvgDrawing(jg, u"drawing", out));
  FullDisk roomy(std::size_t{1} << 30);
  std::ostream fine(&roomy);
  EXPECT_TRUE(tools::WriteSvgDrawing(jg, u"drawing", fine));
}

}  // namespace
