// The platform layer: text files, the ANSI code page, files, locale, the Escape key and the
// console.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "common/MyFunc.h"
#include "platform/CodePage.h"
#include "platform/CodePage932.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::TextEncoding;

// The reader's first piece and its largest: breaks and characters placed across the end of
// the first piece test the carry-over.
constexpr std::size_t kFirstPiece = std::size_t{1} << 14;
constexpr std::size_t kPiece = std::size_t{1} << 20;

// A fresh folder per test, removed afterwards.
class TextFiles : public ::testing::Test {
 protected:
  fs::path PathOf(const std::u16string& name) const { return temp_.Path(name); }
  std::u16string Name(const std::u16string& name) const { return PathOf(name).u16string(); }

  std::u16string Write(const std::u16string& name, const std::string& bytes) const {
    return temp_.Write(name, bytes);
  }

  static std::string Bytes(const std::u16string& path) { return testsupport::ReadBytes(path); }

  struct Loaded {
    bool ok = false;
    std::vector<std::u16string> lines;
    TextEncoding encoding = TextEncoding::Ansi;
  };
  static Loaded Load(const std::u16string& path) {
    Loaded loaded;
    loaded.ok = platform::LoadTextLines(path, loaded.lines, loaded.encoding);
    return loaded;
  }
  Loaded LoadBytes(const std::string& bytes) const { return Load(Write(u"in.txt", bytes)); }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  testsupport::TempFolder temp_;
  const fs::path folder_ = temp_.Root();
};

using Lines = std::vector<std::u16string>;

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

TEST_F(TextFiles, SaveReplacesThroughATemporaryFile) {
  const std::u16string path = Write(u"JWC_TEMP.TXT", "old contents that are longer\r\n");
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"hq"}, TextEncoding::Ansi));
  EXPECT_EQ(Bytes(path), "hq\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(TextFiles, SaveFailures) {
  // The folder does not exist.
  EXPECT_FALSE(
      platform::SaveTextLines(Name(u"no-such-folder/out.txt"), Lines{u"hq"}, TextEncoding::Utf8));
  // The target is a folder: the rename fails and the temporary file goes away.
  fs::create_directory(PathOf(u"target"));
  EXPECT_FALSE(platform::SaveTextLines(Name(u"target"), Lines{u"hq"}, TextEncoding::Utf8));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"target"});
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

