// A growable array whose length the owner sets, stored in blocks of 1000 elements.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Memory.h"

namespace jww {

// The entity lists, the order list and the command buffer grow in blocks of 1000 entries:
// their owner raises the length to count + 999 whenever a count reaches 1 mod 1000. Keeping
// each block where it was allocated means growing never copies stored elements, so storing
// n entities costs n, and memory stays near what the elements need even for millions of them.
// New elements are value-initialised (zero numbers, empty strings).
//
// Elements are constructed when first written, not when the length grows: the spare slots
// a count of 1 raises (999 text records of 168 bytes, say) are never built or touched, so a
// small drawing costs little however many kinds it has. Reading a slot never written gives
// a value-initialised element.
//
// The blocks are cut from chunks that double in size up to 64 MiB (a chunk holds as many
// blocks as all chunks before it): a large drawing then lives in a few large allocations,
// which the platform backs with huge pages where it can, so first touching the memory of
// millions of entities costs few page faults. A chunk's unused tail is never touched.
template <class T>
class BlockList {
 public:
  static constexpr int32_t kBlockSize = 1000;

  BlockList() = default;
  BlockList(const BlockList&) = delete;
  BlockList& operator=(const BlockList&) = delete;
  BlockList(BlockList&& other) noexcept { Swap(other); }
  BlockList& operator=(BlockList&& other) noexcept {
    if (this != &other) {
      Clear();
      Swap(other);
    }
    return *this;
  }
  ~BlockList() { DropBlocksFrom(0); }

  int32_t Length() const { return length_; }

  // Sets the length; elements below the new length keep their values, new ones are zeroed.
  void SetLength(int32_t length) {
    assert(length >= 0);
    const std::size_t needed = (static_cast<std::size_t>(length) + kBlockSize - 1) / kBlockSize;
    // Elements that a shorter length gives up are destroyed, so they come back zeroed.
    DestroyFrom(std::min(length, constructed_));
    while (blocks_.size() < needed) AddBlock();
    DropBlocksFrom(needed);
    length_ = length;
  }

  // Releases the storage; the length becomes 0.
  void Clear() {
    DropBlocksFrom(0);
    blocks_.shrink_to_fit();
    chunks_.shrink_to_fit();
    length_ = 0;
  }

  T& operator[](int32_t i) {
    assert(i >= 0 && i < length_);
    return Slot(i);
  }
  const T& operator[](int32_t i) const {
    assert(i >= 0 && i < length_);
    if (i >= constructed_) return kUnwritten;
    return blocks_[static_cast<std::size_t>(i) / kBlockSize]
                  [static_cast<std::size_t>(i) % kBlockSize];
  }

 private:
  static constexpr std::size_t kBlockBytes = sizeof(T) * kBlockSize;
  static constexpr std::size_t kMaxChunkBlocks =
      std::max<std::size_t>(1, (std::size_t{64} << 20) / kBlockBytes);
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  // Blocks firstBlock, firstBlock + 1, ... up to `capacity` of them, in one allocation.
  struct Chunk {
    void* memory;
    std::size_t capacity;
    std::size_t firstBlock;
  };

  static inline const T kUnwritten{};

  // Element i, constructed first (with every unconstructed one before it) when it is new.
  T& Slot(int32_t i) {
    if (i >= constructed_) ConstructUpTo(i);
    return blocks_[static_cast<std::size_t>(i) / kBlockSize]
                  [static_cast<std::size_t>(i) % kBlockSize];
  }

  void AddBlock() {
    const std::size_t block = blocks_.size();
    blocks_.reserve(block + 1);  // so that the push_back below cannot throw
    if (chunks_.empty() || block - chunks_.back().firstBlock == chunks_.back().capacity) {
      const std::size_t capacity = std::clamp<std::size_t>(block, 1, kMaxChunkBlocks);
      chunks_.reserve(chunks_.size() + 1);
      chunks_.push_back(
          Chunk{platform::AllocateLargeMemory(capacity * kBlockBytes), capacity, block});
    }
    const Chunk& chunk = chunks_.back();
    blocks_.push_back(static_cast<T*>(chunk.memory) + (block - chunk.firstBlock) * kBlockSize);
  }

