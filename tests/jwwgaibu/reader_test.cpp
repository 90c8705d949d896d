// Reading the exchange file: the tokenizer, every line rule, the realistic host files in
// three encodings, and input that is not what the host writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/Tokenizer.h"
#include "platform/CodePage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// ---- Helpers ---------------------------------------------------------------------------

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

// Everything the reader can change, as text: two objects read alike give equal texts, and
// a failing comparison shows what differs.
std::string DescribeState(const TJGdata& jg) {
  std::ostringstream o;
  // Seventeen significant digits are enough to tell any two different doubles apart, so equal
  // texts mean equal values and not merely equal rounding.
  o.precision(17);
  o << "hk " << jg.Jikukaku << "\nfile [" << Utf8(jg.ZumenFile) << "]\nhs";
  for (double s : jg.LGrpScale) o << ' ' << s;
  o << "\nhzs " << jg.ZumenXsize << ' ' << jg.ZumenYsize << "\nmojisyu";
  // Text types are numbered from 1 to 10, so index 0 is left out of the text; the colour table
  // below starts at 1 for the same reason.
  for (int k = 1; k <= 10; ++k) {
    o << " (" << jg.Mojisyu[k].W << ' ' << jg.Mojisyu[k].H << ' ' << jg.Mojisyu[k].D << ' '
      << jg.Mojisyu[k].C << ')';
  }
  o << "\nrgb";
  for (int k = 1; k <= 356; ++k) o << ' ' << jg.RGB[k];
  o << "\nbz " << jg.Zusun << " hn " << jg.AreaX1 << ' ' << jg.AreaY1 << ' ' << jg.AreaX2 << ' '
    << jg.AreaY2 << "\ncur " << jg.CurLGrp << ' ' << jg.CurLay << ' ' << jg.CurCol << ' '
    << jg.CurLtp << ' ' << jg.CurWid << ' ' << jg.CurMjs << ' ' << jg.CurMjsW << ' ' << jg.CurMjsH
    << ' ' << jg.CurMjsD << ' ' << jg.CurMjsC << " [" << Utf8(jg.CurFont) << "]\nwidf " << jg.WidF
    << " points " << jg.IPointN << ':';
  // Points that are not set are skipped, so the index is printed with each one: the same point
  // under another number must give a different text.
  for (std::size_t k = 0; k < jg.IPoints.size(); ++k) {
    const TJwwIndPoint& p = jg.IPoints[k];
    if (p.flg) o << " " << k << "(" << p.x << ' ' << p.y << ' ' << p.sta << ')';
  }
  o << "\ngroups";
  for (std::size_t g = 0; g < jg.LGrpStat.size(); ++g) {
    o << ' ' << jg.LGrpStat[g] << '[' << Utf8(jg.LGrpName[g]) << ']';
  }
  o << "\nlayers";
  for (std::size_t l = 0; l < jg.LayStat.size(); ++l) {
    // A layer appears when it has a status or a name. Its index l is group * 16 + layer, so 35
    // stands for layer 3 of group 2.
    if (jg.LayStat[l] != 0 || !jg.LayName[l].empty()) {
      o << ' ' << l << ':' << jg.LayStat[l] << '[' << Utf8(jg.LayName[l]) << ']';
    }
  }
  // The state in force for the next entity is kept apart from the Cur... values printed above,
  // which hold what the file set first. The two can differ, so both are described.
  const jww::WorkingState w = jg.WorkingState();
  o << "\nstate " << w.w_FlgLGrp << w.w_FlgLay << w.w_FlgCol << w.w_FlgLtp << w.w_FlgWid
    << w.w_FlgMjs << w.w_FlgMbs << w.w_FlgFont << w.w_FlgPCol << w.w_FlgSCol << ' ' << w.w_IPNo
    << ' ' << w.w_LGrp << ' ' << w.w_Lay << ' ' << w.w_Col << ' ' << w.w_Ltp << ' ' << w.w_Wid
    << ' ' << w.w_Mjs << ' ' << w.w_MjsW << ' ' << w.w_MjsH << ' ' << w.w_MjsD << ' ' << w.w_MjsC
    << ' ' << w.w_Mbs << " [" << Utf8(w.w_Font) << "] " << w.w_Attr << ' ' << w.w_CrvNo << ' '
    << w.w_CrvFl << ' ' << w.w_DimFl << ' ' << w.w_PtCol << ' ' << w.w_SlCol << "\nsun ";
  testsupport::DescribeRecord<jww::EntityKind<kJwwLine>>(o, jg.EntSunLine);
  // Neither MojiCode nor the reading report is added to the text here, so tests that care about
  // them compare them on their own.
  o << "\nentities " << jg.EntN << '\n' << testsupport::DescribeEntities(jg);
  return o.str();
}

// Widens char by char without decoding. This is right for ASCII, but bytes from 0x80 up would not
// become the characters they encode, so Japanese text is given as u"" literals instead.
std::u16string Ascii16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string FixturePath(const std::string& relative) {
  return (fs::path(Q820_FIXTURES_DIR) / relative).u16string();
}

using testsupport::TempFolder;
using testsupport::Utf16LE;

// ---- Tokenizer -------------------------------------------------------------------------

struct TokenCase {
  // A line and the complete list of tokens it must give. The list has at least one entry even for
  // an empty line, because the tokenizer then reports one empty token.
  const char* name;
  std::u16string line;
  std::vector<std::u16string> tokens;
};

// Blanks and tabs separate tokens until the first quote or equals sign; after that the rest of the
// line is one token. The quote is dropped and the equals sign kept. Characters below the blank are
// dropped, which is why a tab after the quote vanishes while blanks there stay.
TEST(ReaderTest, TokenizerSplitsLines) {
  // clang-format off
  const TokenCase cases[] = {
      {"empty line", u"", {u""}},
      {"blanks only", u"  \t  ", {u""}},
      {"words", u"hk 90", {u"hk", u"90"}},
      {"runs and leading blanks make no empty tokens", u"   a    b", {u"a", u"b"}},
      {"a trailing blank opens an empty last token", u"hk 5 ", {u"hk", u"5", u""}},
      {"tab separates", u"a\tb", {u"a", u"b"}},
      {"quote turns splitting off and is dropped",
       u"ch 1 2 \" x \"y",
       {u"ch", u"1", u"2", u" x \"y"}},
      {"quote inside a token", u"cn\"$ＭＳ 明朝", {u"cn$ＭＳ 明朝"}},
      {"equals sign is kept and turns splitting off",
       u"file=C:\\a b\\c=d.jww",
       {u"file=C:\\a b\\c=d.jww"}},
      {"control characters are dropped",
       u"1" + std::u16string(1, u'\0') + u"2 3\x01 4\x7F",
       {u"12", u"3", u"4\x7F"}},
      {"a tab after the quote is dropped",
       u"ch 0 0 1 0 \"\tA",
       {u"ch", u"0", u"0", u"1", u"0", u"A"}},
      {"surrogate pair kept whole", u"a \U0001F600b", {u"a", u"\U0001F600b"}},
      {"lone surrogates kept", std::u16string(u"\xD800 \xDC00", 3), {u"\xD800", u"\xDC00"}},
  };
  // clang-format on
  jww::LineTokenizer tokenizer;
  // One tokenizer serves all the cases, so tokens left over from an earlier, longer line would
  // show up in a later one.
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // ASSERT, because the loop below indexes c.tokens by the tokenizer's own count and would run
    // past its end if the counts differed.
    ASSERT_EQ(tokenizer.Split(c.line), static_cast<int32_t>(c.tokens.size()));
    for (int32_t i = 0; i < tokenizer.Count(); ++i) EXPECT_EQ(tokenizer.Token(i), c.tokens[i]) << i;
    EXPECT_EQ(tokenizer.Token(tokenizer.Count()), u"");  // past the last token: empty
  }
}

// The splitting rules applied one character at a time, as the reference for long lines.
std::vector<std::u16string> ReferenceTokens(std::u16string_view line) {
  // Starts with one empty token, so a line with nothing to keep still gives a count of one, as the
  // tokenizer does.
  std::vector<std::u16string> tokens(1);
  bool splitting = true;
  for (const char16_t c : line) {
    if (splitting && c == u'"') {
      splitting = false;
    } else if (splitting && c == u'=') {
      tokens.back() += c;
      splitting = false;
    } else if (splitting && (c == u' ' || c == u'\t')) {
      // A separator opens a new token when the current one has content. So "   a    b" gives two
      // tokens, while "hk 5 " gives hk, 5 and an empty third that nothing fills. Rules that ask
      // for an exact token count notice that last token.
      if (!tokens.back().empty()) tokens.emplace_back();
    } else if (c >= u' ') {
      // With splitting off, a blank passes this test and is kept, but a tab is below the blank in
      // value and is dropped.
      tokens.back() += c;
    }
  }
  return tokens;
}

// Compares the tokenizer with ReferenceTokens on short random lines. The reference has no limit on
// the number of tokens, so it is a valid model here because lines of at most 39 characters cannot
// reach the 400th.
TEST(ReaderTest, TokenizerMatchesTheRulesOnRandomLines) {
  // Special characters, their neighbours in value, and code units with the high bit set.
  const char16_t alphabet[] = {u'a', u'9', u' ',    u'\t', u'"',   u'=',   u'\x01', u'!',  u'#',
                               u'<', u'>', u'\x7F', u'ア', 0x8000, 0xFFFF, 0xD800,  0xDC00};
  // The fixed seed gives the same sequence on each run, so the line number n in a failure message
  // is enough to find the line again.
  std::mt19937 random(5);
  jww::LineTokenizer tokenizer;
  for (int n = 0; n < 3000; ++n) {
    std::u16string line(random() % 40, u'x');
    for (char16_t& c : line) {
      // About one character in three becomes a special one and the rest stay x, which leaves runs
      // of plain characters between separators as well as separators side by side.
      if (random() % 3 == 0) c = alphabet[random() % std::size(alphabet)];
    }
    const std::vector<std::u16string> expected = ReferenceTokens(line);
    ASSERT_EQ(tokenizer.Split(line), static_cast<int32_t>(expected.size())) << n;
    for (int32_t i = 0; i < tokenizer.Count(); ++i) ASSERT_EQ(tokenizer.Token(i), expected[i]) << n;
  }
}

