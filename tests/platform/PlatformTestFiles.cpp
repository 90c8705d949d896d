// The children of the platform layer's tests that save as an ordinary user (POSIX).
#include "PlatformTestFiles.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platformtest {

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

}  // namespace platformtest
#endif
