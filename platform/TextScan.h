// Finding special characters in UTF-16 text four code units at a time: the exchange files'
// lines are long runs of digits and letters between a few blanks and one line break, and a
// test per code unit is most of the time it takes to split them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::scan {

constexpr std::uint64_t kLowBits = 0x0001000100010001ULL;
constexpr std::uint64_t kHighBits = 0x8000800080008000ULL;

// Flags (bit 15 of a 16-bit lane) the lanes of `word` below `limit` (1 to 0x8000). A flag can
// be wrong only in a lane above a rightly flagged one (the borrow of a lane below `limit`
// reaches the next lane), so the lowest flag, and whether there is any, are always right.
constexpr std::uint64_t LanesBelow(std::uint64_t word, std::uint16_t limit) {
  return (word - kLowBits * limit) & ~word & kHighBits;
}

// The same for the lanes equal to `value`.
constexpr std::uint64_t LanesEqual(std::uint64_t word, std::uint16_t value) {
  return LanesBelow(word ^ (kLowBits * value), 1);
}

// Reads four code units from `p` as one word, the first in the lowest lane.
inline std::uint64_t LoadFour(const char16_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = (word >> 48) | (word >> 16 & 0xFFFF0000ULL) | (word << 16 & 0xFFFF00000000ULL) |
           (word << 48);
  }
  return word;
}

// The lane (0 to 3) of the lowest flag of a nonzero result of LanesBelow or LanesEqual.
inline std::size_t FirstLane(std::uint64_t flags) {
  return static_cast<std::size_t>(std::countr_zero(flags)) / 16;
}

}  // namespace platform::scan
