// The first stage of reading the exchange file: one line split into tokens
// (library-internal header).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jww {

// Splits a line of the exchange file into at most kSlots tokens, character by character:
// - a double quote turns splitting off and is dropped; so does "=", which is kept; from then
//   on blanks, quotes and "=" are ordinary characters to the end of the line (the host puts a
//   quote before a text or font name and writes "file=" before a path, blanks included);
// - a blank or tab ends a non-empty token; runs of them and leading ones make no empty token,
//   but a trailing one opens an empty last token that counts;
// - other characters below U+0020 are dropped; everything else is kept, surrogates included.
// A line with more tokens than slots keeps its first kSlots tokens; the rest of the line is
// dropped, so nothing is ever written outside the slots.
//
// The tokens live in one character buffer that is reused from line to line and only grows to
// the longest line seen, so splitting allocates nothing once that length has been reached.
class LineTokenizer {
 public:
  static constexpr int32_t kSlots = 400;

  // Splits `line` and returns the token count: at least 1 (an empty line has one empty token)
  // and at most kSlots. The tokens stay valid until the next Split.
  int32_t Split(std::u16string_view line);

  int32_t Count() const { return count_; }

  // Token i of the last split; an empty view for i outside 0 to Count() - 1. The view points
  // into this tokenizer's buffer.
  std::u16string_view Token(int32_t i) const {
    if (i < 0 || i >= count_) return {};
    const std::size_t begin = i == 0 ? 0 : ends_[static_cast<std::size_t>(i) - 1];
    return std::u16string_view(chars_.data() + begin, ends_[static_cast<std::size_t>(i)] - begin);
  }

 private:
  std::u16string chars_;                       // every token, one after the other
  std::array<std::size_t, kSlots> ends_ = {};  // end of each token in chars_
  int32_t count_ = 0;
};

}  // namespace jww