// Writes the numbers from `from` to `to`, both included, with single blanks and none at the end,
// so the token count is to - from + 1. An empty range gives an empty line.
std::u16string NumberedTokens(int from, int to) {
  std::u16string line;
  for (int i = from; i <= to; ++i) {
    if (i > from) line += u' ';
    line += Ascii16(std::to_string(i));
  }
  return line;
}

// The limit must hold in three situations: a further token, a trailing blank that would open a
// further one, and a quoted text that is itself the last one allowed.
TEST(ReaderTest, TokenizerKeepsTheFirst400TokensAndDropsTheRest) {
  jww::LineTokenizer tokenizer;
  EXPECT_EQ(tokenizer.Split(NumberedTokens(0, 400)), 400);  // 401 tokens
  EXPECT_EQ(tokenizer.Token(399), u"399");
  EXPECT_EQ(tokenizer.Split(NumberedTokens(0, 399) + u" "), 400);  // no 401st empty token
  EXPECT_EQ(tokenizer.Token(399), u"399");
  // The numbers 0 to 398 are 399 tokens, so the quoted text takes index 399 and must keep its
  // blank although it fills the last place.
  EXPECT_EQ(tokenizer.Split(NumberedTokens(0, 398) + u" \"a b"), 400);  // the 400th is a text
  EXPECT_EQ(tokenizer.Token(399), u"a b");
  // A million tokens: still 400, and the buffer is reused for the next, short line.
  std::u16string huge;
  // Each "x " ends one token and opens the next. The short line afterwards shows that neither the
  // count nor the token contents of the huge line survive.
  for (int i = 0; i < 1000000; ++i) huge += u"x ";
  EXPECT_EQ(tokenizer.Split(huge), 400);
  EXPECT_EQ(tokenizer.Split(u"hk 1"), 2);
  EXPECT_EQ(tokenizer.Token(1), u"1");
}

// ---- Line rules ------------------------------------------------------------------------

struct RuleCase {
  // Lines to read into a new object and a check of the result. Leaving the check empty is the
  // strictest form, because the whole described state is then compared.
  const char* name;
  std::vector<std::u16string> lines;
  std::function<void(TJGdata&)> check;  // empty: the lines change nothing at all
};

// Runs each case on its own object, since the Cur... values depend on which line came first and
// would otherwise leak between cases.
void RunRuleCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    testsupport::ReadLines(jg, c.lines);
    if (c.check) {
      c.check(jg);
    } else {
      // Comparing with an untouched object shows that an ignored line leaves no trace: no entity,
      // no changed default and no open group or flag.
      TJGdata fresh;
      EXPECT_EQ(DescribeState(jg), DescribeState(fresh));
    }
  }
}

std::u16string Values(int from, int to) { return NumberedTokens(from, to); }

// A header rule needs its token count. hs with 15 values and hcc with 9 fall short and store none
// of them, so a table is not left half replaced. Blanks inside a group or layer name are split and
// joined again, so two blanks between words come back as one, whereas file= keeps the rest of the
// line as it is.
TEST(ReaderTest, HeaderRules) {
  RunRuleCases({
      {"an empty line changes nothing", {u""}, {}},
      {"a line of blanks changes nothing", {u"   \t "}, {}},
      {"hk alone changes nothing", {u"hk"}, {}},
      {"hk", {u"hk 90"}, [](TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, 90.0); }},
      {"hk with a tab", {u"hk\t-12.5"}, [](TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, -12.5); }},
      {"hk with a comma reads 0", {u"hk 1,5"}, [](TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, 0.0); }},
      {"hs with 16 values",
       {u"hs " + Values(1, 16)},
       [](TJGdata& jg) {
         // Values(1, 16) puts g + 1 at index g, so a value shifted by one place would be noticed.
         for (int g = 0; g < 16; ++g) EXPECT_EQ(jg.LGrpScale[g], g + 1.0);
       }},
      {"hs with 15 values changes nothing", {u"hs " + Values(1, 15)}, {}},
      {"hzs",
       {u"hzs 420 297"},
       [](TJGdata& jg) {
         EXPECT_EQ(jg.ZumenXsize, 420.0);
         EXPECT_EQ(jg.ZumenYsize, 297.0);
       }},
      {"text types",
       {u"hcw " + Values(1, 10), u"hch " + Values(11, 20), u"hcd " + Values(21, 30),
        u"hcc " + Values(31, 40)},
       [](TJGdata& jg) {
         // The four lines use separate number ranges, so for type 3 the width is 3, the height 13,
         // the spacing 23 and the colour 33. A value stored in the wrong field or type cannot go
         // unnoticed.
         for (int k = 1; k <= 10; ++k) {
           EXPECT_EQ(jg.Mojisyu[k].W, k);
           EXPECT_EQ(jg.Mojisyu[k].H, 10 + k);
           EXPECT_EQ(jg.Mojisyu[k].D, 20 + k);
           EXPECT_EQ(jg.Mojisyu[k].C, 30 + k);
         }
       }},
      {"hcc with 9 values changes nothing", {u"hcc " + Values(1, 9)}, {}},
      {"hcc colours are integers",
       {u"hcc 1.5 $A 3 4 5 6 7 8 9 10"},
       [](TJGdata& jg) {
         // Colours are read as integers: "1.5" is not one and gives 0 rather than 1, while "$A" is
         // taken as hexadecimal and gives 10.
         EXPECT_EQ(jg.Mojisyu[1].C, 0);
         EXPECT_EQ(jg.Mojisyu[2].C, 10);
       }},
      {"bz", {u"bz"}, [](TJGdata& jg) { EXPECT_TRUE(jg.Zusun); }},
      {"hn",
       {u"hn -1 -2 3.5 4"},
       [](TJGdata& jg) {
         EXPECT_EQ(jg.AreaX1, -1.0);
         EXPECT_EQ(jg.AreaY1, -2.0);
         EXPECT_EQ(jg.AreaX2, 3.5);
         EXPECT_EQ(jg.AreaY2, 4.0);
       }},
      {"hrgb with 8 values",
       {u"hrgb " + Values(1, 8)},
       [](TJGdata& jg) {
         // Eight values are the fewest hrgb takes. Index 9 must then keep the 0 of a new object.
         for (int k = 1; k <= 8; ++k) EXPECT_EQ(jg.RGB[k], k);
         EXPECT_EQ(jg.RGB[9], 0);
       }},
      {"hrgb with 7 values changes nothing", {u"hrgb " + Values(1, 7)}, {}},
      {"hrgb ignores values after the 356th",
       {u"hrgb " + Values(1, 390)},
       [](TJGdata& jg) {
         // The line carries 390 values and the table ends at index 356. The values after it must
         // be dropped without wrapping round, so index 1 still holds 1.
         EXPECT_EQ(jg.RGB[356], 356);
         EXPECT_EQ(jg.RGB[1], 1);
       }},
      {"file= keeps blanks",
       {u"file=C:\\図面\\my plan.jww"},
       [](TJGdata& jg) { EXPECT_EQ(jg.ZumenFile, u"C:\\図面\\my plan.jww"); }},
      {"file= anywhere in token 0 drops its first five characters",
       {u"xfile=abc"},
       [](TJGdata& jg) { EXPECT_EQ(jg.ZumenFile, u"=abc"); }},
      {"group name with blanks",
       {u"lg3", u"lgnA B"},
       [](TJGdata& jg) { EXPECT_EQ(jg.LGrpName[3], u"A B"); }},
      {"group name with a leading blank",
       {u"lgn A"},
       [](TJGdata& jg) { EXPECT_EQ(jg.LGrpName[0], u" A"); }},
      {"layer name",
       {u"lg2", u"ly3", u"lyn壁  外"},
       [](TJGdata& jg) { EXPECT_EQ(jg.LayName[2 * 16 + 3], u"壁 外"); }},
  });
}

