#include "jwwgaibu/Tokenizer.h"

#include <cstring>

#include "platform/TextScan.h"

namespace jww {

int32_t LineTokenizer::Split(std::u16string_view line) {
  // A token never holds more characters than the line, so one buffer of the line's length
  // takes every token and the loop below needs no bounds checks.
  if (chars_.size() < line.size()) chars_.resize(line.size());
  char16_t* const out = chars_.data();
  std::size_t length = 0;      // characters written so far
  std::size_t tokenStart = 0;  // where the current token began
  int32_t slot = 0;
  std::size_t i = 0;

  for (; i < line.size(); ++i) {
    // Four characters at a time while none is special: each word is copied before it is
    // tested, and only the characters before its first special one count (the buffer is as
    // long as the line, and `length` never passes `i`, so the copy stays inside it).
    while (i + 4 <= line.size()) {
      const std::uint64_t word = platform::scan::LoadFour(line.data() + i);
      std::memcpy(out + length, line.data() + i, sizeof word);
      const std::uint64_t special =
          platform::scan::LanesBelow(word, u'"' + 1) | platform::scan::LanesEqual(word, u'=');
      const std::size_t ordinary = special == 0 ? 4 : platform::scan::FirstLane(special);
      i += ordinary;
      length += ordinary;
      if (ordinary < 4) break;
    }
    if (i == line.size()) break;
    const char16_t c = line[i];
    // Most characters are digits, letters and signs: everything above the double quote but
    // "=" is kept as it is, so the common case is decided by the first test.
    if (c > u'"' && c != u'=') {
      out[length++] = c;
      continue;
    }
    if (c == u'"') {
      ++i;
      break;
    }
    if (c == u'=') {
      out[length++] = c;
      ++i;
      break;
    }
    if (c == u' ' || c == u'\t') {
      if (length == tokenStart) continue;
      if (slot == kSlots - 1) {
        i = line.size();  // the last slot is full: the rest of the line is dropped
        break;
      }
      ends_[static_cast<std::size_t>(slot++)] = length;
      tokenStart = length;
      continue;
    }
    if (c >= u' ') out[length++] = c;
  }
  // Splitting is off (or the line has ended): everything but control characters is kept.
  for (; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (c >= u' ') out[length++] = c;
  }

  ends_[static_cast<std::size_t>(slot)] = length;
  count_ = slot + 1;
  return count_;
}

}  // namespace jww
