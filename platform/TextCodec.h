// Incremental decoders shared by the text-file reader and the whole-text conversions.
// Private to platform/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::codec {

// Each decoder appends the text of `bytes` to `out` and returns the number of bytes it
// consumed. When `final` is false the data continues in a later call, so an incomplete last
// character is left unconsumed (at most a few bytes); when true it becomes U+FFFD.

// UTF-8; invalid sequences become one U+FFFD per maximal invalid subpart.
std::size_t AppendUtf8(std::string_view bytes, bool final, std::u16string& out);
// UTF-16 code units in either byte order, passed through unchanged (lone surrogates too).
std::size_t AppendUtf16(std::string_view bytes, bool bigEndian, bool final, std::u16string& out);
// The ANSI code page (an ASCII-compatible code page whose trail bytes are >= 0x40).
std::size_t AppendAnsi(std::string_view bytes, bool final, std::u16string& out);

// Encoders: each appends the bytes of `text` to `out`.

// UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf8Bytes(std::u16string_view text, std::string& out);

// The ANSI code page, as Windows converts each character (CodePage.h). It remembers what each
// character became, so that a long text asks the operating system once per distinct
// character rather than twice per character; use one encoder for one piece of work (the
// code page setting is read as the encoder first needs it).
class AnsiEncoder {
 public:
  void Append(std::u16string_view text, std::string& out);

 private:
  void AppendCharacter(std::u16string_view character, std::string& out);

  // Per code unit outside ASCII: 0 while unknown, else the byte count (1 to 3) in the low
  // byte and the bytes above it. Kept in pages of 256 code units, each made when first
  // needed: a text uses few of them, and an encoder may encode only a line or two.
  using KnownPage = std::array<std::uint32_t, 256>;
  std::array<std::unique_ptr<KnownPage>, 256> known_;
};

// Length of the leading run of bytes below 0x80.
std::size_t AsciiPrefixLength(const char* bytes, std::size_t size);

// Widens `size` ASCII bytes into `dst`.
inline void WidenAscii(const char* bytes, std::size_t size, char16_t* dst) {
  for (std::size_t i = 0; i < size; ++i) dst[i] = static_cast<unsigned char>(bytes[i]);
}

}  // namespace platform::codec