// An attribute line always changes the state in force, while the matching Cur... value takes the
// first such line of the file and then stays. The z lines collect bits for the next entity: z
// followed by n sets bit n - 1, so z1, z3 and z5 give 1 + 4 + 16 = 21, and z1 twice is still 1.
TEST(ReaderTest, AttributeRules) {
  RunRuleCases({
      {"lgA 1",
       {u"lgA 1"},
       [](TJGdata& jg) {
         // The character after lg is one hexadecimal digit, so A is group 10, and the second token
         // is stored as the status of that same group.
         EXPECT_EQ(jg.WorkingState().w_LGrp, 10);
         EXPECT_EQ(jg.CurLGrp, 10);
         EXPECT_FALSE(jg.WorkingState().w_FlgLGrp);
         EXPECT_EQ(jg.LGrpStat[10], 1);
       }},
      {"lower-case hex digit",
       {u"lgf"},
       [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_LGrp, 15); }},
      {"lgG selects group 0",
       {u"lg5", u"lgG"},
       [](TJGdata& jg) {
         // G is no hexadecimal digit and reads as 0. The state in force moves to group 0, but
         // CurLGrp stays with the first line's 5.
         EXPECT_EQ(jg.WorkingState().w_LGrp, 0);
         EXPECT_EQ(jg.CurLGrp, 5);
       }},
      {"lg without a digit selects group 0",
       {u"lg7", u"lg 3"},
       [](TJGdata& jg) {
         // The blank ends the word before a digit comes, so the group is 0 and the 3 is its
         // status, not the group number.
         EXPECT_EQ(jg.WorkingState().w_LGrp, 0);
         EXPECT_EQ(jg.LGrpStat[0], 3);
       }},
      {"layer status indexes group * 16 + layer",
       {u"lg2", u"ly3 5"},
       [](TJGdata& jg) {
         // Layer 3 of group 2 is at 2 * 16 + 3 = 35. The lg line must come first, because the ly
         // line uses the group in force when it is read.
         EXPECT_EQ(jg.WorkingState().w_Lay, 3);
         EXPECT_EQ(jg.CurLay, 3);
         EXPECT_EQ(jg.LayStat[35], 5);
       }},
      {"lc 5: colour 0 and nothing else",
       {u"lc 5"},
       [](TJGdata& jg) {
         // The colour is whatever follows lc in the first token, here nothing, so it reads as 0.
         // The 5 is a second token and does not become a solid colour either.
         EXPECT_EQ(jg.WorkingState().w_Col, 0);
         EXPECT_EQ(jg.CurCol, 0);
         EXPECT_EQ(jg.WorkingState().w_SlCol, 0);
         EXPECT_EQ(jg.EntN, 0);
       }},
      {"only the first lc sets CurCol",
       {u"lc3", u"lc4"},
       [](TJGdata& jg) {
         EXPECT_EQ(jg.CurCol, 3);
         EXPECT_EQ(jg.WorkingState().w_Col, 4);
       }},
      {"lc10 255 sets the solid colour",
       {u"lc10 255"},
       [](TJGdata& jg) {
         // The second token sets the solid colour when the colour is 10; the next case shows
         // colour 9 ignoring it.
         EXPECT_EQ(jg.WorkingState().w_Col, 10);
         EXPECT_EQ(jg.WorkingState().w_SlCol, 255);
       }},
      {"lc9 255 is no solid colour",
       {u"lc9 255"},
       [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_SlCol, 0); }},
      {"lt",
       {u"lt5", u"lt6"},
       [](TJGdata& jg) {
         EXPECT_EQ(jg.CurLtp, 5);
         EXPECT_EQ(jg.WorkingState().w_Ltp, 6);
       }},
      {"lw",
       {u"lw7", u"lw8"},
       [](TJGdata& jg) {
         // WidF records that the file had an lw line at all, which CurWid alone could not tell
         // when the width is 0.
         EXPECT_EQ(jg.CurWid, 7);
         EXPECT_EQ(jg.WorkingState().w_Wid, 8);
         EXPECT_TRUE(jg.WidF);
       }},
      {"cn0 as the first cn line",
       {u"cn0 2.5 2.5 0.5 3"},
       [](TJGdata& jg) {
         // As the first cn line, cn0 fills both the Cur... values and the state in force with its
         // four sizes.
         EXPECT_EQ(jg.CurMjs, 0);
         EXPECT_EQ(jg.CurMjsW, 2.5);
         EXPECT_EQ(jg.CurMjsH, 2.5);
         EXPECT_EQ(jg.CurMjsD, 0.5);
         EXPECT_EQ(jg.CurMjsC, 3);
         EXPECT_EQ(jg.WorkingState().w_Mjs, 0);
         EXPECT_EQ(jg.WorkingState().w_MjsW, 2.5);
         EXPECT_EQ(jg.WorkingState().w_MjsC, 3);
       }},
      {"a later cn0 changes only the state in force",
       {u"cn3", u"cn0 1 2 3 4"},
       [](TJGdata& jg) {
         // The cn3 line has already settled the Cur... values, so CurMjsW keeps 2.0 although the
         // cn0 line brings a width of 1.
         EXPECT_EQ(jg.CurMjs, 3);
         EXPECT_EQ(jg.CurMjsW, 2.0);
         EXPECT_EQ(jg.WorkingState().w_Mjs, 0);
         EXPECT_EQ(jg.WorkingState().w_MjsW, 1.0);
         EXPECT_EQ(jg.WorkingState().w_MjsH, 2.0);
         EXPECT_EQ(jg.WorkingState().w_MjsD, 3.0);
         EXPECT_EQ(jg.WorkingState().w_MjsC, 4);
       }},
      {"cn0 with too few values keeps the free sizes",
       {u"cn0 1 2 3"},
       [](TJGdata& jg) {
         // Three values instead of four: type 0 is still chosen, but the sizes stay at the 2.0 a
         // new object has, so no mixture of old and new sizes arises.
         EXPECT_EQ(jg.CurMjs, 0);
         EXPECT_EQ(jg.CurMjsW, 2.0);
         EXPECT_EQ(jg.WorkingState().w_MjsW, 2.0);
       }},
      {"font with blanks",
       {u"cn\"$ＭＳ 明朝", u"cn\"$Other"},
       [](TJGdata& jg) {
         // The quote before the dollar sign is dropped and turns splitting off, which is what
         // keeps the blank in the font name.
         EXPECT_EQ(jg.CurFont, u"ＭＳ 明朝");
         EXPECT_EQ(jg.WorkingState().w_Font, u"Other");
       }},
      {"an empty font name leaves CurFont for the next one",
       {u"cn$", u"cn$A", u"cn$B"},
       [](TJGdata& jg) {
         // cn$ carries an empty name, so CurFont still counts as not set and takes A from the next
         // line; B then changes the state in force alone.
         EXPECT_EQ(jg.CurFont, u"A");
         EXPECT_EQ(jg.WorkingState().w_Font, u"B");
         EXPECT_EQ(jg.CurMjs, 1);  // a font line is no text type line
       }},
      {"cc9 gives 0", {u"cc5", u"cc9"}, [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_Mbs, 0); }},
      {"cc reads one character",
       {u"cc12"},
       [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_Mbs, 1); }},
      {"z1 twice", {u"z1", u"z1"}, [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_Attr, 1); }},
      {"z flags add up",
       {u"z1", u"z3", u"z5"},
       [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_Attr, 21); }},
      {"pn", {u"pn6"}, [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_PtCol, 6); }},
  });
}

// hp lines store points and hhp lines name the point that belongs to the next entity. Numbers 1 to
// 99 are valid: hp0 and hp100 leave the object unchanged instead of being clipped to the nearest
// valid one.
TEST(ReaderTest, IndicatedPoints) {
  RunRuleCases({
      {"hp2",
       {u"hp2 100 200"},
       [](TJGdata& jg) {
         // A number without a mark after it gives status 0; the marks in the next case give 1 to
         // 4.
         const TJwwIndPoint& p = jg.IPoints[2];
         EXPECT_TRUE(p.flg);
         EXPECT_EQ(p.x, 100.0);
         EXPECT_EQ(p.y, 200.0);
         EXPECT_EQ(p.sta, 0);
         EXPECT_EQ(jg.IPointN, 1);
       }},
      {"marks after the number",
       {u"hp1- 0 0", u"hp2ln 0 0", u"hp3ci 0 0", u"hp4ch 0 0", u"hp99 0 0"},
       [](TJGdata& jg) {
         // The loop relies on the numbers having been chosen so that point k carries the mark with
         // status k: - is 1, ln 2, ci 3 and ch 4.
         for (int k = 1; k <= 4; ++k) EXPECT_EQ(jg.IPoints[k].sta, k) << k;
         EXPECT_TRUE(jg.IPoints[99].flg);
         EXPECT_EQ(jg.IPointN, 5);
       }},
      {"the later line wins and both count",
       {u"hp2 1 2", u"hp2 3 4"},
       [](TJGdata& jg) {
         // IPointN counts the hp lines accepted, not the distinct points, so two lines for one
         // point give 2. Code that walks the points must test flg instead of relying on the count.
         EXPECT_EQ(jg.IPoints[2].x, 3.0);
         EXPECT_EQ(jg.IPointN, 2);
       }},
      {"hp0 changes nothing", {u"hp0 1 2"}, {}},
      {"hp100 changes nothing", {u"hp100 1 2"}, {}},
      {"hp2 with one value changes nothing", {u"hp2 100"}, {}},
      {"hhp3 then a circle",
       {u"hhp3", u"ci 0 0 5", u"ci 0 0 6"},
       [](TJGdata& jg) {
         // The number from hhp goes to one entity and is then cleared; the second circle gets 0,
         // which stands for no point.
         EXPECT_EQ(jg.EntCirc[0].att.IPNo, 3);
         EXPECT_EQ(jg.EntCirc[1].att.IPNo, 0);
       }},
      {"hhp with a mark", {u"hhp7ln"}, [](TJGdata& jg) { EXPECT_EQ(jg.WorkingState().w_IPNo, 7); }},
  });
}

// Lines between pl and # share a group number in CrvNo, counted from 1, with 0 for a line outside
// a group. Besides #, an attribute line or an entity that is not a line also closes the group,
// while a z line does not.
TEST(ReaderTest, PolylineGroups) {
  RunRuleCases({
      {"pl, two lines, #, a line",
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"1 1 0 1"},
       [](TJGdata& jg) {
         // ASSERT, since the checks below index the first three stored lines.
         ASSERT_EQ(jg.EntLineN, 3);
         EXPECT_EQ(jg.EntLine[0].CrvNo, 1);
         EXPECT_EQ(jg.EntLine[1].CrvNo, 1);
         EXPECT_EQ(jg.EntLine[2].CrvNo, 0);
       }},
      {"each pl opens the next group",
       {u"pl", u"0 0 1 0", u"pl", u"1 0 1 1"},
       [](TJGdata& jg) {
         // A second pl needs no # before it: it ends group 1 and starts group 2 at once.
         EXPECT_EQ(jg.EntLine[0].CrvNo, 1);
         EXPECT_EQ(jg.EntLine[1].CrvNo, 2);
       }},
      {"an attribute line closes the group",
       {u"pl", u"0 0 1 0", u"lc2", u"1 0 1 1"},
       [](TJGdata& jg) { EXPECT_EQ(jg.EntLine[1].CrvNo, 0); }},
      {"a flag line keeps it open",
       {u"pl", u"0 0 1 0", u"z1", u"1 0 1 1"},
       [](TJGdata& jg) {
         // The flag belongs to the line after it, so the second line has it and the first does
         // not, although both are in one group.
         EXPECT_EQ(jg.EntLine[1].CrvNo, 1);
         EXPECT_EQ(jg.EntLine[1].att.Attr, 1);
         EXPECT_EQ(jg.EntLine[0].att.Attr, 0);
       }},
      {"another entity closes it",
       {u"pl", u"0 0 1 0", u"ci 0 0 1", u"1 0 1 1"},
       [](TJGdata& jg) { EXPECT_EQ(jg.EntLine[1].CrvNo, 0); }},
  });
}

