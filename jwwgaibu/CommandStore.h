// The storage of the queued output command lines (TJGdata::t_Mem).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/JwwList.h"
#include "platform/TextFile.h"

namespace jww {

// A list of command lines whose length the owner sets, like the entity lists: the owner
// raises it to count + 999 whenever the count reaches 1 mod 1000, and positions at the count
// and above are spare (empty) slots.
//
// Queuing a command allocates nothing of its own: the texts are copied one after the other
// into large shared chunks, and each slot keeps only where its text starts, how long it is
// and how it is held. An echo of a large drawing queues millions of commands; one heap string
// each would make the allocator and page faults most of its time. Almost every command is
// ASCII (numbers and command words), so such a command is held as one byte per character,
// which is also its bytes in every encoding the file is saved in; a command with any other
// character is held as UTF-16. A slot that is set again (a caller that lowered the count by
// hand) leaves its old text unused in its chunk until Clear.
class CommandStore {
 public:
  static constexpr int32_t kBlockSize = BlockList<int32_t>::kBlockSize;

  // A stored command as it is held: ASCII bytes, or UTF-16 text; saving takes it as it is.
  using Held = platform::SavedLine;

  CommandStore() = default;
  CommandStore(const CommandStore&) = delete;
  CommandStore& operator=(const CommandStore&) = delete;
  ~CommandStore() { Clear(); }

  int32_t Length() const { return slots_.Length(); }

  // Sets the number of slots; slots below the new length keep their texts, new ones are empty.
  void SetLength(int32_t length) { slots_.SetLength(length); }

  // Releases every slot and text; the length becomes 0.
  void Clear();

  // The text of slot i (below the length), as a new string owned by the caller.
  std::u16string operator[](int32_t i) const;

  // Slot i as it is held, valid until the slot is set again or the store is cleared; what
  // saving writes from.
  Held HeldAt(int32_t i) const;

  // Sets slot i (below the length) to `text` with every CR and LF left out.
  void Set(int32_t i, std::u16string_view text);

  // Sets slot i (below the length) to `bytes`, ASCII characters without CR or LF (the
  // commands the writers build from words and numbers), held as they are.
  void SetAscii(int32_t i, std::string_view bytes);

 private:
  struct Slot {
    const char* start = nullptr;
    uint32_t units = 0;  // characters (ASCII) or UTF-16 code units
    bool ascii = true;
  };
  struct Chunk {
    char* memory;
    std::size_t capacity;  // in bytes
  };

  // Room for `bytes` more bytes at next_ (aligned for UTF-16 when `wide`), in a fresh chunk
  // when the current one is full.
  void Reserve(std::size_t bytes, bool wide);

  BlockList<Slot> slots_;
  std::vector<Chunk> chunks_;
  char* next_ = nullptr;  // the first free byte of the last chunk
  std::size_t free_ = 0;  // free bytes from next_ on
};

}  // namespace jww
