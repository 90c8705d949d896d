// Writing over a file in place so that a run ended part-way (killed, say) never leaves it
// torn for the next reader: the old bytes are kept aside first, in a rollback copy, and the
// next run to read or save the file puts them back when their writer is gone. Private to
// platform/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/OsInterface.h"

namespace platform {

// Copies the `size` bytes of `staged` (from its start) over the existing regular file
// `target` itself (the same file, so a holder keeps its handle), never through a link. The
// whole file is locked for the copy, its old bytes are kept aside first, and the new size is
// reserved before the first old byte is touched: a full disk fails with the old file intact.
// The copy is checked by its length. When copying fails part-way the old bytes are put
// back; when even that fails the file is removed, or emptied (and its old bytes put back by
// the next run) when it cannot be. True exactly when `target` then holds the new bytes.
bool OverwriteInPlace(const std::u16string& target, os::FileHandle staged, std::int64_t size);

// When a run overwriting `path` in place ended before it was complete, puts the old bytes
// back: called before the file is read or saved. Does nothing while that run still goes on.
void RestoreInterruptedOverwrite(const std::u16string& path);

}  // namespace platform
