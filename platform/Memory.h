// Memory for large arrays that are filled once and kept, such as a drawing's entity lists.
#pragma once

#include <cstddef>

namespace platform {

// Returns `bytes` (> 0) of uninitialised memory, aligned for any type; throws std::bad_alloc
// when there is none. The caller owns it and gives it back with ReleaseLargeMemory and the
// same size. On Linux a request of 2 MiB or more is mapped in whole 2 MiB pages where the
// kernel allows it: first touching fresh memory costs a page fault per page, and with 4 KiB
// pages those faults are most of the time it takes to fill a large drawing.
void* AllocateLargeMemory(std::size_t bytes);
void ReleaseLargeMemory(void* memory, std::size_t bytes);

}  // namespace platform