// Contents whose producer gives up, or runs out of memory, after writing part of them leave
// the old file complete and no temporary file; the exception passes on to the caller.
TEST_F(TextFiles, AbandonedSaveKeepsTheOldFile) {
  const std::u16string path = Write(u"q731.dat", "old\r\n");
  EXPECT_FALSE(platform::SaveFile(path, [](platform::FileWriter& out) {
    return out.Write(std::string(3 * kPiece, 'x')) && false;
  }));
  EXPECT_THROW(platform::SaveFile(path,
                                  [](platform::FileWriter& out) -> bool {
                                    out.Write("new");
                                    throw std::bad_alloc();
                                  }),
               std::bad_alloc);
  EXPECT_EQ(Bytes(path), "old\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"q731.dat"});
}

// Only regular files are written: a folder (and, where the system has them, a device, a
// FIFO, a socket, or a link to one of these) is refused and left as it was, and nothing is
// added beside it.
TEST_F(TextFiles, SaveRefusesWhatIsNotARegularFile) {
  fs::create_directory(PathOf(u"folder"));
  std::vector<std::u16string> targets{Name(u"folder")};
#ifdef _WIN32
  targets.push_back(u"NUL");
#else
  ASSERT_EQ(::mkfifo(PathOf(u"fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", PathOf(u"device-link"));
  fs::create_directory_symlink("folder", PathOf(u"folder-link"));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = PathOf(u"socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  for (const char16_t* name : {u"fifo", u"device-link", u"folder-link", u"socket"})
    targets.push_back(Name(name));
  // A device of its own rather than the system's /dev/null, which a faulty save would replace.
  if (::mknod(PathOf(u"null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    targets.push_back(Name(u"null"));
#endif
  auto before = FolderEntries();
  std::sort(before.begin(), before.end());
  for (const std::u16string& target : targets) {
    EXPECT_FALSE(platform::SaveTextLines(target, Lines{u"hq"}, TextEncoding::Ansi))
        << fs::path(target).string();
  }
  auto after = FolderEntries();
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(fs::is_directory(PathOf(u"folder")));
#ifndef _WIN32
  ::close(listener);
  EXPECT_TRUE(fs::is_fifo(PathOf(u"fifo")));
  EXPECT_TRUE(fs::is_symlink(PathOf(u"device-link")));
  EXPECT_TRUE(fs::is_socket(PathOf(u"socket")));
  if (fs::exists(PathOf(u"null"))) {
    EXPECT_TRUE(fs::is_character_file(PathOf(u"null")));
  }
#endif
}

// A run killed while its temporary file had a name leaves that file behind: the next save
// in the folder removes it, and nothing else: not the file of a running process, not a
// name that merely looks alike (the files users name "~q..."), not a folder, a link or a
// file with another name.
TEST_F(TextFiles, SaveRemovesOnlyTheTemporaryFilesOfEndedRuns) {
  std::u16string self;
#ifdef _WIN32
  const unsigned long long process = static_cast<unsigned long long>(_getpid());
#else
  const unsigned long long process = static_cast<unsigned long long>(::getpid());
#endif
  for (unsigned long long id = process; id != 0; id /= 36) {
    const auto digit = static_cast<char16_t>(id % 36);
    self.insert(self.begin(), digit < 10 ? u'0' + digit : u'a' + digit - 10);
  }
  // zzzzz is process 60466175, which no system here gives out.
  const std::u16string random = u"0123456789abcdefghij";
  const std::u16string stale = u"~q820-zzzzz-" + random + u".tmp";
  const std::vector<std::u16string> staleFiles = {stale, u"~q820-zzzzu-vvvvvvvvvvvvvvvvvvvv.tmp"};
  for (const std::u16string& name : staleFiles) Write(name, "stale");
  std::vector<std::u16string> kept = {
      u"~q820-" + self + u"-" + random + u".tmp",  // this process's
      u"~q1a2b",
      u"~qnotes",
      u"~qdraft.2",
      u"~qbackup.v2",
      u"~qzzzzz",
      u"~qzzzzz.1",
      u"~q820-zzzzz-0123456789abcdefghi.tmp",    // 19 random digits
      u"~q820-zzzzz-0123456789abcdefghijk.tmp",  // 21
      u"~q820-zzzzz-0123456789abcdefghiw.tmp",   // not a base-32 digit
      u"~q820--" + random + u".tmp",
      u"~q820-zzzzz-" + random + u".txt",
      u"~q820-zzzzz-" + random};
  for (const std::u16string& name : kept) Write(name, "kept");
  // The temporary file's form, but a folder, a second name of a user's file, a link.
  const std::u16string folder = u"~q820-zzzzy-" + random + u".tmp";
  fs::create_directory(PathOf(folder));
  const std::u16string hard = u"~q820-zzzzx-" + random + u".tmp";
  Write(u"notes.txt", "kept");
  fs::create_hard_link(PathOf(u"notes.txt"), PathOf(hard));
  kept.insert(kept.end(), {folder, hard, u"notes.txt"});
#ifndef _WIN32
  kept.push_back(u"~q820-zzzzv-0123456789ABCDEFGHIJ.tmp");  // the same name on Windows
  Write(kept.back(), "kept");
  const std::u16string link = u"~q820-zzzzw-" + random + u".tmp";
  fs::create_symlink("notes.txt", PathOf(link));
  kept.push_back(link);
#endif
  ASSERT_TRUE(platform::SaveTextLines(Name(u"out.txt"), Lines{u"hq"}, TextEncoding::Ansi));
  std::vector<std::string> expected{"out.txt"};
  for (const std::u16string& name : kept) expected.push_back(fs::path(name).string());
  std::sort(expected.begin(), expected.end());
  auto entries = FolderEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(Bytes(Name(hard)), "kept");
}

// Any name a file may have is saved, new or over an existing file, through the one-step
// replace (a new file for the name) and with nothing left beside it: from one character
// to the longest a folder allows.
TEST_F(TextFiles, SaveUnderAnyNameLength) {
  std::vector<std::u16string> names = {u"a", u"o", u"a.t", u"abc", u"a.txt", u"abcdef"};
#ifndef _WIN32
  names.push_back(std::u16string(255, u'n'));
#endif
  for (const std::u16string& name : names) {
    const std::u16string path = Name(name);
    SCOPED_TRACE(fs::path(name).string());
    ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"new"}, TextEncoding::Ansi));
    EXPECT_EQ(Bytes(path), "new\r\n");
#ifndef _WIN32
    struct stat before;
    ASSERT_EQ(::stat(PathOf(name).c_str(), &before), 0);
#endif
    ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"again"}, TextEncoding::Ansi));
    EXPECT_EQ(Bytes(path), "again\r\n");
#ifndef _WIN32
    struct stat after;
    ASSERT_EQ(::stat(PathOf(name).c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place rather than replaced";
#endif
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{fs::path(name).string()});
    fs::remove(PathOf(name));
  }
}

#ifdef _WIN32
// A path longer than MAX_PATH is saved and read like a short one.
TEST_F(TextFiles, SaveAndReadBeyondTheShortPathLimit) {
  std::u16string path = fs::absolute(folder_).make_preferred().u16string();
  std::vector<std::wstring> folders;  // made through the long form, deepest last
  for (int level = 0; level < 6; ++level) {
    path += u"\\" + std::u16string(50, static_cast<char16_t>(u'a' + level));
    folders.push_back(L"\\\\?\\" + std::wstring(path.begin(), path.end()));
    ASSERT_TRUE(::CreateDirectoryW(folders.back().c_str(), nullptr));
  }
  path += u"\\o";
  ASSERT_GT(path.size(), 300u);
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"long"}, TextEncoding::Ansi));
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"longer"}, TextEncoding::Ansi));
  Lines lines;
  TextEncoding encoding;
  ASSERT_TRUE(platform::LoadTextLines(path, lines, encoding));
  EXPECT_EQ(lines, Lines{u"longer"});
  EXPECT_TRUE(platform::RemoveFile(path));
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
    EXPECT_TRUE(::RemoveDirectoryW(folder->c_str()));
}
#endif