// msg announces a dimension, the next line is held back for it, and a cs text completes it. The
// line and the text are then stored inside the one dimension entity and are not counted as
// entities of their own.
TEST(ReaderTest, Dimensions) {
  RunRuleCases({
      {"msg, line, cs",
       {u"msg", u"0 0 100 0", u"cs 50 2 1 0 \"100"},
       [](TJGdata& jg) {
         // Three input lines give one entity: EntN is 1, and the line and text counts stay 0.
         EXPECT_EQ(jg.EntDimN, 1);
         EXPECT_EQ(jg.EntN, 1);
         EXPECT_EQ(jg.EntLineN, 0);
         EXPECT_EQ(jg.EntTextN, 0);
         const TJwwEntDim& d = jg.EntDim[0];
         EXPECT_EQ(d.lin.x1, 0.0);
         EXPECT_EQ(d.lin.x2, 100.0);
         EXPECT_EQ(d.lin.CrvNo, 0);
         EXPECT_EQ(d.txt.no, 2);
         EXPECT_EQ(d.txt.st, u"100");
         EXPECT_EQ(d.txt.x1, 50.0);
         EXPECT_FALSE(jg.WorkingState().w_DimFl);
       }},
      {"the dimension's parts carry their own attributes",
       {u"lc3", u"msg", u"z1", u"0 0 1 0", u"lc4", u"z2", u"cs 0 0 1 0 \"1"},
       [](TJGdata& jg) {
         // Each part takes the state in force when it is read. The line gets lc3 and z1, so colour
         // 3 and flag bit 1; the lc4 and z2 lines come later and reach the text and the dimension
         // itself, with flag value 2.
         const TJwwEntDim& d = jg.EntDim[0];
         EXPECT_EQ(d.lin.att.Col, 3);
         EXPECT_EQ(d.lin.att.Attr, 1);
         EXPECT_EQ(d.att.Col, 4);
         EXPECT_EQ(d.att.Attr, 2);
         EXPECT_EQ(d.txt.att.Col, 2);  // the colour of text type 1
         EXPECT_EQ(d.txt.att.Attr, 2);
       }},
      {"cs without msg is a text",
       {u"cs 1 2 1 0 \"x"},
       [](TJGdata& jg) {
         // The word alone does not make a dimension. Without msg, cs is the text word numbered 2.
         EXPECT_EQ(jg.EntTextN, 1);
         EXPECT_EQ(jg.EntText[0].no, 2);
         EXPECT_EQ(jg.EntDimN, 0);
       }},
      {"cs right after msg uses the line left from before",
       {u"msg", u"cs 1 2 1 0 \"x"},
       [](TJGdata& jg) {
         // No line came between msg and cs, so the dimension takes what the object already held,
         // here the values of a new object.
         const TJwwEntDim& d = jg.EntDim[0];
         EXPECT_EQ(d.lin.x2, 1.0);
         EXPECT_EQ(d.lin.att.Col, 1);
       }},
      {"a ch text does not take the pending dimension",
       {u"msg", u"0 0 1 0", u"ch 0 0 1 0 \"a", u"cs 0 0 1 0 \"b"},
       [](TJGdata& jg) {
         // The ch text ends the announcement, so the cs after it is an ordinary text as well, and
         // no dimension is stored.
         EXPECT_EQ(jg.EntTextN, 2);
         EXPECT_EQ(jg.EntDimN, 0);
       }},
      {"pl ends a pending dimension",
       {u"msg", u"pl", u"0 0 1 0"},
       [](TJGdata& jg) {
         // Because pl cancelled the announcement, the line is stored at once as a normal line of
         // group 1 and not held back for a text.
         EXPECT_EQ(jg.EntLineN, 1);
         EXPECT_EQ(jg.EntLine[0].CrvNo, 1);
       }},
  });
}

// A text line needs six tokens: the word, four numbers and the text. A lone quote at the end
// supplies an empty sixth token, so an empty text is stored, while the same line without the quote
// has five tokens and is ignored.
TEST(ReaderTest, Texts) {
  RunRuleCases({
      {"text with a blank",
       {u"ch 10 20 1 0 \"A B"},
       [](TJGdata& jg) {
         const TJwwEntText& t = jg.EntText[0];
         EXPECT_EQ(t.st, u"A B");
         EXPECT_EQ(t.no, 0);
         EXPECT_EQ(t.x1, 10.0);
         EXPECT_EQ(t.y1, 20.0);
         EXPECT_EQ(t.x2, 1.0);
         EXPECT_EQ(t.y2, 0.0);
       }},
      {"a second quote stays in the text",
       {u"ch 0 0 1 0 \"say \"hi\""},
       [](TJGdata& jg) { EXPECT_EQ(jg.EntText[0].st, u"say \"hi\""); }},
      {"leading and trailing blanks stay",
       {u"ch 0 0 1 0 \"  x  "},
       [](TJGdata& jg) { EXPECT_EQ(jg.EntText[0].st, u"  x  "); }},
      {"every text word",
       {u"ch 0 0 1 0 \"a", u"cv 0 0 1 0 \"a", u"cs 0 0 1 0 \"a", u"cr 0 0 1 0 \"a",
        u"co 0 0 1 0 \"a", u"cp 0 0 1 0 \"a", u"ct 0 0 1 0 \"a", u"ck 0 0 1 0 \"a",
        u"cz 0 0 1 0 \"a", u"c2 0 0 1 0 \"a"},
       [](TJGdata& jg) {
         // The order of the lines follows the numbers 0 to 9, so index and number can be compared
         // directly.
         ASSERT_EQ(jg.EntTextN, 10);
         for (int i = 0; i < 10; ++i) EXPECT_EQ(jg.EntText[i].no, i);
       }},
      {"a numbered text type gives sizes and colour",
       {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hcc 11 12 13 14 15 16 17 18 19 20", u"lc5", u"cn3", u"cc4",
        u"cn\"$F", u"ch 0 0 1 0 \"a"},
       [](TJGdata& jg) {
         // cn3 takes the third value of each table: width 3 from hcw and colour 13 from hcc, which
         // wins over lc5. There are no hch or hcd lines, so height and spacing are the defaults of
         // type 3.
         const TJwwEntText& t = jg.EntText[0];
         EXPECT_EQ(t.cn, 3);
         EXPECT_EQ(t.mw, 3.0);
         EXPECT_EQ(t.mh, 3.0);
         EXPECT_EQ(t.md, 0.0);
         EXPECT_EQ(t.att.Col, 13);
         EXPECT_EQ(t.cc, 4);
         EXPECT_EQ(t.fo, u"F");
       }},
      {"the free text type",
       {u"lc5", u"cn0 1.5 2.5 0.5 7", u"ch 0 0 1 0 \"a"},
       [](TJGdata& jg) {
         // With cn0 the sizes and the colour come from the cn0 line itself, so the colour is 7 and
         // not the 5 of lc5. No font line was read, so the text carries the default font name.
         const TJwwEntText& t = jg.EntText[0];
         EXPECT_EQ(t.cn, 0);
         EXPECT_EQ(t.mw, 1.5);
         EXPECT_EQ(t.mh, 2.5);
         EXPECT_EQ(t.md, 0.5);
         EXPECT_EQ(t.att.Col, 7);
         EXPECT_EQ(t.fo, u"<ＭＳ ゴシック>");
       }},
      {"an empty text is stored",
       {u"ch 0 0 1 0 \""},
       [](TJGdata& jg) { EXPECT_EQ(jg.EntText[0].st, u""); }},
      {"five tokens are no text",
       {u"ch 0 0 1 0"},
       [](TJGdata& jg) {
         // The fallback that reads four tokens as a line does not apply to five, so nothing is
         // stored at all.
         EXPECT_EQ(jg.EntTextN, 0);
         EXPECT_EQ(jg.EntN, 0);
       }},
  });
}

