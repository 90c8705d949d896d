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

  class Text;
  class Slot;

  // Slot i, to read or to set: `t_Mem[i] = u"lc3"` stores the command, `std::u16string s =
  // t_Mem[i]` or `t_Mem[i] == u"lc3"` reads it. A position at or past the length reads as an
  // empty command, and setting it stores nothing (raise the length first, as SendMem does).
  Slot operator[](int32_t i);
  Text operator[](int32_t i) const;

  // The text of slot i, as a new string owned by the caller; empty outside the length.
  std::u16string TextAt(int32_t i) const;

  // Slot i as it is held, valid until the slot is set again or the store is cleared; what
  // saving writes from.
  Held HeldAt(int32_t i) const;

  // Sets slot i (below the length) to `text` with every CR and LF left out.
  void Set(int32_t i, std::u16string_view text);

  // Sets slot i (below the length) to `bytes`, ASCII characters without CR or LF (the
  // commands the writers build from words and numbers), held as they are.
  void SetAscii(int32_t i, std::string_view bytes);

 private:
  struct Entry {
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

  BlockList<Entry> slots_;
  std::vector<Chunk> chunks_;
  char* next_ = nullptr;  // the first free byte of the last chunk
  std::size_t free_ = 0;  // free bytes from next_ on
};

// One stored command, read where it is held: nothing is copied until a string is asked for.
// Valid until the slot is set again or the store is cleared.
class CommandStore::Text {
 public:
  Text(const CommandStore& store, int32_t i) : i_(i), store_(&store) {}

  // The command as a string of its own.
  std::u16string str() const { return store_->TextAt(i_); }
  operator std::u16string() const { return str(); }
  // The command as a view, for calls that take one: made in this object, so it is valid as
  // long as this object (to the end of the statement for t_Mem[i]).
  operator std::u16string_view() const {
    text_ = str();
    return text_;
  }

  std::size_t size() const {
    const CommandStore::Held held = Stored();
    return held.ascii ? held.bytes.size() : held.text.size();
  }
  bool empty() const { return size() == 0; }
  // Code unit k (below size()).
  char16_t operator[](std::size_t k) const { return UnitOf(Stored(), k); }

  friend bool operator==(const Text& a, std::u16string_view b) {
    const CommandStore::Held held = a.Stored();
    if ((held.ascii ? held.bytes.size() : held.text.size()) != b.size()) return false;
    for (std::size_t k = 0; k < b.size(); ++k) {
      if (UnitOf(held, k) != b[k]) return false;
    }
    return true;
  }
  friend bool operator==(const Text& a, const char16_t* b) { return a == std::u16string_view(b); }
  friend bool operator==(const Text& a, const std::u16string& b) {
    return a == std::u16string_view(b);
  }
  friend bool operator==(const Text& a, const Text& b) { return a == b.str(); }

 protected:
  bool Inside() const { return i_ >= 0 && i_ < store_->Length(); }

  int32_t i_;

 private:
  // The slot as it is held; an empty command outside the length.
  CommandStore::Held Stored() const {
    return Inside() ? store_->HeldAt(i_) : CommandStore::Held{true, {}, {}};
  }
  static char16_t UnitOf(const CommandStore::Held& held, std::size_t k) {
    return held.ascii ? static_cast<char16_t>(static_cast<unsigned char>(held.bytes[k]))
                      : held.text[k];
  }

  const CommandStore* store_;
  mutable std::u16string text_;  // what the view conversion shows
};

// One slot to set or to read (CommandStore::operator[]).
class CommandStore::Slot : public CommandStore::Text {
 public:
  Slot(CommandStore& store, int32_t i) : Text(store, i), store_(&store) {}
  Slot(const Slot&) = default;

  // Stores `text` in this slot, every CR and LF left out (as Set does).
  Slot& operator=(std::u16string_view text) {
    if (Inside()) store_->Set(i_, text);
    return *this;
  }
  Slot& operator=(const std::u16string& text) { return *this = std::u16string_view(text); }
  Slot& operator=(const char16_t* text) { return *this = std::u16string_view(text); }
  // Copies another slot's command (not the reference): t_Mem[0] = t_Mem[1]. The text is
  // copied out before the slot is set, so a slot set to itself keeps its command.
  Slot& operator=(const Slot& other) {  // NOLINT(bugprone-unhandled-self-assignment)
    return *this = other.str();
  }
  Slot& operator=(const Text& other) { return *this = other.str(); }

 private:
  CommandStore* store_;
};

inline CommandStore::Slot CommandStore::operator[](int32_t i) { return Slot(*this, i); }
inline CommandStore::Text CommandStore::operator[](int32_t i) const { return Text(*this, i); }

}  // namespace jww
