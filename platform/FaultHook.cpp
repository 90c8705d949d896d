// The fault hook of the OS interface: unset in the programs, set by the tests that cut saves
// short.
#include "platform/OsInterface.h"

namespace platform::os {
namespace {
FaultHook faultHook = nullptr;
}  // namespace

void SetFaultHook(FaultHook hook) { faultHook = hook; }

bool StepFails(SaveStep step) {
  return faultHook != nullptr && faultHook(kSaveStepNames[static_cast<std::size_t>(step)]);
}

}  // namespace platform::os
