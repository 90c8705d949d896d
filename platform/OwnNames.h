// The names the library gives what it makes for itself (temporary files, rollback copies, run
// locks, this user's own folder) and the mark in its rollback copies: all made from one stem,
// which sets them apart from the users' own files. Private to platform/.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

inline constexpr std::string_view kNameStem = "q820";

// A text made of the stem with fixed texts around it, in the character type of a system's
// names, made when the program is compiled.
template <class Char, std::size_t Size>
class StemmedText {
 public:
  constexpr StemmedText(std::basic_string_view<Char> before, std::basic_string_view<Char> after) {
    std::size_t at = 0;
    for (const Char c : before) text_[at++] = c;
    for (const char c : kNameStem) text_[at++] = static_cast<Char>(c);
    for (const Char c : after) text_[at++] = c;
  }
  constexpr std::basic_string_view<Char> view() const { return {text_.data(), Size}; }
  constexpr const Char* c_str() const { return text_.data(); }

 private:
  std::array<Char, Size + 1> text_{};  // and a terminating null
};

// `before` + the stem + `after` (string literals).
template <class Char, std::size_t Before, std::size_t After>
constexpr auto WithStem(const Char (&before)[Before], const Char (&after)[After]) {
  return StemmedText<Char, Before - 1 + kNameStem.size() + After - 1>(
      std::basic_string_view<Char>(before, Before - 1),
      std::basic_string_view<Char>(after, After - 1));
}

// A rollback copy's name: this prefix, the file's identity, ".tmp".
inline constexpr auto kRollbackCopyPrefix = WithStem("", "-rollback-");
// A run lock's key: this prefix, the folder's identity and, for one file, its name's hash.
inline constexpr auto kRunLockPrefix = WithStem("", "-run-");

}  // namespace platform