// Entity words are matched together with the token count. "ci 1 2 3 " is ignored because its
// trailing blank opens a fifth token. Four tokens that match no other rule are read as a line
// whose first number may be a word that reads as 0.
TEST(ReaderTest, Entities) {
  RunRuleCases({
      {"line with the state in force",
       {u"lg1", u"ly2", u"lc3", u"lt4", u"lw5", u"z4", u"hhp6", u"-1.5 2 3e2 .5"},
       [](TJGdata& jg) {
         // z4 sets bit 3, hence flag value 8. The numbers may have a sign or an exponent or start
         // with the decimal point: 3e2 is 300 and .5 is 0.5. Afterwards the flags and the point
         // number are back to 0, while group, layer and colour would stay in force.
         const TJwwEntLine& e = jg.EntLine[0];
         EXPECT_EQ(e.att.LGrp, 1);
         EXPECT_EQ(e.att.Lay, 2);
         EXPECT_EQ(e.att.Col, 3);
         EXPECT_EQ(e.att.Ltp, 4);
         EXPECT_EQ(e.att.Wid, 5);
         EXPECT_EQ(e.att.Attr, 8);
         EXPECT_EQ(e.att.IPNo, 6);
         EXPECT_EQ(e.x1, -1.5);
         EXPECT_EQ(e.y1, 2.0);
         EXPECT_EQ(e.x2, 300.0);
         EXPECT_EQ(e.y2, 0.5);
         EXPECT_EQ(jg.WorkingState().w_Attr, 0);
         EXPECT_EQ(jg.WorkingState().w_IPNo, 0);
       }},
      {"circle",
       {u"ci 1 2 3"},
       [](TJGdata& jg) {
         EXPECT_EQ(jg.EntCircN, 1);
         EXPECT_EQ(jg.EntCirc[0].cr, 3.0);
       }},
      {"circle with a trailing blank is ignored", {u"ci 1 2 3 "}, {}},
      {"arc",
       {u"ci 1 2 3 10 20 1.5 30"},
       [](TJGdata& jg) {
         // Five of the seven operands are checked, from the centre to the tilt, each with a
         // different value, so exchanged fields would show.
         const TJwwEntArc& e = jg.EntArc[0];
         EXPECT_EQ(e.cx, 1.0);
         EXPECT_EQ(e.sa, 10.0);
         EXPECT_EQ(e.ea, 20.0);
         EXPECT_EQ(e.he, 1.5);
         EXPECT_EQ(e.ka, 30.0);
       }},
      {"ci with six values is ignored", {u"ci 1 2 3 4 5 6"}, {}},
      {"point",
       {u"pn4", u"lc2", u"pt 1 2"},
       [](TJGdata& jg) {
         // Points have their own colour, set by pn; the lc2 that follows it does not replace it.
         // Markers take it too.
         EXPECT_EQ(jg.EntPnt[0].px, 1.0);
         EXPECT_EQ(jg.EntPnt[0].py, 2.0);
         EXPECT_EQ(jg.EntPnt[0].att.Col, 4);
       }},
      {"pt 1 2 3 is a line",
       {u"pt 1 2 3"},
       [](TJGdata& jg) {
         // pt takes three or six tokens. With four, the line rule applies, and the word pt itself
         // is read as the first coordinate, 0.
         ASSERT_EQ(jg.EntLineN, 1);
         EXPECT_EQ(jg.EntLine[0].x1, 0.0);
         EXPECT_EQ(jg.EntLine[0].y1, 1.0);
         EXPECT_EQ(jg.EntLine[0].x2, 2.0);
         EXPECT_EQ(jg.EntLine[0].y2, 3.0);
       }},
      {"marker",
       {u"pn5", u"pt 1 2 0.5 45 3"},
       [](TJGdata& jg) {
         const TJwwEntMark& e = jg.EntMark[0];
         EXPECT_EQ(e.att.Col, 5);
         EXPECT_EQ(e.bai, 0.5);
         EXPECT_EQ(e.ang, 45.0);
         EXPECT_EQ(e.cod, 3);
       }},
      {"block",
       {u"BL 1 2 部品 A"},
       [](TJGdata& jg) {
         // The name is a single token, so it ends at the blank and the A after it is ignored. A
         // block is accepted with more tokens than it needs.
         EXPECT_EQ(jg.EntBlk[0].px, 1.0);
         EXPECT_EQ(jg.EntBlk[0].nam, u"部品");
       }},
      {"words are case-sensitive: bl is a line",
       {u"bl 1 2 x"},
       [](TJGdata& jg) {
         // In lower case the word is unknown, and the four tokens fall through to the line rule.
         EXPECT_EQ(jg.EntBlkN, 0);
         EXPECT_EQ(jg.EntLineN, 1);
       }},
      {"a command with the wrong count and four tokens is a line",
       {u"hs 1 2 3"},
       [](TJGdata& jg) {
         // hs is too short to set the scales, so the first keeps its 1.0, and the line rule then
         // takes the four tokens.
         EXPECT_EQ(jg.LGrpScale[0], 1.0);
         EXPECT_EQ(jg.EntLine[0].x1, 0.0);
         EXPECT_EQ(jg.EntLine[0].y2, 3.0);
       }},
      {"curved solids",
       {u"lc10 65280", u"sc 1 2 3 4 5 6 7 100", u"se 1 2 3 4 5 6 7 0", u"so 1 2 3 4 5 6 7 1.5",
        u"sg 1 2 3 4 5 6 7 2.5"},
       [](TJGdata& jg) {
         // The solid colour from lc10 stays in force for all four solids; both the first and the
         // last are checked for it.
         const TJwwEntSldC& c = jg.EntSldC[0];
         EXPECT_EQ(c.Color, 65280);
         EXPECT_EQ(c.cx, 1.0);
         EXPECT_EQ(c.he, 4.0);
         EXPECT_EQ(c.da, 7.0);
         EXPECT_EQ(c.fl, 100);
         EXPECT_EQ(jg.EntSldE[0].fl, 0);
         EXPECT_EQ(jg.EntSldO[0].ri, 1.5);
         EXPECT_EQ(jg.EntSldG[0].ri, 2.5);
         EXPECT_EQ(jg.EntSldG[0].Color, 65280);
         const int32_t kinds[] = {kJwwSolidC, kJwwSolidE, kJwwSolidO, kJwwSolidG};
         // EntNo keeps the entities of all kinds in file order, with the kind code of each in yn.
         // That order is how a caller can get the drawing back from the separate lists.
         for (int i = 0; i < 4; ++i) EXPECT_EQ(jg.EntNo[i].yn, kinds[i]);
       }},
      {"entity rules end flags, point announcement, group and dimension",
       {u"z1", u"hhp2", u"msg", u"sl 0 0 1 1"},
       [](TJGdata& jg) {
         // The solid takes the flags and the point number with it, and the next entity starts with
         // none. It also cancels the announced dimension.
         EXPECT_EQ(jg.EntSld2[0].att.Attr, 1);
         EXPECT_EQ(jg.EntSld2[0].att.IPNo, 2);
         EXPECT_EQ(jg.WorkingState().w_Attr, 0);
         EXPECT_EQ(jg.WorkingState().w_IPNo, 0);
         EXPECT_FALSE(jg.WorkingState().w_DimFl);
       }},
  });
}

// Which solid a "sl" line becomes, by the corners that coincide (within 1e-12).
struct SolidCase {
  // An input line, the kind it must be stored as and the corners left in it, so that both the
  // choice of kind and the choice of corner to drop are checked.
  std::u16string line;
  int32_t kind;                 // 0: nothing stored
  std::vector<double> corners;  // the corners stored, x and y in order
};

TEST(ReaderTest, SolidsAreReducedByCoincidingCorners) {
  // clang-format off
  const SolidCase cases[] = {
      {u"sl 0 0 5 5", kJwwSolid2, {0, 0, 5, 5}},
      {u"sl 0 0 0 0 5 5", kJwwSolid2, {0, 0, 5, 5}},  // p1 = p2
      {u"sl 0 0 5 5 5 5", kJwwSolid2, {0, 0, 5, 5}},  // p2 = p3
      {u"sl 0 0 1 0 1 1", kJwwSolid3, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1e-13 0 5 5", kJwwSolid2, {0, 0, 5, 5}},  // within 1e-12
      {u"sl 0 0 1e-11 0 5 5", kJwwSolid3, {0, 0, 1e-11, 0, 5, 5}},
      {u"sl 0 0 0 0 0 0 5 5", kJwwSolid2, {0, 0, 5, 5}},        // p1 = p2 = p3
      {u"sl 0 0 1 0 1 0 1 0", kJwwSolid2, {0, 0, 1, 0}},        // p2 = p3 = p4
      {u"sl 0 0 0 0 5 5 5 5", kJwwSolid2, {0, 0, 5, 5}},        // p1 = p2, p3 = p4
      {u"sl 0 0 1 0 1 1 1 1", kJwwSolid3, {0, 0, 1, 0, 1, 1}},  // p4 = p3
      {u"sl 0 0 1 0 1 1 0 0", kJwwSolid3, {0, 0, 1, 0, 1, 1}},  // p4 = p1
      {u"sl 0 0 1 0 0 0 1 1", kJwwSolid3, {0, 0, 1, 0, 1, 1}},  // p3 = p1
      {u"sl 0 0 1 0 1 0 1 1", kJwwSolid3, {0, 0, 1, 0, 1, 1}},  // p3 = p2
      {u"sl 0 0 0 0 1 0 1 1", kJwwSolid3, {0, 0, 1, 0, 1, 1}},  // p2 = p1
      {u"sl 0 0 1 0 1 1 0 1", kJwwSolid4, {0, 0, 1, 0, 1, 1, 0, 1}},
      {u"sl 0 0 1 0 1 1 0 1 9", kJwwSolid4, {0, 0, 1, 0, 1, 1, 0, 1}},  // extra tokens ignored
      {u"sl 0 0 1 0 1", 0, {}},                                         // six tokens
      {u"sl 0 0 1 0 1 1 0", 0, {}},                                     // eight tokens
  };
  // clang-format on
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata jg;
    // The colour line comes first because the solid copies the colour in force when it is read.
    // The branches below then look for 255 whatever kind results.
    testsupport::ReadLines(jg, {u"lc10 255", c.line});  // the solid colour first
    // Token counts of six and eight match no solid, so a half-given corner makes the whole line
    // ignored.
    if (c.kind == 0) {
      EXPECT_EQ(jg.EntN, 0);
      continue;
    }
    ASSERT_EQ(jg.EntN, 1);
    EXPECT_EQ(jg.EntNo[0].yn, c.kind);
    // The three kinds have different records, so their corners are flattened into one list; its
    // length then shows the number of corners as well.
    std::vector<double> stored;
    if (c.kind == kJwwSolid2) {
      const auto& e = jg.EntSld2[0];
      EXPECT_EQ(e.Color, 255);
      stored = {e.x1, e.y1, e.x2, e.y2};
    } else if (c.kind == kJwwSolid3) {
      const auto& e = jg.EntSld3[0];
      EXPECT_EQ(e.Color, 255);
      stored = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
    } else {
      const auto& e = jg.EntSld4[0];
      EXPECT_EQ(e.Color, 255);
      stored = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
    }
    EXPECT_EQ(stored, c.corners);
  }
}

// Names and statuses are stored by the group and layer in force. Group 20 with layer 3 would give
// index 20 * 16 + 3 = 323, beyond layer 15 of group 15 at 255, so such a state must be checked
// before the tables are written.
TEST(ReaderTest, StateOutsideTheTablesWritesNoNameOrStatus) {
  TJGdata jg;
  jg.A_LGrp(20);  // only a caller of the library can set these
  jg.A_Lay(-1);
  testsupport::ReadLines(jg, {u"lgnX", u"lynY", u"ly3 4"});
  for (const auto& name : jg.LGrpName) EXPECT_EQ(name, u"");
  for (const auto& name : jg.LayName) EXPECT_EQ(name, u"");
  for (int32_t status : jg.LayStat) EXPECT_EQ(status, 0);
}

// ---- Files -----------------------------------------------------------------------------

TEST(ReaderTest, MissingOrUnnamedFileLeavesTheObjectAlone) {
  TJGdata jg;
  // Set to true first, because a new object could not show whether the read had cleared it. Even a
  // read with no file name does so.
  jg.MojiCode = true;
  jg.OpenTempFile(u"");
  EXPECT_FALSE(jg.MojiCode);
  jg.OpenTempFile(FixturePath("exchange/does-not-exist.txt"));
  TJGdata fresh;
  // Nothing was read by either call, so the settings and the entity lists must still be those of a
  // new object.
  EXPECT_EQ(DescribeState(jg), DescribeState(fresh));
}

TEST(ReaderTest, Utf8MarkSetsMojiCodeAndIsNotPartOfTheFirstLine) {
  TempFolder folder;
  TJGdata jg;
  // If the mark were left in front of hk, the first word would not be recognised and the angle
  // would stay 0. The last line has no line end and must still be read.
  jg.OpenTempFile(folder.Write("a.txt", "\xEF\xBB\xBFhk 90\r\nhzs 1 2"));
  EXPECT_TRUE(jg.MojiCode);
  EXPECT_EQ(jg.Jikukaku, 90.0);
  EXPECT_EQ(jg.ZumenYsize, 2.0);
  jg.OpenTempFile(folder.Write("b.txt", "hk 45\n"));
  EXPECT_FALSE(jg.MojiCode);  // every read starts by clearing it
  EXPECT_EQ(jg.Jikukaku, 45.0);
}

// ---- The reading report ----------------------------------------------------------------

