// What the library offers a tool author beside the host's own interface: numbers for files,
// the text type alone, the selection echoed in one call, texts placed by angle and alignment,
// exchange files built from records and saved to memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "jwwgaibu/ArcAxes.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/ExchangeFileBuilder.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Keyboard.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;
using testsupport::Queued;

const fs::path kSamples = fs::path(Q820_FIXTURES_DIR) / ".." / ".." / "jwwgaibu" / "samples";
const char* const kSampleFiles[] = {"floor-plan.txt", "site-and-solids.txt", "texts.txt"};

// Reads `bytes` as the host's file would be read.
struct ReadBack {
  explicit ReadBack(const std::string& bytes) { jg.OpenTempData(bytes); }
  TJGdata jg;
};

class AuthorKitTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetLocaleSeparators(); }
};

TEST_F(AuthorKitTest, FormatFixedDotWritesAPointInEveryLocale) {
  struct Case {
    int32_t digits;
    double value;
    const char16_t* text;
  };
  // clang-format off
  const Case cases[] = {
      {2, 1234.565, u"1234.57"}, {0, 2.5, u"3"},     {3, -0.0004, u"0.000"},
      {1, -12.25, u"-12.3"},     {25, 0.5, u"0.500000000000000000"},  // at most 18 decimals
      {-4, 7.5, u"8"},
  };
  // clang-format on
  for (const platform::NumberSeparators locale :
       {platform::NumberSeparators{u'.', u','}, platform::NumberSeparators{u',', u'.'},
        platform::NumberSeparators{u'\u066B', u'\u066C'}}) {
    platform::SetLocaleSeparators(locale);
    for (const Case& c : cases) {
      EXPECT_EQ(jww::FormatFixedDot(c.digits, c.value), c.text) << c.value;
    }
  }
  // The person's form keeps the locale's separator.
  platform::SetLocaleSeparators({u',', u'.'});
  EXPECT_EQ(FormatFixed(2, 1.5), u"1,50");
  EXPECT_EQ(jww::FormatFixedDot(2, 1.0 / 0.0), FormatFixed(2, 1.0 / 0.0));
}

TEST_F(AuthorKitTest, TextTypeAloneQueuesTheNumberedTypeOrTheCurrentFreeType) {
  TJGdata jg;
  jg.OpenTempData("cn0 2.5 3 0.5 4\r\n");  // the host's current type is the free one
  jg.S_Init();
  jg.S_Mjs(3);
  jg.S_Mjs(3);   // unchanged: nothing
  jg.S_Mjs(0);   // the host's free-type sizes and colour
  jg.S_Mjs(12);  // outside 0-10: the current type, here the free one, already written
  jg.S_Mjs(10);
  EXPECT_EQ(Queued(jg), (Lines{u"cn3", u"cn0 2.5 3 0.5 4", u"cn10"}));
}

// ---- The selection echoed ---------------------------------------------------------------

// The host's settings lines of an exchange file (scales, paper, text types), which the host
// applies to the answer it reads as well.
std::string SettingsLines(const std::string& file) {
  std::string settings;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    const std::string word = line.substr(0, line.find(' '));
    if (word == "hs" || word == "hzs" || word == "hcw" || word == "hch" || word == "hcd" ||
        word == "hcc") {
      settings += line + "\n";
    }
  }
  return settings;
}

TEST_F(AuthorKitTest, EchoSelectionGivesEverySampleBackAsTheHostWroteIt) {
  for (const char* sample : kSampleFiles) {
    SCOPED_TRACE(sample);
    const std::string input = testsupport::ReadBytes(kSamples / sample);
    TJGdata jg;
    jg.OpenTempData(input);
    ASSERT_GT(jg.EntN, 0);
    jg.S_Init();
    EXPECT_EQ(jg.S_EchoSelection(), jww::EchoResult::Echoed);
    const std::string answer = jg.SaveTempData();
    EXPECT_EQ(answer.substr(answer.size() - 2), "\r\n");
    TJGdata back;
    back.OpenTempData(SettingsLines(input) + answer);
    EXPECT_EQ(back.ReadReport().forgivenCount, 0);
    // Same entities, same order, same fields, the same lines in the same polylines; only the
    // indicated point an entity was announced for (hhp) is not given back.
    for (TJwwEntLine& line : jww::Entities<kJwwLine>(jg)) line.att.IPNo = 0;
    EXPECT_EQ(testsupport::DescribeEntities(back), testsupport::DescribeEntities(jg));
  }
}

