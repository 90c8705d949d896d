// The command store: texts packed into shared chunks, one slot per command.
#include "jwwgaibu/CommandStore.h"

#include <algorithm>
#include <limits>

#include "platform/Memory.h"

namespace jww {
namespace {

// Chunks double from 64 Ki units up to 8 Mi units (16 MiB), so a short run takes little memory
// and a large echo lives in few allocations; a longer command gets a chunk of its own size.
constexpr std::size_t kFirstChunkUnits = std::size_t{1} << 16;
constexpr std::size_t kLargestChunkUnits = std::size_t{1} << 23;

}  // namespace

void CommandStore::Clear() {
  slots_.Clear();
  for (const Chunk& chunk : chunks_) {
    platform::ReleaseLargeMemory(chunk.memory, chunk.capacity * sizeof(char16_t));
  }
  chunks_.clear();
  chunks_.shrink_to_fit();
  next_ = nullptr;
  free_ = 0;
}

void CommandStore::Reserve(std::size_t units) {
  if (units <= free_) return;
  const std::size_t grown = chunks_.empty()
                                ? kFirstChunkUnits
                                : std::min(2 * chunks_.back().capacity, kLargestChunkUnits);
  const std::size_t capacity = std::max(grown, units);
  chunks_.reserve(chunks_.size() + 1);  // so that the push_back below cannot throw
  auto* memory =
      static_cast<char16_t*>(platform::AllocateLargeMemory(capacity * sizeof(char16_t)));
  chunks_.push_back(Chunk{memory, capacity});
  next_ = memory;
  free_ = capacity;
}

void CommandStore::Set(int32_t i, std::u16string_view text) {
  assert(text.size() <= std::numeric_limits<uint32_t>::max());
  Reserve(text.size());
  // A line break inside a command would end it early and make the rest a command of its own.
  char16_t* const start = next_;
  char16_t* out = start;
  for (const char16_t c : text) {
    *out = c;
    out += c != u'\r' && c != u'\n';
  }
  const auto length = static_cast<std::size_t>(out - start);
  next_ = out;
  free_ -= length;
  slots_[i] = Slot{start, static_cast<uint32_t>(length)};
}

}  // namespace jww