TEST(ReaderTest, ReportTellsReadMissingAndEmptyFilesApart) {
  TempFolder folder;
  // A count of -1 in `lines` means that the number of lines is not checked for that case.
  const struct {
    const char* name;
    std::u16string path;
    jww::ReadResult expected;
    int32_t lines;
  } cases[] = {
      {"a host file", FixturePath("exchange/host_cp932.txt"), jww::ReadResult::Read, -1},
      {"no such file", FixturePath("exchange/does-not-exist.txt"), jww::ReadResult::Missing, 0},
      {"an empty name", u"", jww::ReadResult::Missing, 0},
      {"a folder", FixturePath("exchange"), jww::ReadResult::Unreadable, 0},
      {"no bytes", folder.Write("empty.txt", ""), jww::ReadResult::Empty, 0},
      {"a mark and blank lines", folder.Write("blank.txt", "\xEF\xBB\xBF \r\n\t\r\n\r\n"),
       jww::ReadResult::Empty, 3},
      {"one unknown word", folder.Write("word.txt", "\r\nxyz\r\n"), jww::ReadResult::Read, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    // A fourth state besides read, missing and empty: an object that has not been asked to read
    // must not look like one whose file was missing.
    EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::NotRead);
    jg.OpenTempFile(c.path);
    EXPECT_EQ(jg.ReadReport().result, c.expected);
    // Blank lines are counted even where the result is Empty: the file with a mark and three blank
    // lines reports 3.
    if (c.lines >= 0) {
      EXPECT_EQ(jg.ReadReport().lines, c.lines);
    }
  }
}

#ifndef _WIN32
// A file that exists but cannot be read: the kernel's view of this process's memory starts
// at an unmapped address, so reading it fails at once.
TEST(ReaderTest, ReportTellsAnUnreadableFile) {
  TJGdata jg;
  jg.OpenTempFile(u"/proc/self/mem");
  EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::Unreadable);
  // The result says why nothing is there, so a caller can tell this apart from a file that simply
  // holds no entities.
  EXPECT_EQ(jg.EntN, 0);
}
#endif

// Each forgiven line is listed with its reason; the values stored are the forgiving rules'
// values, and what the host writes (zeros in every spelling included) is never listed.
TEST(ReaderTest, ReportListsWhatTheReaderForgave) {
  TempFolder folder;
  TJGdata jg;
  jg.OpenTempFile(folder.Write("in.txt",
                               "hk abc\r\n"           // 1: token 1 read as 0
                               "0 0.0 -0 0e5\r\n"     // 2: zeros, nothing forgiven
                               "1 x 3 4\r\n"          // 3: a line, token 1 read as 0
                               "lcQ\r\n"              // 4: the colour after the word
                               "lg\r\n"               // 5: the group after the word
                               "hp100 1 2\r\n"        // 6: no point 100
                               "ci 1 2\r\n"           // 7: a circle with a value missing
                               "hello there\r\n"      // 8: no rule
                               "\r\n"                 // 9: blank, nothing forgiven
                               "hzs 1e999 0x0\r\n"    // 10: out of range, and no hex
                               "pt 1 $0\r\n"          // 11: "$0" is no real number
                               "lc0 16777215\r\n"));  // 12: nothing
  using F = jww::Forgiven;
  const std::vector<std::tuple<int32_t, F, int32_t>> expected = {
      {1, F::NumberReadAsZero, 1},  {3, F::NumberReadAsZero, 1},  {4, F::NumberReadAsZero, 0},
      {5, F::NumberReadAsZero, 0},  {6, F::IgnoredLine, -1},      {7, F::IgnoredLine, -1},
      {8, F::IgnoredLine, -1},      {10, F::NumberReadAsZero, 1}, {10, F::NumberReadAsZero, 2},
      {11, F::NumberReadAsZero, 2},
  };
  // Copied into tuples so that the whole list can be compared at once, which also catches a
  // finding too many or in the wrong order.
  std::vector<std::tuple<int32_t, F, int32_t>> listed;
  for (const jww::ForgivenOnLine& f : jg.ReadReport().forgiven)
    listed.emplace_back(f.line, f.what, f.token);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(jg.ReadReport().forgivenCount, static_cast<int64_t>(expected.size()));
  EXPECT_EQ(jg.ReadReport().lines, 12);
  EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::Read);
  // The values are those of the forgiving rules all the same.
  EXPECT_EQ(jg.Jikukaku, 0.0);
  ASSERT_EQ(jg.EntLineN, 2);
  EXPECT_EQ(jg.EntLine[1].y1, 0.0);
  EXPECT_EQ(jg.EntLine[1].x2, 3.0);
  EXPECT_EQ(jg.CurCol, 0);
  EXPECT_EQ(jg.ZumenXsize, 0.0);
  ASSERT_EQ(jg.EntPntN, 1);
  EXPECT_EQ(jg.EntPnt[0].px, 1.0);
  EXPECT_FALSE(jg.IPoints[1].flg);
  EXPECT_EQ(jg.EntCircN, 0);

  // A new read starts a new report.
  jg.OpenTempFile(FixturePath("exchange/host_cp932.txt"));
  // The findings of the first file must not remain in the report of the second, even though the
  // same object is used.
  EXPECT_TRUE(jg.ReadReport().forgiven.empty());
}

TEST(ReaderTest, ReportOfHostFilesAndBytesInMemoryListsNothing) {
  for (const char* name : {"host_utf8_bom.txt", "host_cp932.txt", "host_utf16le.txt"}) {
    SCOPED_TRACE(name);
    TJGdata jg;
    jg.OpenTempFile(FixturePath(std::string("exchange/") + name));
    EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::Read);
    // Without a minimum number of lines, a read that stopped early would also report nothing
    // forgiven and pass.
    EXPECT_GT(jg.ReadReport().lines, 20);
    EXPECT_EQ(jg.ReadReport().forgivenCount, 0);
  }
  TJGdata jg;
  // One good line and one unknown word on the same object that then reads blank lines: the count
  // must go from 1 back to 0.
  jg.OpenTempData("hk 1\nzz\n");
  EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::Read);
  EXPECT_EQ(jg.ReadReport().forgivenCount, 1);
  jg.OpenTempData("\n\n");
  EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::Empty);
  EXPECT_EQ(jg.ReadReport().forgivenCount, 0);
}

// A file of nothing but noise lists its first 1000 findings and counts them all.
TEST(ReaderTest, ReportListIsBounded) {
  TJGdata jg;
  std::string noise;
  for (int i = 0; i < 1500; ++i) noise += "what\n";
  jg.OpenTempData(noise);
  // The list stops growing at kMostListed while forgivenCount goes on, so a large file of noise
  // cannot fill memory with findings.
  EXPECT_EQ(jg.ReadReport().forgiven.size(), jww::ReadingReport::kMostListed);
  EXPECT_EQ(jg.ReadReport().forgiven.back().line, 1000);
  EXPECT_EQ(jg.ReadReport().forgivenCount, 1500);
}

// The three host files hold the same drawing in the three encodings the host may use.
class HostFileTest : public ::testing::TestWithParam<const char*> {};

// Runs once for each encoding with the same expected values; MojiCode is the one check that
// depends on the file, being true for the UTF-8 file alone.
TEST_P(HostFileTest, ReadsEveryHeaderAttributeAndEntity) {
  TJGdata jg;
  jg.OpenTempFile(FixturePath(std::string("exchange/") + GetParam()));
  EXPECT_EQ(jg.MojiCode, std::string(GetParam()) == "host_utf8_bom.txt");

  EXPECT_EQ(jg.ZumenFile, u"C:\\JWW\\図面 2024\\平面図 \"A\".jww");
  EXPECT_EQ(jg.Jikukaku, 0.0);
  EXPECT_EQ(jg.LGrpScale[0], 100.0);
  EXPECT_EQ(jg.LGrpScale[1], 50.0);
  EXPECT_EQ(jg.LGrpScale[15], 1.0);
  EXPECT_EQ(jg.ZumenXsize, 420.0);
  EXPECT_EQ(jg.ZumenYsize, 297.0);
  EXPECT_EQ(jg.Mojisyu[1].W, 2.0);
  EXPECT_EQ(jg.Mojisyu[10].H, 10.0);
  EXPECT_EQ(jg.Mojisyu[3].D, 0.5);
  EXPECT_EQ(jg.Mojisyu[5].C, 5);
  EXPECT_EQ(jg.RGB[1], 12632064);
  EXPECT_EQ(jg.RGB[8], 8421631);
  EXPECT_EQ(jg.AreaX1, -21000.0);
  EXPECT_EQ(jg.AreaY2, 14850.0);
  EXPECT_TRUE(jg.Zusun);
  EXPECT_EQ(jg.LGrpName[0], u"1階 平面");
  // The index is spelled out as group 0 times 16 plus layer 2, the layer in force when the name
  // line is read.
  EXPECT_EQ(jg.LayName[0 * 16 + 2], u"通り芯");

  EXPECT_EQ(jg.CurLGrp, 0);
  EXPECT_EQ(jg.CurLay, 2);
  EXPECT_EQ(jg.CurCol, 2);
  EXPECT_EQ(jg.CurLtp, 1);
  EXPECT_EQ(jg.CurWid, 0);
  EXPECT_TRUE(jg.WidF);
  EXPECT_EQ(jg.CurMjs, 3);
  EXPECT_EQ(jg.CurFont, u"ＭＳ 明朝");

  EXPECT_EQ(jg.IPointN, 5);
  EXPECT_EQ(jg.IPoints[1].sta, 2);
  EXPECT_EQ(jg.IPoints[2].x, 1500.25);
  EXPECT_EQ(jg.IPoints[2].sta, 1);
  EXPECT_EQ(jg.IPoints[3].y, -820.0);
  EXPECT_EQ(jg.IPoints[3].sta, 0);
  EXPECT_EQ(jg.IPoints[4].sta, 3);
  EXPECT_EQ(jg.IPoints[5].sta, 4);

  EXPECT_EQ(jg.EntLineN, 4);
  EXPECT_EQ(jg.EntLine[0].att.IPNo, 1);
  EXPECT_EQ(jg.EntLine[0].x2, 3640.0);
  // Flag value 4 is bit 2, which a z3 line sets. The next line entity has 0 again, because the
  // flags go to one entity.
  EXPECT_EQ(jg.EntLine[0].att.Attr, 4);
  EXPECT_EQ(jg.EntLine[1].att.Attr, 0);
  // The last two of the four lines belong to the same polyline group, the first one in the file.
  EXPECT_EQ(jg.EntLine[2].CrvNo, 1);
  EXPECT_EQ(jg.EntLine[3].CrvNo, 1);
  EXPECT_EQ(jg.EntCircN, 1);
  EXPECT_EQ(jg.EntCirc[0].att.IPNo, 4);
  EXPECT_EQ(jg.EntCirc[0].att.Attr, 1);
  EXPECT_EQ(jg.EntCirc[0].att.Col, 3);
  EXPECT_EQ(jg.EntArcN, 1);
  EXPECT_EQ(jg.EntArc[0].att.IPNo, 0);
  EXPECT_EQ(jg.EntArc[0].att.Attr, 2);
  // ASSERT, because the checks below index both texts; the dimension further down is guarded in
  // the same way.
  ASSERT_EQ(jg.EntTextN, 2);
  EXPECT_EQ(jg.EntText[0].st, u"寸法 \"A\" 通り");
  EXPECT_EQ(jg.EntText[0].cn, 3);
  EXPECT_EQ(jg.EntText[0].fo, u"ＭＳ 明朝");
  EXPECT_EQ(jg.EntText[1].st, u"ｶﾞｲﾌﾞ 髙橋");
  EXPECT_EQ(jg.EntPntN, 1);
  EXPECT_EQ(jg.EntPnt[0].att.Attr, 8);
  EXPECT_EQ(jg.EntPnt[0].att.Col, 5);
  EXPECT_EQ(jg.EntMarkN, 1);
  // 24 is 8 + 16, so two flag lines, z4 and z5, were collected for this marker.
  EXPECT_EQ(jg.EntMark[0].att.Attr, 24);
  EXPECT_EQ(jg.EntMark[0].cod, 3);
  ASSERT_EQ(jg.EntDimN, 1);
  EXPECT_EQ(jg.EntDim[0].txt.st, u"3,640");
  EXPECT_EQ(jg.EntDim[0].lin.x2, 3640.0);
  EXPECT_EQ(jg.EntBlkN, 1);
  EXPECT_EQ(jg.EntBlk[0].nam, u"窓W1");
  EXPECT_EQ(jg.EntSld2N, 1);
  EXPECT_EQ(jg.EntSld3N, 1);
  EXPECT_EQ(jg.EntSld4N, 1);
  EXPECT_EQ(jg.EntSld4[0].Color, 16744576);
  EXPECT_EQ(jg.EntSldCN, 1);
  EXPECT_EQ(jg.EntSldEN, 1);
  EXPECT_EQ(jg.EntSldON, 1);
  EXPECT_EQ(jg.EntSldGN, 1);
  // The sum of the counts above: 4 lines, 2 texts and one each of the 13 other kinds. The
  // dimension's own line and text are not counted again.
  EXPECT_EQ(jg.EntN, 19);
}

