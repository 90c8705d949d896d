// Entity commands: what each writer queues, what it refuses, and the polyline segment store.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jwwgaibu/EntityRules.h"
#include "TestSupport.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Locale.h"

namespace {

using Lines = std::vector<std::u16string>;

using testsupport::Queued;

// One table row: `write` runs against a new object, and `expected` is the complete queue it must
// leave, line by line and in order. A row with {} states a refusal, so a writer that queued even
// one line there would fail.
struct WriterCase {
  const char* name;
  std::function<void(TJGdata&)> write;
  Lines expected;  // empty: the writer refuses
};

// Gives each case its own TJGdata and calls S_Init before the writer, so neither queued lines nor
// stored polyline segments carry over from one row to the next. The queue is compared as a whole:
// order and count matter as well as the text.
void RunWriterCases(const std::vector<WriterCase>& cases) {
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    jg.S_Init();
    c.write(jg);
    EXPECT_EQ(Queued(jg), c.expected);
  }
}

// Two ends coincide when x and y each differ by less than 1e-10; the distance is not what counts.
// (0, 0) and (9e-11, -9e-11) are about 1.27e-10 apart and still refused, while a difference of
// exactly 1e-10 in x is written. Numbers carry up to 15 significant digits, so 1.0 / 3 becomes
// 0.333333333333333.
TEST(PrimitiveWritersTest, LinesPointsAndMarkers) {
  RunWriterCases({
      {"zero-length line", [](TJGdata& jg) { jg.S_Line(0, 0, 0, 0); }, {}},
      {"line shorter than the tolerance", [](TJGdata& jg) { jg.S_Line(0, 0, 9e-11, -9e-11); }, {}},
      {"line of 1e-10 in x", [](TJGdata& jg) { jg.S_Line(0, 0, 1e-10, 0); }, {u"0 0 1E-10 0"}},
      {"line", [](TJGdata& jg) { jg.S_Line(0, 0, 0.5, 0); }, {u"0 0 0.5 0"}},
      {"line with 15 digits",
       [](TJGdata& jg) { jg.S_Line(1.0 / 3, -2, 1e15, 0.0001); },
       {u"0.333333333333333 -2 1E15 0.0001"}},
      {"polyline frame",
       [](TJGdata& jg) {
         // The frame lines come straight from these two calls and need no stored segment, unlike
         // S_PLine, which writes nothing from an empty store.
         jg.S_PLineStart();
         jg.S_PLineEnd();
       },
       {u"pl", u"#"}},
      {"point", [](TJGdata& jg) { jg.S_Ten(1.5, -2); }, {u"pt 1.5 -2"}},
      {"marker size 0 becomes 1 and code 12 becomes -3",
       [](TJGdata& jg) { jg.S_Mark(1, 2, 0, 45, 12); },
       {u"pt 1 2 1 45 -3"}},
      {"marker code -8 becomes -3",
       [](TJGdata& jg) { jg.S_Mark(1, 2, 2, 0, -8); },
       {u"pt 1 2 2 0 -3"}},
      {"marker codes -7 and 11 stay",
       [](TJGdata& jg) {
         // The outermost codes that are kept. One step further out on either side, -8 and 12, the
         // code is replaced by -3.
         jg.S_Mark(0, 0, 1, 0, -7);
         jg.S_Mark(0, 0, 1, 0, 11);
       },
       {u"pt 0 0 1 0 -7", u"pt 0 0 1 0 11"}},
      {"marker size within the tolerance of 0 becomes 1",
       [](TJGdata& jg) { jg.S_Mark(0, 0, -1e-10, 0, 0); },
       {u"pt 0 0 1 0 0"}},
  });
}

// A radius follows another rule than the ends of a line: 1e-10 itself still counts as zero, so
// this circle is refused although a line of 1e-10 is written. A negative radius is refused too,
// and an arc needs both a radius and an h that are not zero.
TEST(PrimitiveWritersTest, CirclesAndArcs) {
  RunWriterCases({
      {"circle radius 0", [](TJGdata& jg) { jg.S_Circle(0, 0, 0); }, {}},
      {"circle radius -1", [](TJGdata& jg) { jg.S_Circle(0, 0, -1); }, {}},
      {"circle radius 1e-10", [](TJGdata& jg) { jg.S_Circle(0, 0, 1e-10); }, {}},
      {"circle", [](TJGdata& jg) { jg.S_Circle(1, 2, 3); }, {u"ci 1 2 3"}},
      {"arc with h 0", [](TJGdata& jg) { jg.S_Arc(1, 2, 3, 0, 90, 0, 0); }, {}},
      {"arc with radius 0", [](TJGdata& jg) { jg.S_Arc(1, 2, 0, 0, 90, 1, 0); }, {}},
      {"arc", [](TJGdata& jg) { jg.S_Arc(1, 2, 3, 10, 20, 1.5, 30); }, {u"ci 1 2 3 10 20 1.5 30"}},
  });
}

