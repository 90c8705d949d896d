// Large allocations on Windows: the ordinary heap (large pages there need a privilege that
// users do not have).
#include <new>

#include "platform/Memory.h"

namespace platform {

void* AllocateLargeMemory(std::size_t bytes) { return ::operator new(bytes); }

void ReleaseLargeMemory(void* memory, std::size_t) { ::operator delete(memory); }

}  // namespace platform