#ifndef _WIN32
// Starts `save` in a child process that, like an ordinary user, is refused what its
// folder's permissions refuse (a test run as root drops to the unprivileged user "nobody",
// who then owns the folder's files). The child ignores SIGXFSZ, as the programs do.
pid_t StartAsOrdinaryUser(const fs::path& folder, const std::function<bool()>& save) {
  if (::geteuid() == 0) {
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::signal(SIGXFSZ, SIG_IGN);
    ::_exit(save() ? 0 : 1);
  }
  return child;
}

// Waits for a child of StartAsOrdinaryUser; returns the save's result.
bool SavedInChild(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `save` as an ordinary user (StartAsOrdinaryUser); returns the save's result.
bool SaveAsOrdinaryUser(const fs::path& folder, const std::function<bool()>& save) {
  return SavedInChild(StartAsOrdinaryUser(folder, save));
}

// Lets the folder be listed and entered but not changed.
void MakeReadOnly(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
}

// Saves `bytes` in pieces, as the tools save large files.
bool SaveBytes(const std::u16string& path, const std::string& bytes) {
  return platform::SaveFile(path, [&bytes](platform::FileWriter& out) {
    for (std::size_t at = 0; at < bytes.size(); at += 1 << 16)
      if (!out.Write(std::string_view(bytes).substr(at, 1 << 16))) return false;
    return true;
  });
}

// A folder that refuses new entries while its file stays writable: the new bytes are written
// over the file itself (the same file, so whoever holds it keeps it), no temporary file.
TEST_F(TextFiles, SaveOverTheFileWhenTheFolderRefusesNewEntries) {
  const std::u16string path = Write(u"q731.dat", "old contents that are longer\r\n");
  struct stat before;
  ASSERT_EQ(::stat(PathOf(u"q731.dat").c_str(), &before), 0);
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  fs::permissions(PathOf(u"q731.dat"), fs::perms::owner_read | fs::perms::owner_write);
  const bool saved = SaveAsOrdinaryUser(
      folder_, [&] { return platform::SaveTextLines(path, Lines{u"hq"}, TextEncoding::Ansi); });
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_TRUE(saved);
  EXPECT_EQ(Bytes(path), "hq\r\n");
  struct stat after;
  ASSERT_EQ(::stat(PathOf(u"q731.dat").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"q731.dat"});

  // A file that is not writable either stays as it was, and the save says so.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(PathOf(u"q731.dat"), fs::perms::owner_read);
  const bool refused = !SaveAsOrdinaryUser(
      folder_, [&] { return platform::SaveTextLines(path, Lines{u"lg1"}, TextEncoding::Ansi); });
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_TRUE(refused);
  EXPECT_EQ(Bytes(path), "hq\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"q731.dat"});
}

// A folder that takes new entries but refuses to let them replace another user's file (the
// sticky bit of a shared folder) while that file stays writable: the complete temporary
// file is copied over the file itself and then removed.
TEST_F(TextFiles, SaveOverTheFileWhenTheFolderRefusesTheReplace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user: run as root";
  const std::u16string path = Write(u"JWC_TEMP.TXT", "old contents that are longer\r\n");
  fs::permissions(folder_, fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(PathOf(u"JWC_TEMP.TXT"), fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::others_read | fs::perms::others_write);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(platform::SaveTextLines(path, Lines{u"hq"}, TextEncoding::Ansi) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Bytes(path), "hq\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// A file bind-mounted over the target cannot be replaced (the rename meets a mount point),
// only written over: the new bytes go through the mount into the mounted file.
TEST_F(TextFiles, SaveOverABindMountedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to mount a file: run as root";
  const std::u16string path = Write(u"JWC_TEMP.TXT", "the file under the mount\r\n");
  const std::u16string mounted = Write(u"mounted", "old contents that are longer\r\n");
  const pid_t child = ::fork();
  if (child == 0) {
    // In a mount namespace of the child's own, private, so the mount ends with the child.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(PathOf(u"mounted").c_str(), PathOf(u"JWC_TEMP.TXT").c_str(), nullptr, MS_BIND,
                nullptr) != 0)
      ::_exit(77);
    ::_exit(platform::SaveTextLines(path, Lines{u"hq"}, TextEncoding::Ansi) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Bytes(mounted), "hq\r\n");
  EXPECT_EQ(Bytes(path), "the file under the mount\r\n");
  std::vector<std::string> entries = FolderEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"JWC_TEMP.TXT", "mounted"}));
}

// The replacing file keeps the old one's permissions and owner.
TEST_F(TextFiles, SaveKeepsPermissionsAndOwner) {
  const std::u16string path = Write(u"q731.dat", "old\r\n");
  const fs::path file = PathOf(u"q731.dat");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
  ASSERT_EQ(::chown(file.c_str(), owner, static_cast<gid_t>(-1)), 0);
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"hq"}, TextEncoding::Utf8));
  struct stat after;
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(after.st_uid, owner);
  EXPECT_EQ(Bytes(path), "\xEF\xBB\xBFhq\r\n");
}

