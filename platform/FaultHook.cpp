// The fault hook of the OS interface: unset in the programs, set by the tests that cut saves
// short.
#include "platform/OsInterface.h"

namespace platform::os {
namespace {
FaultHook faultHook = nullptr;
}  // namespace

void SetFaultHook(FaultHook hook) { faultHook = hook; }

bool StepFails(std::string_view step) { return faultHook != nullptr && faultHook(step); }

}  // namespace platform::os
