#include "jwwgaibu/Tokenizer.h"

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
