// libFuzzer target for the portable extended and quadruple arithmetic: the input's bytes make
// two extended operands (10 bytes each), two quadruple ones (16 each), a double and an integer
// (8 each); every operation runs on the hardware's and on the portable arithmetic, and any
// difference in the bits stops the run like a crash, with the input saved. Where there are no
// hardware types to compare with (not x86), an input checks nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/ExactFloat.h"
#include "tests/common/ExactFloatDifferential.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if JWWGAIBU_HARDWARE_TYPES
  std::uint8_t bytes[84] = {};  // missing bytes are zero
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const auto word = [&bytes](std::size_t at) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < 8; ++i) w |= std::uint64_t{bytes[at + i]} << (8 * i);
    return w;
  };
  const auto half = [&bytes](std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
  };
  exact_diff::Count count;
  exact_diff::CheckExtended({word(0), half(8)}, {word(10), half(18)}, count);
  exact_diff::CheckQuad({word(28), word(20)}, {word(44), word(36)}, count);
  double d = 0;
  const std::uint64_t dBits = word(52);
  std::memcpy(&d, &dBits, sizeof d);
  exact_diff::CheckDouble(d, count);
  exact_diff::CheckIntegers(static_cast<std::int64_t>(word(60)), count);
  // The quadruple operands also as the wider of two extended numbers' sums and products.
  exact_diff::CheckQuad({word(68), word(76) & 0xffff}, {word(0), word(10)}, count);
  if (count.differences != 0) std::abort();
#else
  (void)data;
  (void)size;
#endif
  return 0;
}
