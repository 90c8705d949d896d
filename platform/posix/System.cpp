// POSIX has no user locale for this program and no keyboard state to poll.
#include "platform/OsInterface.h"

namespace platform::os {

NumberSeparators UserLocaleSeparators() { return NumberSeparators{}; }

bool OsEscapeKeyDown() { return false; }

}  // namespace platform::os