// A link named like the target is replaced by a new file that takes nothing from the file
// the link names: neither its set-id bits nor its owner, only the permissions any new file
// gets. A regular file's set-id bits stay only where the file keeps its owner and group.
TEST_F(TextFiles, SaveTakesNothingFromALinksTarget) {
  const fs::path outside = PathOf(u"outside");
  Write(u"outside", "setuid program\n");
  ASSERT_EQ(::chmod(outside.c_str(), 04755), 0);
  const uid_t other = ::geteuid() == 0 ? 65534 : ::geteuid();
  ASSERT_EQ(::chown(outside.c_str(), ::geteuid() == 0 ? 0 : other, static_cast<gid_t>(-1)), 0);
  fs::create_symlink("outside", PathOf(u"OUT"));
  const mode_t mask = ::umask(022);
  const bool saved = platform::SaveTextLines(Name(u"OUT"), Lines{u"hq"}, TextEncoding::Ansi);
  ::umask(mask);
  ASSERT_TRUE(saved);
  struct stat made;
  ASSERT_EQ(::lstat(PathOf(u"OUT").c_str(), &made), 0);
  EXPECT_TRUE(S_ISREG(made.st_mode));
  EXPECT_EQ(made.st_mode & 07777, 0644u);
  EXPECT_EQ(made.st_uid, ::geteuid());
  EXPECT_EQ(Bytes(Name(u"outside")), "setuid program\n");

  // A set-id file of another user that this one may replace but not give away: the bits go.
  if (::geteuid() != 0) return;
  Write(u"tool", "old\n");
  ASSERT_EQ(::chown(PathOf(u"tool").c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(PathOf(u"tool").c_str(), 06777), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  const std::u16string tool = Name(u"tool");
  EXPECT_TRUE(SaveAsOrdinaryUser(
      folder_, [&] { return platform::SaveTextLines(tool, Lines{u"hq"}, TextEncoding::Ansi); }));
  struct stat after;
  ASSERT_EQ(::stat(PathOf(u"tool").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0777u);
  EXPECT_EQ(after.st_uid, 65534u);
  // Root keeps them, with the owner.
  ASSERT_EQ(::chown(PathOf(u"tool").c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(PathOf(u"tool").c_str(), 04755), 0);
  ASSERT_TRUE(platform::SaveTextLines(tool, Lines{u"lg1"}, TextEncoding::Ansi));
  ASSERT_EQ(::stat(PathOf(u"tool").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 04755u);
}

// The POSIX access list in the form the system stores it (system.posix_acl_access): the
// entries of `owner::rw-`, `user:65534:rw-`, `group::r--`, `mask::rw-`, `other::---`.
std::string AccessListAttribute() {
  std::string value;
  const auto put = [&value](std::uint32_t word, int bytes) {
    for (int i = 0; i < bytes; ++i) value += static_cast<char>((word >> (8 * i)) & 0xFF);
  };
  put(2, 4);  // version
  const struct {
    std::uint16_t tag, permissions;
    std::uint32_t id;
  } entries[] = {{0x01, 6, 0xFFFFFFFF},
                 {0x02, 6, 65534},
                 {0x04, 4, 0xFFFFFFFF},
                 {0x10, 6, 0xFFFFFFFF},
                 {0x20, 0, 0xFFFFFFFF}};
  for (const auto& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return value;
}

std::string Attribute(const fs::path& file, const char* name) {
  std::string value(4096, '\0');
  const ssize_t n = ::getxattr(file.c_str(), name, value.data(), value.size());
  value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return value;
}

// The replacing file takes the old one's extended attributes, its access list among them,
// so a save never widens who may use the file; a file system without them is no failure.
TEST_F(TextFiles, SaveKeepsTheAccessListAndExtendedAttributes) {
  const std::u16string path = Write(u"q731.dat", "old\r\n");
  const fs::path file = PathOf(u"q731.dat");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const std::string list = AccessListAttribute();
  if (::setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0 ||
      ::setxattr(file.c_str(), "user.origin", "drafting", 8, 0) != 0)
    GTEST_SKIP() << "the temporary folder keeps no access lists or user attributes";
  struct stat before;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"hq"}, TextEncoding::Ansi));
  struct stat after;
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written over
  EXPECT_EQ(Attribute(file, "system.posix_acl_access"), list);
  EXPECT_EQ(Attribute(file, "user.origin"), "drafting");
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);  // group bits show the mask
  EXPECT_EQ(Bytes(path), "hq\r\n");
}

// The run lock belongs to the user: another process of the same user is refused it, whatever
// TMPDIR or XDG_RUNTIME_DIR each says, while another user holding a lock on the same folder
// (and file) takes nothing from this one. A user without a home folder (as nobody) whose
// usual name in the shared temporary folder another user made first still gets its lock.
TEST_F(TextFiles, RunLockCannotBeTakenByAnotherUser) {
  const std::u16string folder = folder_.u16string();
  const auto inChild = [](uid_t user, const std::function<char()>& work) {
    int ready[2], release[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(release[1]);
      if (user != ::geteuid() && (::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(2);
      const char result = work();
      (void)!::write(ready[1], &result, 1);
      char ignored;
      (void)!::read(release[0], &ignored, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char result = 0;
    EXPECT_EQ(::read(ready[0], &result, 1), 1);
    ::close(ready[0]);
    return std::array<int, 3>{result, release[1], static_cast<int>(child)};
  };
  const auto lockedInChild = [&](uid_t user) {
    return inChild(user, [&] {
      // The environment names other folders: the lock is where it always is.
      ::setenv("TMPDIR", folder_.c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
      static std::optional<platform::RunLock> folderLock, fileLock;
      folderLock.emplace(folder);
      fileLock.emplace(folder, u"JWC_TEMP.TXT");
      return folderLock->state() == platform::RunLock::State::Held &&
                     fileLock->state() == platform::RunLock::State::Held
                 ? 'h'
                 : 'n';
    });
  };
  const auto finish = [](const std::array<int, 3>& child) {
    ::close(child[1]);
    ::waitpid(child[2], nullptr, 0);
  };
  // The same user: busy while the other process holds it.
  auto same = lockedInChild(::geteuid());
  ASSERT_EQ(same[0], 'h');
  EXPECT_EQ(platform::RunLock(folder).state(), platform::RunLock::State::Busy);
  EXPECT_EQ(platform::RunLock(folder, u"JWC_TEMP.TXT").state(), platform::RunLock::State::Busy);
  EXPECT_EQ(platform::RunLock(folder, u"q731.dat").state(), platform::RunLock::State::Held);
  finish(same);
  EXPECT_EQ(platform::RunLock(folder).state(), platform::RunLock::State::Held);
  if (::geteuid() != 0) return;
  // Another user: its locks are its own.
  ::chmod(folder_.c_str(), 0755);
  auto other = lockedInChild(65534);
  EXPECT_EQ(other[0], 'h');
  EXPECT_EQ(platform::RunLock(folder).state(), platform::RunLock::State::Held);
  EXPECT_EQ(platform::RunLock(folder, u"JWC_TEMP.TXT").state(), platform::RunLock::State::Held);
  finish(other);
  // A user with no entry in the user database, whose first names in /tmp another user made.
  constexpr uid_t kHomeless = 4242;
  const std::string stem = "/tmp/q820-" + std::to_string(kHomeless);
  for (const std::string& squatted : {stem, stem + "-0"})
    ASSERT_EQ(::mkdir(squatted.c_str(), 0777), 0);
  auto homeless = lockedInChild(kHomeless);
  EXPECT_EQ(homeless[0], 'h');
  auto second = inChild(kHomeless, [&] {
    return platform::RunLock(folder).state() == platform::RunLock::State::Busy ? 'b' : 'n';
  });
  EXPECT_EQ(second[0], 'b');
  finish(second);
  finish(homeless);
  for (int n = 0; n < 16; ++n) fs::remove_all(stem + "-" + std::to_string(n));
  fs::remove_all(stem);
}

// Linux names are bytes: one that is not UTF-8 goes through the path type and back
// unchanged, and is saved, listed and read under exactly that name.
TEST_F(TextFiles, NamesThatAreNotUtf8AreKeptByteForByte) {
  for (const std::string& bytes :
       {std::string("plain.txt"), std::string("\xff\xfe"), std::string("caf\xe9"),
        std::string("\xed\xa0\x80"), std::string("\xc3"), std::string("\xe6\x97\xa5\x80x"),
        std::string("\xf4\x90\x80\x80"), std::string("\xc0\xaf")}) {
    EXPECT_EQ(platform::PathToBytes(platform::PathFromBytes(bytes)), bytes);
  }
  EXPECT_EQ(platform::PathFromBytes("\xe6\x97\xa5"), u"日");
  const std::string name = "caf\xe9 \xff.txt";
  const std::u16string path = folder_.u16string() + u"/" + platform::PathFromBytes(name);
  ASSERT_TRUE(platform::SaveTextLines(path, Lines{u"hq"}, TextEncoding::Ansi));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{name});
  Lines lines;
  TextEncoding encoding;
  ASSERT_TRUE(platform::LoadTextLines(path, lines, encoding));
  EXPECT_EQ(lines, Lines{u"hq"});
}

// Two processes writing over one file in place at once (the folder refuses new entries): the
// whole-file lock lets one copy finish before the other starts, so both succeed and the
// file holds one of the two contents whole. A writer that keeps the file longer (a large
// file, a slow disk: here a stand-in holding its lock for a second and a half) is waited for.
TEST_F(TextFiles, ConcurrentInPlaceSavesNeverTear) {
  const std::u16string path = Write(u"OUT.TXT", "old\r\n");
  const std::string first(3 << 20, 'a');
  const std::string second(3 << 20, 'b');
  MakeReadOnly(folder_);
  {
    // The stand-in is a process of its own: the savers must not inherit its lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
      const int held = ::open(PathOf(u"OUT.TXT").c_str(), O_RDWR);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      const char locked = ::fcntl(held, F_OFD_SETLK, &whole) == 0 ? 'l' : 'n';
      (void)!::write(ready[1], &locked, 1);
      ::usleep(1500000);
      ::_exit(0);
    }
    ::close(ready[1]);
    char locked = 0;
    EXPECT_EQ(::read(ready[0], &locked, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(locked, 'l');
    const pid_t one = StartAsOrdinaryUser(folder_, [&] { return SaveBytes(path, first); });
    const pid_t two = StartAsOrdinaryUser(folder_, [&] { return SaveBytes(path, second); });
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(SavedInChild(one));
    EXPECT_TRUE(SavedInChild(two));
  }
  for (int round = 0; round < 4; ++round) {
    const pid_t one = StartAsOrdinaryUser(folder_, [&] { return SaveBytes(path, first); });
    const pid_t two = StartAsOrdinaryUser(folder_, [&] { return SaveBytes(path, second); });
    EXPECT_TRUE(SavedInChild(one));
    EXPECT_TRUE(SavedInChild(two));
    const std::string now = Bytes(path);
    EXPECT_TRUE(now == first || now == second) << "round " << round << ": a torn file";
  }
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"OUT.TXT"});
}

// Contents that do not fit (here: beyond the file-size limit) on the in-place path fail
// before the first old byte is touched: the old file stays complete.
TEST_F(TextFiles, InPlaceSaveThatDoesNotFitKeepsTheOldFile) {
  const std::u16string path = Write(u"q731.dat", "old complete file\r\n");
  MakeReadOnly(folder_);
  const bool saved = SaveAsOrdinaryUser(folder_, [&] {
    rlimit limit{1 << 20, 1 << 20};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && SaveBytes(path, std::string(3 << 20, 'x'));
  });
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Bytes(path), "old complete file\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"q731.dat"});
}

// The in-place path never writes through a link, even to a writable file.
TEST_F(TextFiles, InPlaceSaveNeverFollowsALink) {
  const testsupport::TempFolder elsewhere;
  const fs::path outside = elsewhere.Path("outside.txt");
  elsewhere.Write("outside.txt", "outside\r\n");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(outside.c_str(), 65534, 65534), 0);
  }
  fs::create_symlink(outside, PathOf(u"link.txt"));
  MakeReadOnly(folder_);
  const bool saved = SaveAsOrdinaryUser(folder_, [&] {
    return platform::SaveTextLines(Name(u"link.txt"), Lines{u"hq"}, TextEncoding::Ansi);
  });
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Bytes(outside.u16string()), "outside\r\n");
  EXPECT_TRUE(fs::is_symlink(PathOf(u"link.txt")));
}

// The mode of the file open in this process under `folder` other than `except`, or -1.
int ModeOfOpenFileIn(const fs::path& folder, const fs::path& except) {
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (error || target.rfind(folder.string() + "/", 0) != 0 || target == except.string()) continue;
    struct stat info;
    if (::stat(entry.path().c_str(), &info) == 0) return static_cast<int>(info.st_mode & 07777);
  }
  return -1;
}

// The temporary file is private from its creation: it has the target's permissions (owner
// only for a new file) before its first byte. A new file ends with the permissions any new
// file gets.
TEST_F(TextFiles, TemporaryFileIsPrivateBeforeItsFirstByte) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const struct {
    const char* name;
    int target;  // -1: no target yet
    int whileWriting;
    int after;
  } cases[] = {
      {"owner only", 0600, 0600, 0600},
      {"group readable", 0640, 0640, 0640},
      {"new file", -1, 0600, static_cast<int>(0666 & ~mask)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = PathOf(u"t.txt");
    fs::remove(file);
    if (c.target >= 0) {
      Write(u"t.txt", "old");
      ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.target)), 0);
    }
    int seen = -2;
    ASSERT_TRUE(platform::SaveFile(file.u16string(), [&](platform::FileWriter& out) {
      seen = ModeOfOpenFileIn(folder_, file);
      return out.Write("new");
    }));
    EXPECT_EQ(seen, c.whileWriting);
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(static_cast<int>(info.st_mode & 07777), c.after);
  }
}