// A text is refused when it has nothing visible in it or when both direction components count as
// zero; one component is enough, as 0, 10 shows. Quotes inside the text need no escape, because
// the first quote on the line already ends splitting for the reader. A dimension is refused as a
// whole when its line or its text direction fails, so no msg line is left without its partners.
TEST(PrimitiveWritersTest, TextsAndDimensions) {
  RunWriterCases({
      {"blanks only", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, u"  "); }, {}},
      {"full-width blanks", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, u"\u3000\u3000"); }, {}},
      {"control characters", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, u"\t\x01"); }, {}},
      {"empty", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, u""); }, {}},
      {"no direction", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 0, 0, u"A"); }, {}},
      {"direction within the tolerance",
       [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1e-10, -1e-10, u"A"); },
       {}},
      {"direction in y only",
       [](TJGdata& jg) { jg.S_Text(1, 0, 0, 0, 10, u"A"); },
       {u"cv 0 0 0 10 \"A"}},
      {"the text is written unchanged",
       [](TJGdata& jg) { jg.S_Text(2, 10, 20, 10, 0, u" A"); },
       {u"cs 10 20 10 0 \" A"}},
      {"a quote in the text",
       [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, u"\"x\" y "); },
       {u"ch 0 0 1 0 \"\"x\" y "}},
      {"every text word",
       [](TJGdata& jg) {
         // The number picks the word, from 0 for ch through 2 for cs, the word a dimension's text
         // uses, to 9 for c2. The reader turns the words back into the same numbers.
         for (int32_t no = 0; no <= 9; ++no) jg.S_Text(no, 0, 0, 1, 0, u"a");
       },
       {u"ch 0 0 1 0 \"a", u"cv 0 0 1 0 \"a", u"cs 0 0 1 0 \"a", u"cr 0 0 1 0 \"a",
        u"co 0 0 1 0 \"a", u"cp 0 0 1 0 \"a", u"ct 0 0 1 0 \"a", u"ck 0 0 1 0 \"a",
        u"cz 0 0 1 0 \"a", u"c2 0 0 1 0 \"a"}},
      {"numbers outside 1-9 are ch",
       [](TJGdata& jg) {
         // A number without a word of its own is not refused: it falls back to ch, the word of
         // number 0.
         jg.S_Text(15, 0, 0, 1, 0, u"a");
         jg.S_Text(-1, 0, 0, 1, 0, u"a");
       },
       {u"ch 0 0 1 0 \"a", u"ch 0 0 1 0 \"a"}},
      {"dimension with an empty text writes the length",
       [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 2, 10, 0, u""); },
       {u"msg", u"0 0 3 4", u"cs 1 2 10 0 \"5"}},
      {"dimension with a blank text writes the length rounded to 1e-10",
       [](TJGdata& jg) { jg.S_Dim(0, 0, 1, 1, 0, 0, 10, 0, u" \u3000"); },
       {u"msg", u"0 0 1 1", u"cs 0 0 10 0 \"1.4142135624"}},
      {"dimension with a text",
       [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 2, 10, 0, u" 5,000 "); },
       {u"msg", u"0 0 3 4", u"cs 1 2 10 0 \" 5,000 "}},
      {"dimension whose line ends coincide",
       [](TJGdata& jg) { jg.S_Dim(1, 1, 1, 1, 0, 0, 10, 0, u"x"); },
       {}},
      {"dimension without a text direction",
       [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 0, 0, 0, 0, u"x"); },
       {}},
  });
}

