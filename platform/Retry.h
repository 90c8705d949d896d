// The retry rules of the platform layer. Private to platform/.
#pragma once

#include <cstdint>

#include "platform/OsInterface.h"

namespace platform {

// Runs `attempt` (returning os::FileStatus) until it ends other than Busy, at most `attempts`
// times with `pauseMs` between them.
template <class Attempt>
os::FileStatus RepeatWhileBusy(Attempt&& attempt, int attempts, unsigned pauseMs) {
  os::FileStatus status = attempt();
  for (int n = 1; n < attempts && status == os::FileStatus::Busy; ++n) {
    os::Pause(pauseMs);
    status = attempt();
  }
  return status;
}

// Retries for about a second: a program that holds a file (a virus scanner, an indexer, a
// sync client) usually lets go within moments. A permanent refusal is never retried.
template <class Attempt>
os::FileStatus RetryWhileBusy(Attempt&& attempt) {
  return RepeatWhileBusy(attempt, 20, 50);
}

// Waits up to twenty seconds for a file lock that another run holds while it writes the file
// in place or puts its old bytes back: seconds at most for the largest files, so a lock held
// longer belongs to a run that hangs, and the wait ends with Busy.
template <class Attempt>
os::FileStatus WaitWhileBusy(Attempt&& attempt) {
  constexpr std::uint64_t kLongestMs = 20000;
  constexpr unsigned kPauseMs = 20;
  const std::uint64_t end = os::Milliseconds() + kLongestMs;
  os::FileStatus status = attempt();
  while (status == os::FileStatus::Busy && os::Milliseconds() < end) {
    os::Pause(kPauseMs);
    status = attempt();
  }
  return status;
}

}  // namespace platform
