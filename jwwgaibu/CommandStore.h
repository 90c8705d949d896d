// The storage of the queued output command lines (TJGdata::t_Mem).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "jwwgaibu/JwwList.h"

namespace jww {

// A list of command lines whose length the owner sets, like the entity lists: the owner
// raises it to count + 999 whenever the count reaches 1 mod 1000, and positions at the count
// and above are spare (empty) slots. Reading a slot gives a view of its text, valid until the
// slot is set again or the store is cleared.
//
// Queuing a command allocates nothing of its own: the texts are copied one after the other
// into large shared text chunks, and each slot keeps only where its text starts and how long
// it is. An echo of a large drawing queues millions of commands; one heap string each would
// make the allocator and page faults most of its time. A slot that is set again (a caller
// that lowered the count by hand) leaves its old text unused in its chunk until Clear.
class CommandStore {
 public:
  static constexpr int32_t kBlockSize = BlockList<int32_t>::kBlockSize;

  CommandStore() = default;
  CommandStore(const CommandStore&) = delete;
  CommandStore& operator=(const CommandStore&) = delete;
  ~CommandStore() { Clear(); }

  int32_t Length() const { return slots_.Length(); }

  // Sets the number of slots; slots below the new length keep their texts, new ones are empty.
  void SetLength(int32_t length) { slots_.SetLength(length); }

  // Releases every slot and text; the length becomes 0.
  void Clear();

  std::u16string_view operator[](int32_t i) const {
    const Slot& slot = slots_[i];
    return {slot.text, slot.length};
  }

  // Sets slot i (below the length) to `text` with every CR and LF left out.
  void Set(int32_t i, std::u16string_view text);

 private:
  struct Slot {
    const char16_t* text = nullptr;
    uint32_t length = 0;
  };
  struct Chunk {
    char16_t* memory;
    std::size_t capacity;  // in code units
  };

  // Room for `units` more code units at next_, in a fresh chunk when the current one is full.
  void Reserve(std::size_t units);

  BlockList<Slot> slots_;
  std::vector<Chunk> chunks_;
  char16_t* next_ = nullptr;  // the first free unit of the last chunk
  std::size_t free_ = 0;      // free units from next_ on
};

}  // namespace jww
