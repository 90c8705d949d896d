// Text files: reading them in every encoding, line breaks, bytes that are not text, and
// saving them encoded.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PlatformTestFiles.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::TextEncoding;
using platformtest::kFirstPiece;
using platformtest::kPiece;
using platformtest::Lines;
using platformtest::TextFiles;

TEST_F(TextFiles, EncodingFromTheByteOrderMark) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    Lines lines;
  };
  // clang-format off
  const Case cases[] = {
      {"\xEF\xBB\xBFhk 1\r\n\xE5\xAF\xB8", TextEncoding::Utf8, {u"hk 1", u"寸"}},
      {std::string("\xFF\xFEh\0k\0\r\0\n\0\xF8\x5B", 12), TextEncoding::Utf16LE, {u"hk", u"寸"}},
      {std::string("\xFE\xFF\0h\0k\0\n\x5B\xF8", 10), TextEncoding::Utf16BE, {u"hk", u"寸"}},
      {"hk 1\r\n\x90\xA1", TextEncoding::Ansi, {u"hk 1", u"寸"}},
      {"\xEF\xBB", TextEncoding::Ansi, {u"\u30FB"}},  // half a mark is no mark
      {"", TextEncoding::Ansi, {}},
      {"\xEF\xBB\xBF", TextEncoding::Utf8, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Loaded loaded = LoadBytes(c.bytes);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.encoding, c.encoding) << c.bytes;
    EXPECT_EQ(loaded.lines, c.lines) << c.bytes;
  }
}

