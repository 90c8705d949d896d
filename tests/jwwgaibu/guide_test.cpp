// The tool authors' guide (jwwgaibu/README.md) against the library: its table of command words
// names exactly the words the reader's rules and the entity table know, and the reader takes
// every example line in it without forgiving anything; the sample exchange files it describes
// are written as the host writes them and read with nothing forgiven.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

namespace fs = std::filesystem;

std::string SourceFile(const char* relative) {
  return testsupport::ReadBytes(fs::path(Q820_FIXTURES_DIR) / ".." / ".." / relative);
}

// One row of the guide's table: the word (empty for the line of four numbers), the "stored in"
// cell and the example (empty for "—").
struct GuideRow {
  std::string word, stored, example;
};

std::vector<GuideRow> GuideRows() {
  const std::string guide = SourceFile("jwwgaibu/README.md");
  const std::size_t begin = guide.find("<!-- command-words:begin -->");
  const std::size_t end = guide.find("<!-- command-words:end -->");
  EXPECT_NE(begin, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  std::vector<GuideRow> rows;
  std::istringstream lines(guide.substr(begin, end - begin));
  const std::regex code("^`(.*)`$");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| ", 0) != 0 || line.rfind("| word", 0) == 0) continue;
    std::vector<std::string> cells;
    for (std::size_t at = 1; at < line.size();) {
      const std::size_t bar = line.find(" |", at);
      if (bar == std::string::npos) break;
      cells.push_back(line.substr(at + 1, bar - at - 1));
      at = bar + 2;
    }
    if (cells.size() != 5) {
      ADD_FAILURE() << "a row without five cells: " << line;
      continue;
    }
    std::smatch match;
    GuideRow row;
    if (std::regex_match(cells[0], match, code)) row.word = match[1];
    row.stored = cells[3];
    if (std::regex_match(cells[4], match, code)) row.example = match[1];
    rows.push_back(row);
  }
  return rows;
}

std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(GuideTest, CommandWordTableNamesEveryWordTheLibraryKnows) {
  std::set<std::string> known = {"file=", "hq", "h#"};  // read outside the rules, or written only
  // The reader's word rules, as written in its table.
  const std::string reader = SourceFile("jwwgaibu/Reader.cpp");
  const std::regex rule("Row\\(u\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(reader.begin(), reader.end(), rule);
       it != std::sregex_iterator(); ++it) {
    known.insert((*it)[1]);
  }
  EXPECT_GT(known.size(), 30u);
  // The entity words.
  jww::ForEachKind([&](auto kind) {
    if (!decltype(kind)::kWord.empty()) known.insert(Ascii(decltype(kind)::kWord));
  });
  for (const std::u16string_view word : jww::kTextWords) known.insert(Ascii(word));

  std::set<std::string> listed;
  for (const GuideRow& row : GuideRows()) {
    if (!row.word.empty()) listed.insert(row.word);
  }
  EXPECT_EQ(listed, known);
}

TEST(GuideTest, EveryExampleIsReadAsTheGuideSays) {
  int examples = 0;
  for (const GuideRow& row : GuideRows()) {
    if (row.example.empty()) continue;
    SCOPED_TRACE(row.example);
    ++examples;
    TJGdata jg;
    jg.OpenTempData("\xEF\xBB\xBF" + row.example);  // the guide is UTF-8
    EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::Read);
    EXPECT_EQ(jg.ReadReport().forgivenCount, 0);
    if (row.stored.rfind("`Ent", 0) == 0) {
      EXPECT_EQ(jg.EntN, 1);  // an entity line stores one
    }
    if (!row.word.empty() && row.word != "file=") {
      std::string unquoted = row.example;  // the quote in cn"$ is dropped when read
      std::erase(unquoted, '"');
      EXPECT_EQ(unquoted.rfind(row.word, 0), 0u) << "the example starts with another word";
    }
  }
  EXPECT_GT(examples, 50);
}

// The guide's table of sample exchange files: one row per file of jwwgaibu/samples, with the
// number of indicated points and of entities of each kind.
struct SampleRow {
  std::string file;
  int points = 0;
  std::map<std::string, int> entities;  // kind name -> count
};