INSTANTIATE_TEST_SUITE_P(Encodings, HostFileTest,
                         ::testing::Values("host_utf8_bom.txt", "host_cp932.txt",
                                           "host_utf16le.txt"));

TEST(ReaderTest, TheThreeEncodingsGiveEqualData) {
  TJGdata utf8, cp932, utf16;
  utf8.OpenTempFile(FixturePath("exchange/host_utf8_bom.txt"));
  cp932.OpenTempFile(FixturePath("exchange/host_cp932.txt"));
  utf16.OpenTempFile(FixturePath("exchange/host_utf16le.txt"));
  // Three objects that had read nothing would also compare equal, so the comparison below needs
  // proof that there is data.
  ASSERT_GT(utf8.EntN, 0);
  utf8.MojiCode = cp932.MojiCode = utf16.MojiCode = false;
  EXPECT_EQ(DescribeState(cp932), DescribeState(utf8));
  EXPECT_EQ(DescribeState(utf16), DescribeState(utf8));
}

// Input that is not what the host writes: read to the end without a crash, a hang or
// unbounded memory, by the forgiving rules.
struct HostileCase {
  const char* name;
  std::string bytes;
  std::function<void(TJGdata&)> check;
};

// Reserves the final size first, so the inputs of several megabytes are built without repeated
// reallocation and copying.
std::string Repeat(const std::string& s, std::size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += s;
  return out;
}

// These inputs share one aim: a bad line costs at most itself. Several cases end with a good hk
// line whose value can be seen only if reading went on past the damage.
TEST(ReaderTest, HostileInputIsReadByTheForgivingRules) {
  // clang-format off
  const HostileCase cases[] = {
      {"binary garbage", std::string("\x00\xFF\xFE\x80\x01\r\r\n\x1A\xC3\nhk 7"sv),
       [](TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, 7.0); }},
      {"NUL bytes inside a line", std::string("h\0k 5\n1 2\0 3 4\0"sv),
       [](TJGdata& jg) {
         // NUL is dropped like other control characters, so the bytes h, NUL, k read as hk, and
         // the line of numbers still has four tokens.
         EXPECT_EQ(jg.Jikukaku, 5.0);
         ASSERT_EQ(jg.EntLineN, 1);
         EXPECT_EQ(jg.EntLine[0].x1, 1.0);
       }},
      {"invalid UTF-8 after the mark",
       "\xEF\xBB\xBFhk 3\n\xC0\xAF\xED\xA0\x80\xF8 1 2 3\nch 0 0 1 0 \"\xFF",
       [](TJGdata& jg) {
         EXPECT_TRUE(jg.MojiCode);
         EXPECT_EQ(jg.Jikukaku, 3.0);
         EXPECT_EQ(jg.EntLineN, 1);  // the undecodable first token reads as 0
         ASSERT_EQ(jg.EntTextN, 1);
         // A byte that cannot be decoded becomes the replacement character U+FFFD; it is not
         // dropped, so the text is one character long and not empty.
         EXPECT_EQ(jg.EntText[0].st, u"\uFFFD");
       }},
      {"invalid CP932", "hk 2\n\x81\x20\xA0\xFD ci 0 0 1\n\x82",
       [](TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, 2.0); }},
      {"lone surrogates in UTF-16",
       Utf16LE(u"hk 1\n" + std::u16string(1, char16_t{0xD800}) + u" 1 2 3\n" +
               std::u16string(1, char16_t{0xDC00})),
       [](TJGdata& jg) {
         EXPECT_EQ(jg.Jikukaku, 1.0);
         EXPECT_EQ(jg.EntLineN, 1);
       }},
      {"truncated UTF-16", Utf16LE(u"hk 4\n") + "c",
       [](TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, 4.0); }},
      {"numbers out of range", "hk 1e999\nhzs nan -1e999\n1e-999 inf 0x10 1.5e\nlc99999999999\n",
       [](TJGdata& jg) {
         // Both outcomes are accepted here for 1e999. The forgiving report test above is the
         // stricter one and expects an out-of-range number to be 0.
         EXPECT_TRUE(std::isinf(jg.Jikukaku) || jg.Jikukaku == 0.0);
         EXPECT_EQ(jg.ZumenXsize, 0.0);
         // The line has four tokens and is stored although its numbers are bad: inf and the
         // unfinished 1.5e both give 0. The colour after lc is too large for an integer and gives
         // 0 as well.
         ASSERT_EQ(jg.EntLineN, 1);
         EXPECT_EQ(jg.EntLine[0].y1, 0.0);
         EXPECT_EQ(jg.EntLine[0].y2, 0.0);
         EXPECT_EQ(jg.CurCol, 0);
       }},
      {"a 10 MB line", "hk 1\n" + Repeat("ab ", 3'500'000) + "\nhk 2",
       [](TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, 2.0); }},
      {"a million tokens", "hrgb " + Repeat("7 ", 1'000'000) + "\nhk 6",
       [](TJGdata& jg) {
         // The tokenizer keeps 400 tokens, the word and 399 values, which is still enough to fill
         // the table up to its last index, 356.
         EXPECT_EQ(jg.RGB[356], 7);
         EXPECT_EQ(jg.Jikukaku, 6.0);
       }},
      {"a 10 MB text", "ch 0 0 1 0 \"" + Repeat("x", 10'000'000),
       [](TJGdata& jg) {
         ASSERT_EQ(jg.EntTextN, 1);
         // There is a limit on the number of tokens but none on the length of one: after the
         // quote, all ten million characters belong to a single token.
         EXPECT_EQ(jg.EntText[0].st.size(), 10'000'000u);
       }},
  };
  // clang-format on
  TempFolder folder;
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    jg.OpenTempFile(folder.Write("in.txt", c.bytes));
    c.check(jg);
  }
}

// Inputs the fuzzer once found troublesome, and hand-made hostile files: each is read,
// written back and read again without a crash.
TEST(ReaderTest, FuzzRegressionsAreReadAndWrittenBack) {
  const fs::path folder = fs::path(Q820_FIXTURES_DIR) / "fuzz-regressions";
  // Stops with a clear failure when the folder is not there, since the directory iterator below
  // would throw instead.
  ASSERT_TRUE(fs::is_directory(folder));
  TempFolder out;
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    TJGdata jg;
    jg.OpenTempFile(entry.path().u16string());
    jg.S_Init();
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    // Makes the file under the temporary folder and gives its path, so the echo goes there and the
    // fixture itself is not overwritten.
    const std::u16string written = out.Write("echo.txt", "");
    jg.SaveTempFile(written);
    TJGdata again;
    again.OpenTempFile(written);
    ++files;
  }
  // An empty folder would make the loop pass without testing anything.
  EXPECT_GT(files, 0);
}

// Bytes already in memory are read exactly as the same bytes in a file: the host files in
// each encoding and the hostile ones give the same entities, commands and encoding.
TEST(ReaderTest, BytesInMemoryReadAsTheFile) {
  const fs::path fixtures(Q820_FIXTURES_DIR);
  int files = 0;
  for (const char* name : {"exchange", "fuzz-regressions"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(fixtures / name)) {
      SCOPED_TRACE(entry.path().filename().string());
      const std::string bytes = testsupport::ReadBytes(entry.path());
      TJGdata fromFile, fromMemory;
      fromMemory.MojiCode = true;  // must be reset by reading, as for a file
      fromFile.OpenTempFile(entry.path().u16string());
      fromMemory.OpenTempData(bytes);
      EXPECT_EQ(fromMemory.MojiCode, fromFile.MojiCode);
      EXPECT_EQ(fromMemory.EntLineN, fromFile.EntLineN);
      EXPECT_EQ(fromMemory.EntTextN, fromFile.EntTextN);
      EXPECT_EQ(fromMemory.ZumenFile, fromFile.ZumenFile);
      // Both objects write out what they hold, so entities that differ beyond the few counts
      // checked above show up as different command lines.
      for (TJGdata* jg : {&fromFile, &fromMemory}) {
        jg->S_Init();
        jg->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
      }
      // ASSERT, since the loop below indexes both command lists by the count of one of them.
      ASSERT_EQ(fromMemory.t_MemN, fromFile.t_MemN);
      for (int32_t i = 0; i < fromFile.t_MemN; ++i)
        EXPECT_EQ(fromMemory.t_Mem[i], fromFile.t_Mem[i]);
      ++files;
    }
  }
  EXPECT_GT(files, 8);
}