// The length is rounded to ten decimals: 1234.56789012344 ends in 1234 and 1234.56789012346 in
// 1235. A length of 4e-11 rounds to a plain 0, without decimals or exponent.
TEST(PrimitiveWritersTest, DimensionLengthText) {
  EXPECT_EQ(jww::DimensionLengthText(0, 0, 3, 4), u"5");
  EXPECT_EQ(jww::DimensionLengthText(0, 0, 0.1, 0), u"0.1");
  EXPECT_EQ(jww::DimensionLengthText(0, 0, 1234.56789012344, 0), u"1234.5678901234");
  EXPECT_EQ(jww::DimensionLengthText(0, 0, 1234.56789012346, 0), u"1234.5678901235");
  EXPECT_EQ(jww::DimensionLengthText(0, 0, 4e-11, 0), u"0");
  // The length is text shown to a person: the locale's decimal separator. The coordinates
  // are read back by the host: always ".".
  platform::SetLocaleSeparators({u',', u'.'});
  TJGdata jg;
  // The ends differ by 1 in x and in y, so the empty text is replaced by the square root of 2 to
  // ten decimals.
  jg.S_Dim(0.5, 0, 1.5, 1, 1.25, 2, 10, 0, u"");
  // EXPECT rather than ASSERT, so that a failure does not return before the separators are reset;
  // they are set outside the object and would reach later tests.
  EXPECT_EQ(Queued(jg), (Lines{u"msg", u"0.5 0 1.5 1", u"cs 1.25 2 10 0 \"1,4142135624"}));
  platform::ResetLocaleSeparators();
}

// When neighbouring corners of a four-point solid coincide, one is left out and three points are
// written; when opposite corners do (P3 = P1 or P4 = P2), nothing is. The three-point rule then
// judges what is left: 0 0, 0 0, 1 1, 1 1 becomes 0 0, 1 1, 1 1 and is refused. For so and sg the
// inner radius must lie above zero and below the outer one.
TEST(PrimitiveWritersTest, Solids) {
  RunWriterCases({
      {"two-point solid", [](TJGdata& jg) { jg.S_Solid2(0, 0, 5, 5); }, {u"sl 0 0 5 5"}},
      {"two-point solid of one point", [](TJGdata& jg) { jg.S_Solid2(1, 1, 1, 1); }, {}},
      {"three-point solid",
       [](TJGdata& jg) { jg.S_Solid3(0, 0, 1, 0, 1, 1); },
       {u"sl 0 0 1 0 1 1"}},
      {"three-point solid with P3 = P1", [](TJGdata& jg) { jg.S_Solid3(0, 0, 1, 0, 0, 0); }, {}},
      {"three-point solid with P2 = P1", [](TJGdata& jg) { jg.S_Solid3(0, 0, 0, 0, 1, 1); }, {}},
      {"three-point solid with P3 = P2", [](TJGdata& jg) { jg.S_Solid3(0, 0, 1, 1, 1, 1); }, {}},
      {"four distinct points",
       [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
       {u"sl 0 0 1 0 1 1 0 1"}},
      {"P2 = P1: P1 P3 P4",
       [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 1, 0, 1, 1); },
       {u"sl 0 0 1 0 1 1"}},
      {"P3 = P1: nothing", [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 0, 0, 1, 1); }, {}},
      {"P4 = P1: P1 P2 P3",
       [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
       {u"sl 0 0 1 0 1 1"}},
      {"P3 = P2: P1 P2 P4",
       [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 0, 1, 1); },
       {u"sl 0 0 1 0 1 1"}},
      {"P4 = P2: nothing", [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
      {"P4 = P3: P1 P2 P3",
       [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
       {u"sl 0 0 1 0 1 1"}},
      {"P2 = P1 and P4 = P3: the three-point solid refuses",
       [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1); },
       {}},
      {"sc with code 3", [](TJGdata& jg) { jg.S_SolidC(0, 0, 1, 1, 0, 0, 90, 3); }, {}},
      {"sc with the four codes",
       [](TJGdata& jg) {
         // The codes sc accepts, a negative one among them; code 3 is refused in the row above.
         for (int32_t cod : {0, 5, 100, -1}) jg.S_SolidC(1, 2, 3, 4, 5, 6, 7, cod);
       },
       {u"sc 1 2 3 4 5 6 7 0", u"sc 1 2 3 4 5 6 7 5", u"sc 1 2 3 4 5 6 7 100",
        u"sc 1 2 3 4 5 6 7 -1"}},
      {"sc with radius 0", [](TJGdata& jg) { jg.S_SolidC(0, 0, 0, 1, 0, 0, 90, 0); }, {}},
      {"sc with h 0", [](TJGdata& jg) { jg.S_SolidC(0, 0, 1, 0, 0, 0, 90, 0); }, {}},
      {"se with code 5", [](TJGdata& jg) { jg.S_SolidD(0, 0, 1, 1, 0, 0, 90, 5); }, {}},
      {"se with codes 0 and 100",
       [](TJGdata& jg) {
         // se accepts fewer codes than sc: 5 is refused here although sc writes it.
         jg.S_SolidD(1, 2, 3, 4, 5, 6, 7, 0);
         jg.S_SolidD(1, 2, 3, 4, 5, 6, 7, 100);
       },
       {u"se 1 2 3 4 5 6 7 0", u"se 1 2 3 4 5 6 7 100"}},
      {"so with ri = r", [](TJGdata& jg) { jg.S_SolidO(0, 0, 2, 1, 0, 0, 90, 2); }, {}},
      {"so with ri = r - 0.5",
       [](TJGdata& jg) { jg.S_SolidO(0, 0, 2, 1, 0, 0, 90, 1.5); },
       {u"so 0 0 2 1 0 0 90 1.5"}},
      {"so with ri 0", [](TJGdata& jg) { jg.S_SolidO(0, 0, 2, 1, 0, 0, 90, 0); }, {}},
      {"so with h 0", [](TJGdata& jg) { jg.S_SolidO(0, 0, 2, 0, 0, 0, 90, 1); }, {}},
      {"sg with ri = r - 0.5",
       [](TJGdata& jg) { jg.S_SolidG(0, 0, 2, 1, 0, 0, 90, 1.5); },
       {u"sg 0 0 2 1 0 0 90 1.5"}},
      {"sg with ri above r", [](TJGdata& jg) { jg.S_SolidG(0, 0, 2, 1, 0, 0, 90, 3); }, {}},
  });
}

// S_PLine chooses its form by the number of stored segments, not by how many can be written: none
// gives nothing, one gives a plain line, and more give a frame of pl and #. The line rule is
// applied to the segments afterwards.
TEST(PrimitiveWritersTest, PolylineSegmentStore) {
  RunWriterCases({
      {"no segment", [](TJGdata& jg) { jg.S_PLine(); }, {}},
      {"one segment is a plain line",
       [](TJGdata& jg) {
         jg.S_PLineSet(0, 0, 1, 0);
         jg.S_PLine();
       },
       {u"0 0 1 0"}},
      {"a degenerate segment is left out of the frame",
       [](TJGdata& jg) {
         // Three segments are stored and the middle one has no length, so the frame holds two
         // lines.
         jg.S_PLineSet(0, 0, 1, 0);
         jg.S_PLineSet(1, 0, 1, 0);
         jg.S_PLineSet(1, 0, 1, 1);
         jg.S_PLine();
       },
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"#"}},
      {"the frame is written even when every segment is refused",
       [](TJGdata& jg) {
         // Two stored segments are enough to open the frame, and both are then refused inside it.
         jg.S_PLineSet(0, 0, 0, 0);
         jg.S_PLineSet(1, 1, 1, 1);
         jg.S_PLine();
       },
       {u"pl", u"#"}},
      {"S_PLine leaves the store; reset empties it",
       [](TJGdata& jg) {
         // The first two S_PLine calls write the same line twice because the store is kept; the
         // third, after the reset, adds nothing.
         jg.S_PLineSet(0, 0, 1, 0);
         jg.S_PLine();
         jg.S_PLine();
         jg.S_PLineReset();
         jg.S_PLine();
       },
       {u"0 0 1 0", u"0 0 1 0"}},
  });
}

