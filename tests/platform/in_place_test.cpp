// Writing over a file in place, where it cannot be replaced: the folder refuses new entries or
// the replace, or a mount holds the name. The old bytes stay until the new ones are complete,
// concurrent writers never tear the file, and no link is written through.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformTestFiles.h"
#include "platform/FileSystem.h"
#include "platform/OsInterface.h"
#include "platform/TextFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::TextEncoding;
using platformtest::Lines;
using platformtest::TextFiles;

// A link named like the target, planted in the folder, is never written through, on every
// system: under Wine, which follows a Unix link whatever a program asks, the file opened is
// checked to be the one the folder lists. A plain file in the same folder is saved in place.
TEST_F(TextFiles, InPlaceSaveRefusesAPlantedLink) {
  Write(u"other.txt", "the other file\r\n");
  const platformtest::PlantedLink link("other.txt", PathOf(u"JWC_TEMP.TXT"));
  if (!link.made()) GTEST_SKIP() << "no symbolic links here";
  const std::u16string plain = Write(u"plain.txt", "old\r\n");
  // The replace fails: every save goes in place.
  platform::os::SetFaultHook([](std::string_view step) { return step == "replace"; });
  const bool savedPlain = platform::SaveTextLines(plain, Lines{u"hq"}, TextEncoding::Ansi);
  const bool savedLink =
      platform::SaveTextLines(Name(u"JWC_TEMP.TXT"), Lines{u"hq"}, TextEncoding::Ansi);
  platform::os::SetFaultHook(nullptr);
  EXPECT_TRUE(savedPlain);
  EXPECT_EQ(Bytes(plain), "hq\r\n");
  EXPECT_FALSE(savedLink);
  EXPECT_EQ(Bytes(Name(u"other.txt")), "the other file\r\n");
}

#ifndef _WIN32
using platformtest::SaveAsOrdinaryUser;
using platformtest::SavedInChild;
using platformtest::StartAsOrdinaryUser;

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
#endif

}  // namespace
