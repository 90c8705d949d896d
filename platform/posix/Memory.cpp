// Large allocations on POSIX: whole huge pages on request where the kernel has them.
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/Memory.h"

namespace platform {
namespace {

// The x86-64 huge page. Transparent huge pages are often given only on request
// ("madvise" mode), and only for whole aligned pages inside the mapping.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t MappedSize(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocateLargeMemory(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  const std::size_t size = MappedSize(bytes);
  // Map one page more than needed and trim both ends so the memory starts on a page boundary.
  void* mapped =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::size_t tail = kHugePage - (aligned - start);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(memory, size, MADV_HUGEPAGE);  // only a request: ordinary pages serve as well
#endif
  return memory;
}

void ReleaseLargeMemory(void* memory, std::size_t bytes) {
  if (bytes < kHugePage) return ::operator delete(memory);
  ::munmap(memory, MappedSize(bytes));
}

}  // namespace platform