// The count t_PLineN and the size of t_PLine must agree after each call and after the reset, since
// they are kept separately.
TEST(PrimitiveWritersTest, SegmentStoreGrowsByExactlyOne) {
  TJGdata jg;
  for (int i = 1; i <= 3; ++i) {
    jg.S_PLineSet(i, 0, i, 1);
    EXPECT_EQ(jg.t_PLineN, i);
    EXPECT_EQ(jg.t_PLine.size(), static_cast<std::size_t>(i));
  }
  EXPECT_EQ(jg.t_PLine[2].x1, 3.0);
  jg.S_PLineReset();
  EXPECT_EQ(jg.t_PLineN, 0);
  EXPECT_TRUE(jg.t_PLine.empty());
  EXPECT_EQ(jg.t_PLine.capacity(), 0u);  // storage released
}

// SamePoint compares x and y separately, so 9.9e-11 in both still is the same point. The tolerance
// itself falls on different sides: 1e-10 makes two points distinct but still counts as zero for a
// radius.
TEST(PrimitiveWritersTest, SamePointAndZeroTolerances) {
  EXPECT_TRUE(jww::SamePoint(0, 0, 9.9e-11, -9.9e-11));
  EXPECT_FALSE(jww::SamePoint(0, 0, 1e-10, 0));  // strictly below the tolerance
  EXPECT_FALSE(jww::SamePoint(0, 0, 0, 1e-10));
  EXPECT_TRUE(jww::CountsAsZero(1e-10));  // at most the tolerance
  EXPECT_TRUE(jww::CountsAsZero(-1e-10));
  EXPECT_FALSE(jww::CountsAsZero(1.1e-10));
}

}  // namespace
