// Writing over a file in place so that a run ended part-way (killed, say) never leaves it
// torn for the next reader: the old bytes are kept aside first, in a rollback copy, and the
// next run to read or save the file puts them back when their writer is gone. Private to
// platform/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/OsInterface.h"

namespace platform {

// Copies the `size` bytes of `staged` (from its start) over the existing regular file
// `target` itself (the same file, so a holder keeps its handle), never through a link. The
// whole file is locked exclusive for the copy (another run writing or reading it is waited
// for, a bounded time), its old bytes are kept aside first with the digests of the new ones,
// and the new size is reserved before the first old byte is touched: a full disk fails with
// the old file intact. The copy is checked by its length. When copying fails part-way the
// old bytes are put back; when even that fails the file is removed, or left for the next run
// to put its old bytes back when it cannot be. True exactly when `target` then holds the new
// bytes.
bool OverwriteInPlace(const std::u16string& target, os::FileHandle staged, std::int64_t size);

// When a run overwriting `path` in place ended before it was complete, puts the old bytes
// back, provided the file holds nothing but that run's old and new bytes (else the file is
// kept and the old bytes dropped). Waits, a bounded time, for a run still writing the file.
// False when old bytes that belong back could not be put back.
bool RestoreInterruptedOverwrite(const std::u16string& path);

// Removes this user's rollback copies whose file is gone: its path names no file, or another
// one (replaced since). Called by each run as it starts.
void RemoveCopiesOfMissingFiles();

// Opens the regular file `path` for reading, locked shared against the in-place writers of
// the project's programs: after a save cut short the old bytes are put back first, and a save
// going on is waited for, a bounded time. Null when the file cannot be opened, stays locked
// or cannot be put right: never torn bytes.
std::unique_ptr<os::InputFile> OpenToRead(const std::u16string& path);

}  // namespace platform
