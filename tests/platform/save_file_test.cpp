// Saving a file through a temporary file beside it: what is written and what is refused, the
// names it takes, the leftovers of ended runs, and the permissions, owner and attributes it
// keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformTestFiles.h"
#include "common/MyFunc.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/OsInterface.h"
#include "platform/TextFile.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::TextEncoding;
using platformtest::kPiece;
using platformtest::Lines;
using platformtest::TextFiles;
#ifndef _WIN32
using platformtest::SaveAsOrdinaryUser;
#endif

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
#endif
  // A link to a file with one name (under Wine, which follows it whatever is asked, removing
  // the link would remove that file).
  const std::u16string link = u"~q820-zzzzw-" + random + u".tmp";
  Write(u"draft.txt", "kept");
  kept.push_back(u"draft.txt");
  const platformtest::PlantedLink planted("draft.txt", PathOf(link));
  if (planted.made()) kept.push_back(link);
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

// The folder swap the fault hook makes just before the replace: the save's folder is moved
// aside and a link to another folder takes its name.
struct FolderSwap {
  fs::path folder, movedTo, other;
};
FolderSwap folderSwap;

bool SwapFolderBeforeReplace(std::string_view step) {
  if (step == "replace") {
    fs::rename(folderSwap.folder, folderSwap.movedTo);
    fs::create_directory_symlink(folderSwap.other, folderSwap.folder);
  }
  return false;
}

// Every step of a save acts in the folder it began in: when the folder's path is made a link
// to another folder between the temporary file's creation and the replace, the new file
// still lands in the first folder, and nothing in the other folder is replaced or added.
TEST_F(TextFiles, SaveStaysInTheFolderItBeganIn) {
  const struct {
    const char* name;
    bool oldFile;
  } cases[] = {{"over an old file", true}, {"a new file", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folderSwap = {PathOf(u"work"), PathOf(u"moved"), PathOf(u"other")};
    for (const fs::path& folder : {folderSwap.folder, folderSwap.movedTo, folderSwap.other})
      fs::remove_all(folder);
    fs::create_directory(folderSwap.folder);
    fs::create_directory(folderSwap.other);
    if (c.oldFile) Write(u"work/JWC_TEMP.TXT", "old\r\n");
    Write(u"other/JWC_TEMP.TXT", "the other folder's\r\n");
    const std::u16string target = (folderSwap.folder / "JWC_TEMP.TXT").u16string();
    platform::os::SetFaultHook(SwapFolderBeforeReplace);
    const bool saved = platform::SaveTextLines(target, Lines{u"hq"}, TextEncoding::Ansi);
    platform::os::SetFaultHook(nullptr);
    ASSERT_TRUE(fs::is_symlink(folderSwap.folder)) << "the hook ran";
    EXPECT_TRUE(saved);
    EXPECT_EQ(Bytes((folderSwap.movedTo / "JWC_TEMP.TXT").u16string()), "hq\r\n");
    EXPECT_EQ(Bytes((folderSwap.other / "JWC_TEMP.TXT").u16string()), "the other folder's\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folderSwap.movedTo), fs::directory_iterator()),
              1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folderSwap.other), fs::directory_iterator()), 1);
  }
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

}  // namespace