  // Constructs the elements from constructed_ up to and including i (below the length).
  void ConstructUpTo(int32_t i) {
    while (constructed_ <= i) {
      const int32_t inBlock = constructed_ % kBlockSize;
      const int32_t count = std::min(i + 1 - constructed_, kBlockSize - inBlock);
      std::uninitialized_value_construct_n(
          blocks_[static_cast<std::size_t>(constructed_ / kBlockSize)] + inBlock, count);
      constructed_ += count;
    }
  }

  // Destroys the constructed elements from `first` on.
  void DestroyFrom(int32_t first) {
    while (constructed_ > first) {
      const int32_t last = constructed_ - 1;
      const int32_t inBlock = last % kBlockSize;
      const int32_t count = std::min(constructed_ - first, inBlock + 1);
      std::destroy_n(blocks_[static_cast<std::size_t>(last / kBlockSize)] + inBlock + 1 - count,
                     count);
      constructed_ -= count;
    }
  }

  // Destroys the blocks from `count` on and releases the chunks left without a block.
  void DropBlocksFrom(std::size_t count) {
    DestroyFrom(static_cast<int32_t>(std::min<std::size_t>(count * kBlockSize, constructed_)));
    blocks_.resize(std::min(blocks_.size(), count));
    while (!chunks_.empty() && chunks_.back().firstBlock >= count) {
      platform::ReleaseLargeMemory(chunks_.back().memory, chunks_.back().capacity * kBlockBytes);
      chunks_.pop_back();
    }
  }

  void Swap(BlockList& other) noexcept {
    blocks_.swap(other.blocks_);
    chunks_.swap(other.chunks_);
    std::swap(length_, other.length_);
    std::swap(constructed_, other.constructed_);
  }

  std::vector<T*> blocks_;  // the first element of each block
  std::vector<Chunk> chunks_;
  int32_t length_ = 0;
  int32_t constructed_ = 0;  // elements 0 .. constructed_ - 1 are constructed
};

// The owner-side rules of a list whose count its owner keeps in a public field (the entity
// lists, the order list, the command buffer). Callers may set such a count by hand, and
// DataFree releases the lists but keeps the counts, so a count may disagree with its list.

// Raises `count` for a new last entry and returns its position. The list grows to
// count + 999 whenever the count reaches 1 mod 1000, and also whenever the count has got
// past the list's length, so the new entry always lies inside the list; a negative count
// starts again from 0.
template <class List>
int32_t AddToCount(List& list, int32_t& count) {
  constexpr int32_t kBlock = List::kBlockSize;
  if (count < 0) count = 0;
  if (count > std::numeric_limits<int32_t>::max() - kBlock) throw std::bad_alloc();
  ++count;
  if (count % kBlock == 1 || count > list.Length()) list.SetLength(count + kBlock - 1);
  return count - 1;
}

// The entries 0 .. result - 1 that may be read: `count`, but never past the list's length.
template <class List>
int32_t ReadableCount(int32_t count, const List& list) {
  return std::clamp(count, 0, list.Length());
}

// The entries a count says a list holds, for range-for: `for (TJwwEntLine& line :
// jww::Entities<kJwwLine>(jg))` visits EntLine[0] to EntLine[EntLineN - 1] and nothing else
// (never the spare slots past the count, never past the list whatever the count says).
// `List` is a BlockList<T> or a const one; the view holds a reference to it and the count
// it had when the view was made.
template <class List>
class CountedView {
 public:
  CountedView(List& list, int32_t count) : list_(&list), size_(ReadableCount(count, list)) {}

  class iterator {
   public:
    using value_type = std::remove_reference_t<decltype(std::declval<List&>()[0])>;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(List* list, int32_t i) : list_(list), i_(i) {}
    value_type& operator*() const { return (*list_)[i_]; }
    value_type* operator->() const { return &(*list_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const iterator& other) const { return i_ == other.i_; }
    // The entry's position in its list (what the echo writers and EntNo call its index).
    int32_t Index() const { return i_; }

   private:
    List* list_ = nullptr;
    int32_t i_ = 0;
  };

  iterator begin() const { return iterator(list_, 0); }
  iterator end() const { return iterator(list_, size_); }
  int32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  decltype(auto) operator[](int32_t i) const { return (*list_)[i]; }

 private:
  List* list_;
  int32_t size_;
};

}  // namespace jww