std::vector<SampleRow> SampleRows() {
  const std::string guide = SourceFile("jwwgaibu/README.md");
  const std::size_t begin = guide.find("<!-- samples:begin -->");
  const std::size_t end = guide.find("<!-- samples:end -->");
  EXPECT_NE(begin, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  std::vector<SampleRow> rows;
  std::istringstream lines(guide.substr(begin, end - begin));
  const std::regex row("^\\| `([^`]+)` \\|.*\\| ([0-9]+) \\| ([^|]+) \\|$");
  const std::regex count("([0-9]+) ([a-z -]+)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, row)) continue;
    SampleRow sample{match[1], std::stoi(match[2]), {}};
    const std::string counts = match[3];
    for (auto it = std::sregex_iterator(counts.begin(), counts.end(), count);
         it != std::sregex_iterator(); ++it) {
      sample.entities[(*it)[2]] = std::stoi((*it)[1]);
    }
    rows.push_back(sample);
  }
  return rows;
}

TEST(GuideTest, EverySampleIsAsTheHostWritesItAndReadsWithNothingForgiven) {
  const fs::path folder = fs::path(Q820_FIXTURES_DIR) / ".." / ".." / "jwwgaibu" / "samples";
  std::set<std::string> inFolder, described;
  for (const auto& entry : fs::directory_iterator(folder)) {
    inFolder.insert(entry.path().filename().string());
  }
  for (const SampleRow& sample : SampleRows()) {
    SCOPED_TRACE(sample.file);
    described.insert(sample.file);
    const std::string bytes = testsupport::ReadBytes(folder / sample.file);
    // Code page 932, every line ended by CR LF, no byte-order mark.
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at) {
      EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << "a line break without CR at byte " << at;
    }
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; }))
        << "no Japanese text";

    TJGdata jg;
    jg.OpenTempFile((folder / sample.file).u16string());
    EXPECT_EQ(jg.ReadReport().result, jww::ReadResult::Read);
    EXPECT_EQ(jg.ReadReport().forgivenCount, 0);
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_EQ(jg.IPointN, sample.points);
    int total = 0;
    jww::ForEachKind([&](auto kind) {
      using Kind = decltype(kind);
      const auto listed = sample.entities.find(std::string(Kind::kName));
      const int expected = listed == sample.entities.end() ? 0 : listed->second;
      EXPECT_EQ(jg.*Kind::kCount, expected) << Kind::kName;
      total += expected;
    });
    EXPECT_EQ(jg.EntN, total);
    for (const auto& [name, count] : sample.entities) {
      bool known = false;
      jww::ForEachKind([&](auto kind) { known = known || decltype(kind)::kName == name; });
      EXPECT_TRUE(known) << "the guide names a kind the library does not know: " << name;
    }
  }
  EXPECT_EQ(described, inFolder);
}

// Every writer, setter and library name the guide mentions is one the installed headers and
// the package's CMake files declare: a renamed or removed one would leave the guide wrong.
TEST(GuideTest, EveryNameTheGuideMentionsIsDeclared) {
  const std::string declared =
      SourceFile("jwwgaibu/JwwGaibu.h") + SourceFile("jwwgaibu/EntityKinds.h") +
      SourceFile("jwwgaibu/JwwList.h") + SourceFile("jwwgaibu/ExchangeFileBuilder.h") +
      SourceFile("jwwgaibu/ArcAxes.h") + SourceFile("common/MyFunc.h") +
      SourceFile("cmake/jwwgaibuTesting.cmake");
  const std::string guide = SourceFile("jwwgaibu/README.md");
  const std::regex name("\\b((?:S|A)_[A-Za-z0-9]+|jww::[A-Za-z]+|jwwgaibu_[a-z_]+)");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), name);
       it != std::sregex_iterator(); ++it) {
    std::string found = (*it)[1];
    if (found.rfind("jww::", 0) == 0) found = found.substr(5);
    names.insert(found);
  }
  EXPECT_GT(names.size(), 40u);
  for (const std::string& n : names) {
    if (n == "jwwgaibu_common" || n == "jwwgaibu_platform") continue;  // library file names
    // A name the guide shortens ("S_Solid..." for the solids) starts a declared one.
    const bool shortened = guide.find(n + "...") != std::string::npos;
    EXPECT_TRUE(std::regex_search(declared, std::regex("\\b" + n + (shortened ? "" : "\\b"))))
        << "the guide names " << n << ", which nothing declares";
  }
}

}  // namespace
