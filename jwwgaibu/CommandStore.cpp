// The command store: texts packed into shared chunks, one slot per command.
#include "jwwgaibu/CommandStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "platform/Memory.h"

namespace jww {
namespace {

// Chunks double from 128 KiB up to 16 MiB, so a short run takes little memory and a large
// echo lives in few allocations; a longer command gets a chunk of its own size.
constexpr std::size_t kFirstChunkBytes = std::size_t{1} << 17;
constexpr std::size_t kLargestChunkBytes = std::size_t{1} << 24;

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

void CommandStore::Clear() {
  slots_.Clear();
  for (const Chunk& chunk : chunks_) platform::ReleaseLargeMemory(chunk.memory, chunk.capacity);
  chunks_.clear();
  chunks_.shrink_to_fit();
  next_ = nullptr;
  free_ = 0;
}

void CommandStore::Reserve(std::size_t bytes, bool wide) {
  if (wide && free_ > 0 && reinterpret_cast<std::uintptr_t>(next_) % alignof(char16_t) != 0) {
    ++next_;
    --free_;
  }
  if (bytes <= free_) return;
  const std::size_t grown = chunks_.empty()
                                ? kFirstChunkBytes
                                : std::min(2 * chunks_.back().capacity, kLargestChunkBytes);
  const std::size_t capacity = std::max(grown, bytes);
  chunks_.reserve(chunks_.size() + 1);  // so that the push_back below cannot throw
  auto* memory = static_cast<char*>(platform::AllocateLargeMemory(capacity));
  chunks_.push_back(Chunk{memory, capacity});
  next_ = memory;  // aligned for any type
  free_ = capacity;
}

void CommandStore::Set(int32_t i, std::u16string_view text) {
  assert(text.size() <= std::numeric_limits<uint32_t>::max());
  // A line break inside a command would end it early and make the rest a command of its own,
  // so breaks are left out, as the reader drops every control character within a line.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
  Entry slot;
  slot.ascii = ascii;
  if (ascii) {
    Reserve(text.size(), false);
    char* out = next_;
    for (const char16_t c : text) {
      *out = static_cast<char>(c);
      out += !IsLineBreak(c);
    }
    slot.start = next_;
    slot.units = static_cast<uint32_t>(out - next_);
    free_ -= slot.units;
    next_ = out;
  } else {
    Reserve(text.size() * sizeof(char16_t), true);
    auto* const start = reinterpret_cast<char16_t*>(next_);
    char16_t* out = start;
    for (const char16_t c : text) {
      *out = c;
      out += !IsLineBreak(c);
    }
    slot.start = next_;
    slot.units = static_cast<uint32_t>(out - start);
    free_ -= slot.units * sizeof(char16_t);
    next_ = reinterpret_cast<char*>(out);
  }
  slots_[i] = slot;
}

void CommandStore::SetAscii(int32_t i, std::string_view bytes) {
  assert(std::none_of(bytes.begin(), bytes.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 || IsLineBreak(static_cast<char16_t>(c));
  }));
  Reserve(bytes.size(), false);
  std::memcpy(next_, bytes.data(), bytes.size());
  slots_[i] = Entry{next_, static_cast<uint32_t>(bytes.size()), true};
  next_ += bytes.size();
  free_ -= bytes.size();
}

CommandStore::Held CommandStore::HeldAt(int32_t i) const {
  const Entry& slot = slots_[i];
  if (slot.ascii) return Held{true, {slot.start, slot.units}, {}};
  return Held{false, {}, {reinterpret_cast<const char16_t*>(slot.start), slot.units}};
}

std::u16string CommandStore::TextAt(int32_t i) const {
  if (i < 0 || i >= Length()) return {};
  const Held held = HeldAt(i);
  if (!held.ascii) return std::u16string(held.text);
  return std::u16string(held.bytes.begin(), held.bytes.end());
}

}  // namespace jww