// A target whose path is as long as paths may be is saved like any other, new and over an
// old file in one step: its temporary file is named within the folder, so the temporary
// name's greater length does not count against the limit.
TEST_F(TextFiles, SaveFitsWhereverTheTargetFits) {
  const std::size_t tail = std::string("/JWC_TEMP.TXT").size();
  fs::path deep = folder_;
  while (PATH_MAX - 1 - deep.string().size() - 1 - tail > 255) deep /= std::string(200, 'd');
  deep /= std::string(PATH_MAX - 1 - deep.string().size() - 1 - tail, 'e');
  const fs::path target = deep / "JWC_TEMP.TXT";
  ASSERT_EQ(target.string().size(), static_cast<std::size_t>(PATH_MAX - 1));
  fs::create_directories(deep);
  ASSERT_TRUE(platform::SaveTextLines(target.u16string(), Lines{u"new"}, TextEncoding::Ansi));
  EXPECT_EQ(Bytes(target.u16string()), "new\r\n");
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  ASSERT_TRUE(platform::SaveTextLines(target.u16string(), Lines{u"hq"}, TextEncoding::Ansi));
  EXPECT_EQ(Bytes(target.u16string()), "hq\r\n");
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written over in place, not replaced";
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1);
}
#endif

TEST(CodePage, Cp932RoundTripAndBestFit) {
  const std::u16string japanese = u"寸法値ソ表ｱｶﾞ①㈱髙～－　";
  const std::string bytes = platform::Utf16ToAnsi(japanese);
  EXPECT_EQ(bytes.substr(0, 4), "\x90\xA1\x96\x40");
  EXPECT_EQ(bytes.substr(6, 4), "\x83\x5C\x95\x5C");  // trail bytes equal to the backslash
  EXPECT_EQ(platform::AnsiToUtf16(bytes), japanese);
  EXPECT_EQ(platform::AnsiToUtf16("\\~"), u"\\~");
  EXPECT_EQ(platform::Utf16ToAnsi(u"\\~"), "\\~");
  // Characters the code page lacks: Windows' near match, else "?"; a character beyond the
  // BMP is "??", a lone surrogate "?".
  EXPECT_EQ(platform::Utf16ToAnsi(u"a\u00A5b\u00E9\u00AB"), "a\\be\x81\xE1");
  EXPECT_EQ(platform::Utf16ToAnsi(u"a\U0001F600b"), "a??b");
  EXPECT_EQ(platform::Utf16ToAnsi(u"\xD800x\xDC00"), "?x?");
  EXPECT_EQ(platform::Utf16ToAnsi(u"\u0430\u4E02"), "\x84\x70?");  // Cyrillic a; a kanji not in 932
  // The bytes Windows reads as private-use characters are written back the same.
  EXPECT_EQ(platform::Utf16ToAnsi(u"\u0080\uF8F0\uF8F3"), "\x80\xA0\xFF");
}