TEST_F(AuthorKitTest, EchoSelectionKeepsAPolylineWhereItStandsWhereTheWalksDoNot) {
  const std::string input =
      "lg0\r\nly0\r\n0 0 1 0\r\npl\r\n1 0 1 1\r\n1 1 0 1\r\n#\r\nci 0 0 5\r\n";
  const Lines framedInPlace = {u"lg0", u"ly0",     u"lc1",     u"lt1", u"0 0 1 0",
                               u"pl",  u"1 0 1 1", u"1 1 0 1", u"#",   u"ci 0 0 5"};
  TJGdata jg;
  jg.OpenTempData(input);
  jg.S_Init();
  jg.S_EchoSelection();
  EXPECT_EQ(Queued(jg), framedInPlace);

  TJGdata walked;  // S_EntAllp moves the polyline after everything else
  walked.OpenTempData(input);
  walked.S_Init();
  walked.S_EntAllp(jww::kKeep, jww::kKeep, jww::kKeep, jww::kKeep, jww::kKeep, jww::kKeep,
                   jww::kKeep, jww::kKeep);
  EXPECT_EQ(Queued(walked), (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"0 0 1 0", u"ci 0 0 5", u"pl",
                                   u"1 0 1 1", u"1 1 0 1", u"#"}));
  TJGdata loose;  // S_EntAll loses it: two loose lines
  loose.OpenTempData(input);
  loose.S_Init();
  loose.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queued(loose), (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"0 0 1 0", u"1 0 1 1",
                                  u"1 1 0 1", u"ci 0 0 5"}));
}

TEST_F(AuthorKitTest, EscapeCancelsTheEchoWithAnEmptyQueue) {
  struct Release {
    ~Release() { platform::SetEscapeKeyStandIn({}); }
  } release;
  for (const int pollsBeforeEscape : {0, 1}) {
    int polls = 0;
    platform::SetEscapeKeyStandIn([&] { return polls++ == pollsBeforeEscape; });
    TJGdata jg;
    std::string many = "bz\r\n";
    for (int k = 0; k < 150; ++k) many += "ci 0 0 " + std::to_string(k + 1) + "\r\n";
    jg.OpenTempData(many);
    jg.S_Init();
    jg.SendMem(u"h#queued before");
    EXPECT_EQ(jg.S_EchoSelection(), jww::EchoResult::Cancelled) << pollsBeforeEscape;
    EXPECT_EQ(jg.t_MemN, 0);  // nothing at all: not even the closing layer lines
  }
  platform::SetEscapeKeyStandIn({});
  TJGdata jg;
  jg.S_Init();
  EXPECT_EQ(jg.S_EchoSelection(), jww::EchoResult::Echoed);  // nothing selected: just the layer
  EXPECT_EQ(Queued(jg), (Lines{u"lg0", u"ly0"}));
}

// ---- Exchange files built from records ----------------------------------------------------

// Everything the builder carries, as text: settings, attributes in force, points, entities.
std::string DescribeExchange(const TJGdata& jg) {
  std::ostringstream out;
  out.precision(17);
  out << "file " << platform::Utf16ToUtf8(jg.ZumenFile) << " hk " << jg.Jikukaku << " paper "
      << jg.ZumenXsize << "x" << jg.ZumenYsize << "\nscales";
  for (const double scale : jg.LGrpScale) out << ' ' << scale;
  out << "\ntypes";
  for (int k = 1; k <= 10; ++k) {
    out << ' ' << jg.Mojisyu[k].W << '/' << jg.Mojisyu[k].H << '/' << jg.Mojisyu[k].D << '/'
        << jg.Mojisyu[k].C;
  }
  out << "\ncurrent " << jg.CurLGrp << ' ' << jg.CurLay << ' ' << jg.CurCol << ' ' << jg.CurLtp
      << ' ' << jg.CurWid << ' ' << jg.WidF << " cn" << jg.CurMjs << ' ' << jg.CurMjsW << ' '
      << jg.CurMjsH << ' ' << jg.CurMjsD << ' ' << jg.CurMjsC << " font "
      << platform::Utf16ToUtf8(jg.CurFont) << "\npoints " << jg.IPointN;
  for (std::size_t n = 1; n < jg.IPoints.size(); ++n) {
    const TJwwIndPoint& p = jg.IPoints[n];
    if (p.flg) out << " #" << n << ' ' << p.x << ',' << p.y << " sta" << p.sta;
  }
  out << '\n' << testsupport::DescribeEntities(jg);
  return out.str();
}

TEST_F(AuthorKitTest, BuiltFromTheRecordsOfEverySampleTheFileReadsBackTheSame) {
  for (const char* sample : kSampleFiles) {
    SCOPED_TRACE(sample);
    TJGdata host;
    host.OpenTempFile((kSamples / sample).u16string());
    jww::ExchangeFileBuilder builder;
    builder.AddAll(host);
    for (const bool utf8 : {false, true}) {
      const std::string bytes = builder.Bytes(utf8);
      EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, utf8);
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
      TJGdata back;
      back.OpenTempData(bytes);
      EXPECT_EQ(back.ReadReport().forgivenCount, 0);
      EXPECT_EQ(back.MojiCode, utf8);
      EXPECT_EQ(DescribeExchange(back), DescribeExchange(host));
    }
  }
}

