// Helpers over the exchange library's data shared by the test programs of the library and
// the layers above it: the commands a TJGdata has queued. Files and folders: TestFiles.h.
#pragma once

#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace testsupport {

// The commands queued in `jg`, in order.
std::vector<std::u16string> Queued(const TJGdata& jg);

}  // namespace testsupport
