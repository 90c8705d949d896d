// The one retry rule of the platform layer. Private to platform/.
#pragma once

#include "platform/OsInterface.h"

namespace platform {

// Runs `attempt` (returning os::FileStatus) until it ends other than Busy, for about a
// second: a program that holds a file (a virus scanner, an indexer, a sync client) usually
// lets go within moments. A permanent refusal is never retried.
template <class Attempt>
os::FileStatus RetryWhileBusy(Attempt&& attempt) {
  constexpr int kAttempts = 20;
  constexpr unsigned kPauseMs = 50;
  os::FileStatus status = attempt();
  for (int n = 1; n < kAttempts && status == os::FileStatus::Busy; ++n) {
    os::Pause(kPauseMs);
    status = attempt();
  }
  return status;
}

}  // namespace platform
