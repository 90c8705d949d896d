// What the platform layer's tests share: a fresh folder per test for the text files they read
// and save, and on POSIX children that save as an ordinary user.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/TextFile.h"

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace platformtest {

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

// A symbolic link `link` to `target` (a name in the link's folder), removed with this object
// (before the test's folder: under Wine a removal by a Windows call would remove the file it
// leads to). Under Wine it is a Unix link, made and removed by the system's `ln` and `rm` (Wine
// runs a Unix program given by its path, and makes no link for CreateSymbolicLinkW).
class PlantedLink {
 public:
  PlantedLink(const fs::path& target, const fs::path& link);
  ~PlantedLink();
  PlantedLink(const PlantedLink&) = delete;
  PlantedLink& operator=(const PlantedLink&) = delete;

  // False where no such link can be made (Windows itself).
  bool made() const { return made_; }

 private:
  fs::path link_;
  bool made_ = false;
};

#ifndef _WIN32
// Starts `save` in a child process that, like an ordinary user, is refused what its
// folder's permissions refuse (a test run as root drops to the unprivileged user "nobody",
// who then owns the folder's files). The child ignores SIGXFSZ, as the programs do.
pid_t StartAsOrdinaryUser(const fs::path& folder, const std::function<bool()>& save);

// Waits for a child of StartAsOrdinaryUser; returns the save's result.
bool SavedInChild(pid_t child);

// Runs `save` as an ordinary user (StartAsOrdinaryUser); returns the save's result.
bool SaveAsOrdinaryUser(const fs::path& folder, const std::function<bool()>& save);
#endif

}  // namespace platformtest
