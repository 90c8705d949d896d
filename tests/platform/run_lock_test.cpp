// The run lock: one run at a time per folder or file, and each user's locks its own.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "TestFiles.h"
#include "platform/FileSystem.h"

#ifndef _WIN32
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// A fresh folder per test, to lock and to name in the environment, removed afterwards.
class RunLocks : public ::testing::Test {
 protected:
  testsupport::TempFolder temp_;
  const fs::path folder_ = temp_.Root();
};

// The run lock belongs to the user: another process of the same user is refused it, whatever
// TMPDIR or XDG_RUNTIME_DIR each says, while another user holding a lock on the same folder
// (and file) takes nothing from this one. A user without a home folder (as nobody) whose
// usual name in the shared temporary folder another user made first still gets its lock.
TEST_F(RunLocks, CannotBeTakenByAnotherUser) {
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
#endif

}  // namespace