// Each entity's record as text, in EntNo order (OpenTempFile) or as the sink got them.
std::vector<std::string> StoredRecords(const TJGdata& jg) {
  std::vector<std::string> records;
  // EntNo gives the order across kinds: yn names the kind and no is the index in that kind's own
  // list, so the record is looked up through both.
  for (const TJwwEntNo& entry : jww::EntityOrder(jg)) {
    jww::VisitKind(entry.yn, [&](auto kind) {
      using Kind = decltype(kind);
      // The kind code is written before the operands, so two kinds whose operands happen to have
      // the same values still give different texts. Collect uses the same format, and the two must
      // stay alike for the comparisons below.
      std::ostringstream o;
      o.precision(17);
      o << entry.yn << ' ';
      testsupport::DescribeRecord<Kind>(o, jww::ListOf<Kind>(jg)[entry.no]);
      records.push_back(o.str());
    });
  }
  return records;
}

jww::EntitySink Collect(std::vector<std::string>& records) {
  // The sink holds a reference to the vector, so `records` must outlive it. Each record is turned
  // into text during the call, and the record pointer is not kept afterwards.
  return [&records](const jww::ReadEntity& e) {
    jww::VisitKind(e.kind, [&](auto kind) {
      using Kind = decltype(kind);
      std::ostringstream o;
      o.precision(17);
      o << e.kind << ' ';
      // The record arrives without a type. The cast is valid because VisitKind has chosen Kind
      // from e.kind, so the code and the record must always be passed on together.
      testsupport::DescribeRecord<Kind>(o, *static_cast<const typename Kind::Record*>(e.record));
      records.push_back(o.str());
    });
  };
}

// Puts the result, the line count, all listed findings and the entity counts by kind into one
// text, so that comparing two reports covers them together.
std::string DescribeReport(const jww::ReadingReport& r) {
  std::ostringstream o;
  o << static_cast<int>(r.result) << ' ' << r.lines << ' ' << r.forgivenCount << ':';
  for (const jww::ForgivenOnLine& f : r.forgiven)
    o << ' ' << f.line << '/' << static_cast<int>(f.what) << '/' << f.token;
  o << " entities";
  for (const int64_t n : r.entities) o << ' ' << n;
  return o.str();
}

// The streaming reader hands on, in file order, exactly the records a full read stores, and
// leaves the same settings, state and report, while it stores nothing itself.
TEST(ReaderTest, StreamingReaderHandsOnTheRecordsOpenTempFileStores) {
  const fs::path fixtures(Q820_FIXTURES_DIR);
  int files = 0;
  for (const char* name : {"exchange", "fuzz-regressions", "fuzz/stream"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(fixtures / name)) {
      SCOPED_TRACE(entry.path().filename().string());
      TJGdata full, streamed;
      full.OpenTempFile(entry.path().u16string());
      std::vector<std::string> passed;
      streamed.StreamTempFile(entry.path().u16string(), Collect(passed));
      // The streaming object must count no entity itself, although its report below counts what it
      // handed on.
      EXPECT_EQ(streamed.EntN, 0);
      EXPECT_EQ(passed, StoredRecords(full));
      EXPECT_EQ(DescribeReport(streamed.ReadReport()), DescribeReport(full.ReadReport()));
      // Walks the kind codes one by one, which relies on the codes from kFirstKind to kLastKind
      // having no gaps. The report's counts are indexed by the same codes.
      for (TJwwKind k = jww::kFirstKind; k <= jww::kLastKind; k = static_cast<TJwwKind>(k + 1)) {
        jww::VisitKind(k, [&](auto kind) {
          EXPECT_EQ(full.ReadReport().entities[k], jww::CountOf<decltype(kind)>(full));
        });
      }
      // DescribeState prints EntN and the entities, which the streamed object does not have, so
      // the count is cleared before the remaining state is compared.
      full.EntN = 0;  // the rest of the object alike
      EXPECT_EQ(DescribeState(streamed), DescribeState(full));
      ++files;
    }
  }
  EXPECT_GT(files, 10);
}

// Keep options store the first entities of the kinds named and nothing else; everything else
// reads as in a full read, and the report counts every entity.
TEST(ReaderTest, KeepOptionsStoreOnlyTheFirstEntitiesOfTheKindsNamed) {
  const std::u16string path = FixturePath("fuzz/stream/every_kind.txt");
  TJGdata full;
  full.OpenTempFile(path);
  // Taken before the loop, because the loop sets full.EntN to 0. What later cases need from `full`
  // is this list, the kind codes in EntNo and the report.
  const std::vector<std::string> all = StoredRecords(full);
  // An empty `kinds` has two meanings, told apart by `most`: every kind when it is above 0 and
  // none when it is 0. The case with code 99 shows that naming a kind that does not exist stores
  // nothing and does no harm.
  const struct {
    const char* name;
    jww::KeepOptions keep;
    std::vector<int32_t> kinds;  // the kinds stored, and of each at most `most`
    int32_t most;
  } cases[] = {
      {"every kind", jww::KeepOptions(), {}, INT32_MAX},
      {"nothing", jww::KeepOptions::Nothing(), {}, 0},
      {"the first line", jww::KeepOptions::Nothing().Keep(kJwwLine, 1), {kJwwLine}, 1},
      {"lines and texts",
       jww::KeepOptions::Nothing().Keep(kJwwLine).Keep(kJwwText),
       {kJwwLine, kJwwText},
       INT32_MAX},
      {"no code", jww::KeepOptions::Nothing().Keep(static_cast<TJwwKind>(99)), {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata some;
    some.OpenTempFile(path, c.keep);
    std::vector<std::string> expected;
    // One counter for each kind code, used directly as the index, so the size must stay above the
    // highest code.
    std::vector<int32_t> taken(16, 0);
    for (std::size_t i = 0; i < all.size(); ++i) {
      const int32_t code = full.EntNo[static_cast<int32_t>(i)].yn;
      const bool named = c.kinds.empty()
                             ? c.most > 0
                             : std::find(c.kinds.begin(), c.kinds.end(), code) != c.kinds.end();
      // The counter moves only for kinds that are named. With `most` at 1, the first line compares
      // 0 < 1 and is expected, and the second compares 1 < 1 and is left out.
      if (named && taken[static_cast<std::size_t>(code)]++ < c.most) expected.push_back(all[i]);
    }
    EXPECT_EQ(StoredRecords(some), expected);
    // The report is the same for every option: entities that are not kept are still read, counted
    // and checked for anything forgiven.
    EXPECT_EQ(DescribeReport(some.ReadReport()), DescribeReport(full.ReadReport()));
    some.EntN = full.EntN = 0;
    // The text is cut before the entity section, because the number and contents of the stored
    // entities are meant to differ here and were compared above.
    EXPECT_EQ(DescribeState(some).substr(0, DescribeState(some).find("\nentities")),
              DescribeState(full).substr(0, DescribeState(full).find("\nentities")));
  }
}

// Bytes in memory are decoded a megabyte at a time: a character or a CR LF cut by the end of
// a piece reads as one, as from the file, whose pieces end elsewhere.
TEST(ReaderTest, BytesInMemoryReadAcrossTheirPieces) {
  // The megabyte after which the reader of bytes in memory starts a new piece. If that size
  // changes, this constant must follow, or the cuts below no longer fall on a boundary.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  const struct {
    const char* name;
    std::string mark;
    std::string character;  // in the file's encoding
    std::u16string text;
  } cases[] = {
      {"CP932 double byte", "", "\x95\xB6", u"文"},
      {"UTF-8 three bytes", "\xEF\xBB\xBF", "\xE6\x96\x87", u"文"},
      {"UTF-8 four bytes", "\xEF\xBB\xBF", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"CR LF", "", "\r\n", u""},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    // Runs from 0 to the full length, so besides the real cuts it covers a character that starts
    // exactly at the boundary and one that ends there.
    for (std::size_t cut = 0; cut <= c.character.size(); ++cut) {
      SCOPED_TRACE(std::string(c.name) + " cut after byte " + std::to_string(cut));
      const std::string line = "ch 0 0 1 0 \"";
      // A comment fills the first piece up to the text's character, which `cut` bytes end.
      const std::size_t filler = kPiece - c.mark.size() - 4 - line.size() - cut;
      const std::string bytes =
          c.mark + "h#" + std::string(filler, 'x') + "\r\n" + line + c.character + "\r\nhk 1\r\n";
      // Checks the filler sum, in which 4 stands for "h#" and its CR LF. For the CP932 character
      // cut after one byte, the filler is 1048576 - 4 - 12 - 1 = 1048559, so the text begins at
      // byte 1048575: its first byte ends one piece and its second begins the next.
      ASSERT_EQ(bytes.find(line) + line.size(), kPiece - cut);
      TJGdata fromMemory, fromFile;
      std::vector<std::string> passed;
      fromMemory.StreamTempData(bytes, Collect(passed));
      fromFile.OpenTempFile(folder.Write("in.txt", bytes));
      EXPECT_EQ(passed, StoredRecords(fromFile));
      EXPECT_EQ(DescribeReport(fromMemory.ReadReport()), DescribeReport(fromFile.ReadReport()));
      // ASSERT before the text is read by index. For the CR LF case the text is empty and must
      // still be stored as one.
      ASSERT_EQ(fromFile.EntTextN, 1);
      EXPECT_EQ(fromFile.EntText[0].st, c.text);
      // The hk line after the cut shows that reading in memory goes on correctly in the next piece
      // and does not lose or double a line there.
      EXPECT_EQ(fromMemory.Jikukaku, 1);
    }
  }
}

}  // namespace