TEST_F(TextFiles, LineBreaks) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // clang-format off
  const Case cases[] = {
      {"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {"a\n", {u"a"}},  // a final break makes no extra line
      {"a\r\n", {u"a"}},
      {"a\r", {u"a"}},
      {"a\n\n", {u"a", u""}},
      {"\r\n", {u""}},
      {"a\r\r\nb", {u"a", u"", u"b"}},
      {"a\n\rb", {u"a", u"", u"b"}},  // LF CR is two breaks
      {"  \t x ", {u"  \t x "}},
      {std::string("a\0b\n", 4), {std::u16string(u"a\0b", 3)}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(LoadBytes(c.bytes).lines, c.lines) << c.bytes;
}

// Breaks at every position of the four-unit words the splitter scans, among tabs and other
// control characters, against a plain character-by-character split.
TEST_F(TextFiles, LineBreaksAtEveryPosition) {
  std::mt19937 random(17);
  const char alphabet[] = {'a', '1', ' ', '\t', '\r', '\n', '\x0B', '\x0E', '\0'};
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += alphabet[random() % sizeof alphabet];
  Lines expected(1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      expected.back() += static_cast<char16_t>(c);
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    expected.emplace_back();
  }
  if (expected.back().empty()) expected.pop_back();
  EXPECT_EQ(LoadBytes(bytes).lines, expected);
}

// Long lines in short: the line count, and per line its length and last few code units.
std::vector<std::string> Summary(const Lines& lines) {
  std::vector<std::string> summary;
  for (const std::u16string& line : lines) {
    std::string text = std::to_string(line.size()) + ":";
    for (std::size_t i = line.size() > 3 ? line.size() - 3 : 0; i < line.size(); ++i)
      text.append(" ").append(std::to_string(line[i]));
    summary.push_back(text);
  }
  return summary;
}

TEST_F(TextFiles, BreaksAndCharactersAcrossPieces) {
  const std::string filler(kFirstPiece - 1, 'x');
  const std::u16string wideFiller(filler.begin(), filler.end());
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const std::string utf8Filler(kFirstPiece - 4, 'x');
  const std::u16string wideUtf8Filler(utf8Filler.begin(), utf8Filler.end());
  std::string utf16("\xFF\xFE", 2);
  for (std::size_t i = 2; i < kFirstPiece - 2; i += 2) utf16 += std::string("x\0", 2);
  const std::u16string wideUtf16Filler((kFirstPiece - 4) / 2, u'x');
  // clang-format off
  const Case cases[] = {
      // CR as the last byte of the first piece, LF as the first of the next: one break.
      {filler + "\r\ny", {wideFiller, u"y"}},
      {filler + "\rz", {wideFiller, u"z"}},
      // UTF-8 characters split 1|2, 2|1 and 2|2 bytes.
      {"\xEF\xBB\xBF" + utf8Filler + "\xE5\xAF\xB8!", {wideUtf8Filler + u"寸!"}},
      {"\xEF\xBB\xBF" + utf8Filler.substr(1) + "\xE5\xAF\xB8", {wideUtf8Filler.substr(1) + u"寸"}},
      {"\xEF\xBB\xBF" + utf8Filler + "x\xF0\x9F\x98\x80", {wideUtf8Filler + u"x\U0001F600"}},
      // A CP932 lead byte ending the first piece.
      {filler + "\x96\x40\r\n", {wideFiller + u"法"}},
      // UTF-16: a CR LF and a surrogate pair across the boundary.
      {utf16 + std::string("\r\0\n\0y\0", 6), {wideUtf16Filler, u"y"}},
      {utf16 + std::string("\x3D\xD8\x00\xDE", 4), {wideUtf16Filler + u"\U0001F600"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Loaded loaded = LoadBytes(c.bytes);
    EXPECT_EQ(Summary(loaded.lines), Summary(c.lines));
    EXPECT_TRUE(loaded.lines == c.lines);
  }
}

TEST_F(TextFiles, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u16string line;
  };
  // clang-format off
  const Case cases[] = {
      {"\xEF\xBB\xBF" "a\xFF" "b", u"a\uFFFDb"},
      {"\xEF\xBB\xBF" "a\xE5\xAF", u"a\uFFFD"},              // cut short at the end
      {"\xEF\xBB\xBF" "\xE5\xAF" "b", u"\uFFFDb"},
      {"\xEF\xBB\xBF" "\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong
      {"\xEF\xBB\xBF" "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xEF\xBB\xBF" "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {std::string("\xFF\xFE" "a\0" "b", 5), u"a\uFFFD"},   // odd UTF-16 byte count
      {std::string("\xFE\xFF\0a" "b", 5), u"a\uFFFD"},
      {std::string("\xFF\xFE\x00\xD8" "a\0", 6), u"\xD800" u"a"},  // lone surrogates pass through
      // CP932 as Windows reads it: the bytes outside the code page's characters, a lead byte
      // before a byte that is never a trail byte, a lead byte at the end, an unassigned pair;
      // half-width kana, backslash and tilde are themselves.
      {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
      {"\x81\x20" "a", u"\u30FB a"},
      {"a\x82", u"a\u30FB"},
      {"\x85\x40", u"\u30FB"},
      {"\xB1\xDE\\~", u"ｱﾞ\\~"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(LoadBytes(c.bytes).lines, Lines{c.line}) << c.bytes;
}

TEST_F(TextFiles, GarbageAndLongLinesAreReadWhole) {
  std::mt19937 random(7);
  std::string garbage(3 * kPiece + 17, '\0');
  for (char& b : garbage) b = static_cast<char>(random());
  for (const std::string mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    std::size_t units = 0;
    TextEncoding encoding;
    EXPECT_TRUE(platform::ReadTextLines(
        Write(u"garbage.bin", mark + garbage),
        [&units](std::u16string_view line) { units += line.size(); }, encoding));
    EXPECT_GT(units, 0u);
  }
  // One line of 5 MB, longer than any piece.
  const std::string longLine(5 * kPiece, 'q');
  const Loaded loaded = LoadBytes(longLine + "\r\nend");
  ASSERT_EQ(loaded.lines.size(), 2u);
  EXPECT_EQ(loaded.lines[0].size(), longLine.size());
  EXPECT_EQ(loaded.lines[1], u"end");
}

TEST_F(TextFiles, ReadFailures) {
  Lines lines{u"kept"};
  TextEncoding encoding = TextEncoding::Utf16BE;
  EXPECT_FALSE(platform::LoadTextLines(Name(u"missing.txt"), lines, encoding));
  EXPECT_FALSE(platform::LoadTextLines(folder_.u16string(), lines, encoding));  // a folder
  EXPECT_EQ(lines, Lines{u"kept"});
  EXPECT_EQ(encoding, TextEncoding::Utf16BE);
}

// Reading never waits and reads only regular files: a FIFO without a writer, a device and a
// link to one are refused once open (by the handle, so a name swapped after a look at it
// changes nothing), and they are not missing either.
TEST_F(TextFiles, ReadRefusesWhatIsNotARegularFileWithoutWaiting) {
  std::vector<std::u16string> sources;
#ifdef _WIN32
  sources.push_back(u"NUL");
#else
  ASSERT_EQ(::mkfifo(PathOf(u"fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", PathOf(u"device-link"));
  sources = {Name(u"fifo"), Name(u"device-link"), u"/dev/null"};
#endif
  for (const std::u16string& source : sources) {
    Lines lines{u"kept"};
    TextEncoding encoding = TextEncoding::Utf16BE;
    EXPECT_FALSE(platform::LoadTextLines(source, lines, encoding)) << fs::path(source).string();
    EXPECT_EQ(lines, Lines{u"kept"});
    EXPECT_EQ(platform::KindOfPath(source), platform::PathKind::Other) << fs::path(source).string();
  }
  EXPECT_EQ(platform::KindOfPath(Name(u"missing")), platform::PathKind::Missing);
  EXPECT_EQ(platform::KindOfPath(folder_.u16string()), platform::PathKind::Folder);
}

TEST_F(TextFiles, SaveEncodings) {
  const Lines lines{u"hq", u"寸法 ｱ"};
  const std::u16string path = Name(u"out.txt");
  ASSERT_TRUE(platform::SaveTextLines(path, lines, TextEncoding::Utf8));
  EXPECT_EQ(Bytes(path), "\xEF\xBB\xBFhq\r\n\xE5\xAF\xB8\xE6\xB3\x95 \xEF\xBD\xB1\r\n");
  ASSERT_TRUE(platform::SaveTextLines(path, lines, TextEncoding::Ansi));
  EXPECT_EQ(Bytes(path), "hq\r\n\x90\xA1\x96\x40 \xB1\r\n");
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"a寸"}, TextEncoding::Utf16LE));
  EXPECT_EQ(Bytes(path), std::string("\xFF\xFE"
                                     "a\0\xF8\x5B\r\0\n\0",
                                     10));
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"a寸"}, TextEncoding::Utf16BE));
  EXPECT_EQ(Bytes(path), std::string("\xFE\xFF\0a\x5B\xF8\0\r\0\n", 10));
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{}, TextEncoding::Utf8));
  EXPECT_EQ(Bytes(path), "\xEF\xBB\xBF");
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u""}, TextEncoding::Ansi));
  EXPECT_EQ(Bytes(path), "\r\n");
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"\xD800x"}, TextEncoding::Utf8));
  EXPECT_EQ(Bytes(path), "\xEF\xBB\xBF\xEF\xBF\xBDx\r\n");  // a lone surrogate
}

