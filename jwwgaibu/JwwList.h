// A growable array whose length the owner sets, stored in blocks of 1000 elements.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace jww {

// The entity lists, the order list and the command buffer grow in blocks of 1000 entries:
// their owner raises the length to count + 999 whenever a count reaches 1 mod 1000. Keeping
// each block where it was allocated means growing never copies stored elements, so storing
// n entities costs n, and memory stays near what the elements need even for millions of them.
// New elements are value-initialised (zero numbers, empty strings).
template <class T>
class BlockList {
 public:
  static constexpr int32_t kBlockSize = 1000;

  int32_t Length() const { return length_; }

  // Sets the length; elements below the new length keep their values, new ones are zeroed.
  void SetLength(int32_t length) {
    assert(length >= 0);
    const std::size_t needed = (static_cast<std::size_t>(length) + kBlockSize - 1) / kBlockSize;
    // Elements that a shorter length had given up come back zeroed.
    const int32_t kept = static_cast<int32_t>(blocks_.size()) * kBlockSize;
    for (int32_t i = length_; i < length && i < kept; ++i) Slot(i) = T{};
    while (blocks_.size() < needed) blocks_.push_back(std::make_unique<T[]>(kBlockSize));
    if (blocks_.size() > needed) blocks_.resize(needed);
    length_ = length;
  }

  // Releases the storage; the length becomes 0.
  void Clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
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
  T& Slot(int32_t i) {
    return blocks_[static_cast<std::size_t>(i) / kBlockSize][static_cast<std::size_t>(i) % kBlockSize];
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  int32_t length_ = 0;
};

}  // namespace jww