// The conversion of every BMP code unit and of every one- and two-byte sequence equals
// Windows' own, as measured on Windows (CodePage932.h): under Wine this checks the table
// against the platform, natively the Linux conversion against the table.
TEST(CodePage, EveryCharacterAndSequenceAsWindowsConvertsThem) {
  if (platform::AnsiCodePageName() != "CP932") GTEST_SKIP() << "the ANSI code page is not 932";
  namespace cp932 = platform::cp932;
  // Every code unit but the surrogates, in one text (one encoder remembers each answer).
  std::u16string units;
  std::string expected;
  for (char32_t u = 1; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    units += static_cast<char16_t>(u);
    cp932::Encode(std::u16string(1, static_cast<char16_t>(u)), expected);
  }
  const std::string encoded = platform::Utf16ToAnsi(units);
  ASSERT_EQ(encoded.size(), expected.size());
  EXPECT_TRUE(encoded == expected);
  for (const char16_t* pair : {u"\U00010000", u"\U0001F600", u"\U00020B9F", u"\U0010FFFF"}) {
    std::string bytes;
    cp932::Encode(pair, bytes);
    EXPECT_EQ(platform::Utf16ToAnsi(pair), bytes);
  }

  // Every byte alone, and every lead byte with every following byte.
  std::string sequences;
  std::u16string decoded;
  for (unsigned b = 1; b < 256; ++b) {
    sequences += static_cast<char>(b);
    sequences += '\n';
    decoded += cp932::DecodeSingle(static_cast<unsigned char>(b));
    decoded += u'\n';
    if (!cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
    for (unsigned trail = 1; trail < 256; ++trail) {
      sequences += static_cast<char>(b);
      sequences += static_cast<char>(trail);
      sequences += '\n';
      if (trail >= 0x40) {
        decoded +=
            cp932::DecodePair(static_cast<unsigned char>(b), static_cast<unsigned char>(trail));
      } else {  // never a trail byte: the lead byte stands alone
        decoded += cp932::DecodeSingle(static_cast<unsigned char>(b));
        decoded += cp932::DecodeSingle(static_cast<unsigned char>(trail));
      }
      decoded += u'\n';
    }
  }
  const std::u16string converted = platform::AnsiToUtf16(sequences);
  ASSERT_EQ(converted.size(), decoded.size());
  EXPECT_TRUE(converted == decoded);
}

#ifndef _WIN32
TEST(CodePage, SettingOnPosix) {
  EXPECT_EQ(platform::AnsiCodePageName(), "CP932");
  platform::SetAnsiCodePage("CP1252");
  EXPECT_EQ(platform::AnsiToUtf16("caf\xE9"), u"café");
  EXPECT_EQ(platform::Utf16ToAnsi(u"café寸"), "caf\xE9?");
  platform::SetAnsiCodePage("no-such-code-page");
  EXPECT_EQ(platform::AnsiToUtf16("a\xE9"), u"a\uFFFD");
  EXPECT_EQ(platform::Utf16ToAnsi(u"a\u00E9"), "a?");
  platform::SetAnsiCodePage("CP932");
  EXPECT_EQ(platform::AnsiToUtf16("\x90\xA1"), u"寸");
}

TEST(Locale, PosixDefault) {
  platform::ResetLocaleSeparators();
  EXPECT_EQ(platform::LocaleSeparators().decimal, u'.');
  EXPECT_EQ(platform::LocaleSeparators().thousands, u',');
}
#endif

TEST(Locale, OverrideAndReset) {
  const platform::NumberSeparators user = platform::LocaleSeparators();
  platform::SetLocaleSeparators({u',', u' '});
  EXPECT_EQ(platform::LocaleSeparators().decimal, u',');
  EXPECT_EQ(platform::LocaleSeparators().thousands, u' ');
  EXPECT_EQ(FormatNumber(1, 12345.25), u"12 345,3");
  platform::ResetLocaleSeparators();
  EXPECT_EQ(platform::LocaleSeparators().decimal, user.decimal);
  EXPECT_EQ(platform::LocaleSeparators().thousands, user.thousands);
}

TEST_F(TextFiles, FileExistsAndDelete) {
  const std::u16string file = Write(u"寸法.dat", "x");
  EXPECT_TRUE(FileExistsZ(file));
  EXPECT_FALSE(FileExistsZ(folder_.u16string()));  // a folder is no file
  EXPECT_FALSE(FileExistsZ(Name(u"missing")));
  EXPECT_FALSE(FileExistsZ(u""));
  EXPECT_TRUE(DeleteFileZ(file));
  EXPECT_FALSE(FileExistsZ(file));
  EXPECT_FALSE(DeleteFileZ(file));
  EXPECT_FALSE(DeleteFileZ(u""));
  EXPECT_FALSE(DeleteFileZ(folder_.u16string()));
#ifndef _WIN32
  const std::u16string target = Write(u"target.txt", "x");
  fs::create_symlink(PathOf(u"target.txt"), PathOf(u"link"));
  fs::create_directory_symlink(folder_, PathOf(u"folder-link"));
  EXPECT_TRUE(FileExistsZ(Name(u"link")));  // links are followed
  EXPECT_FALSE(FileExistsZ(Name(u"folder-link")));
  fs::remove(PathOf(u"target.txt"));
  EXPECT_FALSE(FileExistsZ(Name(u"link")));
#endif
}

TEST(ProgramFolder, EndsWithSeparator) {
  const std::u16string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == u'/' || folder.back() == u'\\');
  EXPECT_TRUE(fs::is_directory(fs::path(folder)));
}