TEST_F(AuthorKitTest, RecordsMadeInCodeReadBackAsMade) {
  jww::ExchangeFileBuilder file;
  file.scales[1] = 50;
  file.current = {0, 1, 2, 3, 1, 0, 0};
  file.Point(2, 100, 200, 2);
  TJwwEntLine line;
  line.att = {2, 1, 3, 5, 2, 0, 4 | 16};  // announced for point 2, flags z3 and z5
  line.x2 = 1000;
  file.Add(line);
  TJwwEntLine side = line;
  side.att = {0, 1, 3, 5, 2, 0, 1};
  side.x1 = side.x2 = 1000, side.y2 = 500;
  TJwwEntLine top = side;
  top.att.Attr = 0;
  top.y1 = 500, top.x2 = 0;
  file.AddPolyline({side, top});
  TJwwEntText text;
  text.att = {0, 1, 4, 7, 1, 0, 0};
  text.cn = 0, text.mw = 2.5, text.mh = 3, text.md = 0.5, text.cc = 3;
  text.x1 = 10, text.y1 = 20, text.x2 = 1, text.fo = u"ＭＳ 明朝", text.st = u"寸法 1000";
  file.Add(text);
  TJwwEntBlk block;
  block.att = {0, 1, 4, 7, 1, 0, 0};
  block.px = 5, block.nam = u"扉";
  file.Add(block);

  TJGdata back;
  back.OpenTempData(file.Bytes());
  EXPECT_EQ(back.ReadReport().forgivenCount, 0);
  EXPECT_EQ(back.CurLGrp, 1);
  EXPECT_EQ(back.CurLay, 2);
  EXPECT_EQ(back.CurCol, 3);
  EXPECT_EQ(back.LGrpScale[1], 50);
  EXPECT_TRUE(back.IPoints[2].flg);
  EXPECT_EQ(back.IPoints[2].sta, 2);
  ASSERT_EQ(back.EntN, 5);
  top.CrvNo = side.CrvNo = 1;  // the reader numbers the polyline
  std::ostringstream expected;
  expected.precision(17);
  for (const auto& [i, record] : {std::pair{0, line}, std::pair{1, side}, std::pair{2, top}}) {
    expected << '#' << i << " at " << i << ": ";
    testsupport::DescribeRecord<jww::EntityKind<kJwwLine>>(expected, record);
    expected << '\n';
  }
  // What a kind does not carry is read back as it stands in force: the text's and the
  // block's line type are the polyline's, the block's colour the last line colour written.
  text.att.Ltp = 2;
  block.att.Ltp = 2, block.att.Col = 5;
  expected << "#3 at 0: ";
  testsupport::DescribeRecord<jww::EntityKind<kJwwText>>(expected, text);
  expected << "\n#4 at 0: ";
  testsupport::DescribeRecord<jww::EntityKind<kJwwBlock>>(expected, block);
  expected << '\n';
  EXPECT_EQ(testsupport::DescribeEntities(back), expected.str());
}

// A text record made in code is of the free type with no size until it is given one: the
// builder refuses it rather than write a text the host draws as nothing.
TEST_F(AuthorKitTest, BuilderRefusesAFreeTypeTextWithoutASize) {
  jww::ExchangeFileBuilder file;
  TJwwEntText text;
  text.x2 = 1, text.st = u"壁";
  EXPECT_THROW(file.Add(text), std::invalid_argument);
  text.mw = 2;
  EXPECT_THROW(file.Add(text), std::invalid_argument);  // a width alone is not a size
  text.mh = 3;
  EXPECT_NO_THROW(file.Add(text));
  TJwwEntText typed = text;
  typed.cn = 5, typed.mw = typed.mh = 0;  // a text type gives the sizes
  EXPECT_NO_THROW(file.Add(typed));
  TJGdata back;
  back.OpenTempData(file.Bytes());
  ASSERT_EQ(back.EntTextN, 2);
  EXPECT_EQ(back.EntText[1].cn, 5);
}

// The floor-plan sample's two arcs: a quarter circle, and a half-flat ellipse tilted 30 degrees.
TEST_F(AuthorKitTest, AxesOfAnArcTellTheEllipseItLiesOn) {
  TJGdata jg;
  jg.OpenTempFile((kSamples / "floor-plan.txt").u16string());
  ASSERT_EQ(jg.EntArcN, 2);
  const jww::ArcAxes circular = jww::AxesOf(jg.EntArc[0]);
  EXPECT_FALSE(circular.elliptic);
  EXPECT_EQ(circular.xSemiAxis, 910);
  EXPECT_EQ(circular.ySemiAxis, 910);
  const jww::ArcAxes elliptic = jww::AxesOf(jg.EntArc[1]);
  EXPECT_TRUE(elliptic.elliptic);
  EXPECT_EQ(elliptic.xSemiAxis, 600);
  EXPECT_EQ(elliptic.ySemiAxis, 300);
  EXPECT_EQ(elliptic.tiltDegrees, 30);
  TJwwEntArc mirrored = jg.EntArc[0];
  mirrored.he = -1;  // a circle's arc mirrored in its x axis is still circular
  EXPECT_FALSE(jww::AxesOf(mirrored).elliptic);
  EXPECT_EQ(jww::AxesOf(mirrored).ySemiAxis, 910);
}

}  // namespace