TEST_F(TextFiles, SaveAndLoadRoundTrip) {
  const Lines lines{u"ch 10 20 1 0 \"寸法値ソ表①㈱髙～ｶﾞ", u"", u"lc10 255", u"x\\y~z"};
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Ansi}) {
    const std::u16string path = Name(u"寸法.txt");
    ASSERT_TRUE(platform::SaveTextLines(path, lines, encoding));
    const Loaded loaded = Load(path);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.encoding, encoding);
    EXPECT_EQ(loaded.lines, lines);
  }
}

// Lines of several megabytes are saved in pieces as they are encoded: the file holds exactly
// the bytes encoded in one go, in every encoding (pieces end inside lines of every kind).
TEST_F(TextFiles, SaveInPiecesEqualsTheWholeEncoding) {
  Lines lines;
  for (int i = 0; lines.size() < 150000; ++i)
    lines.push_back(i % 3 == 0
                        ? u"ch 10 20 1 0 \"寸法値 " + platform::Utf8ToUtf16(std::to_string(i))
                        : u"sl 1 2 3 " + std::u16string(i % 7, u'9'));
  const std::u16string path = Write(u"JWC_TEMP.TXT", "old\r\n");
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Ansi}) {
    std::string whole;
    platform::EncodeLines(
        lines.size(),
        [&lines](std::size_t i) {
          return platform::SavedLine{false, {}, lines[i]};
        },
        encoding,
        [&whole](std::string_view piece) {
          whole += piece;
          return true;
        });
    ASSERT_GT(whole.size(), 2 * kPiece);
    ASSERT_TRUE(platform::SaveTextLines(path, lines, encoding));
    EXPECT_TRUE(Bytes(path) == std::string_view(whole)) << static_cast<int>(encoding);
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

}  // namespace