TEST(EscapeKey, StandIn) {
  bool down = true;
  platform::SetEscapeKeyStandIn([&down] { return down; });
  EXPECT_TRUE(EscPressed());
  down = false;
  EXPECT_FALSE(EscPressed());
  platform::SetEscapeKeyStandIn(nullptr);
  EXPECT_FALSE(EscPressed());  // nobody holds the key during the tests
}

#ifdef _WIN32
// A console showing code page 932 (or any other) gets the characters themselves: Japanese
// text and a character outside the code page come back from the screen buffer unchanged.
TEST(Console, WritesCharactersToAWindowsConsole) {
  const HANDLE savedError = GetStdHandle(STD_ERROR_HANDLE);
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  SetConsoleOutputCP(932);
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_ERROR_HANDLE, console);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  GetConsoleScreenBufferInfo(console, &before);

  const std::u16string text = u"寸法値の文字種類を指定して下さい ①\n";
  platform::WriteStandardStream(platform::StandardStream::Error, text);

  wchar_t shown[64] = {};
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, shown, static_cast<DWORD>(text.size() - 1),
                              {0, before.dwCursorPosition.Y}, &read);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  GetConsoleScreenBufferInfo(console, &after);
  SetStdHandle(STD_ERROR_HANDLE, savedError);
  CloseHandle(console);
  FreeConsole();
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(shown), read),
            text.substr(0, text.size() - 1));
  EXPECT_EQ(after.dwCursorPosition.Y, before.dwCursorPosition.Y + 1);  // LF ends the line
  EXPECT_EQ(after.dwCursorPosition.X, 0);
}
#endif

}  // namespace
