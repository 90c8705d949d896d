// A growable array whose length the owner sets, stored in blocks of 1000 elements.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Elements that a shorter length had given up come back zeroed.
    const int32_t kept = static_cast<int32_t>(blocks_.size()) * kBlockSize;
    for (int32_t i = length_; i < length && i < kept; ++i) Slot(i) = T{};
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
    return blocks_[static_cast<std::size_t>(i) / kBlockSize][static_cast<std::size_t>(i) % kBlockSize];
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

  T& Slot(int32_t i) {
    return blocks_[static_cast<std::size_t>(i) / kBlockSize][static_cast<std::size_t>(i) % kBlockSize];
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
    T* const first = static_cast<T*>(chunk.memory) + (block - chunk.firstBlock) * kBlockSize;
    std::uninitialized_value_construct_n(first, kBlockSize);
    blocks_.push_back(first);
  }

  // Destroys the blocks from `count` on and releases the chunks left without a block.
  void DropBlocksFrom(std::size_t count) {
    while (blocks_.size() > count) {
      std::destroy_n(blocks_.back(), kBlockSize);
      blocks_.pop_back();
    }
    while (!chunks_.empty() && chunks_.back().firstBlock >= count) {
      platform::ReleaseLargeMemory(chunks_.back().memory, chunks_.back().capacity * kBlockBytes);
      chunks_.pop_back();
    }
  }

  void Swap(BlockList& other) noexcept {
    blocks_.swap(other.blocks_);
    chunks_.swap(other.chunks_);
    std::swap(length_, other.length_);
  }

  std::vector<T*> blocks_;  // the first element of each block
  std::vector<Chunk> chunks_;
  int32_t length_ = 0;
};

}  // namespace jww
