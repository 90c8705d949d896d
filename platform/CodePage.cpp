// The ANSI code page, shared part: ASCII goes through directly, the rest is converted by the
// operating system's code page (OsInterface.h).
#include "platform/CodePage.h"

#include "platform/OsInterface.h"
#include "platform/TextCodec.h"

namespace platform {
namespace codec {

std::size_t AppendAnsi(std::string_view bytes, bool final, std::u16string& out) {
  const std::size_t start = out.size();
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  out.resize(start + n);  // never more than one code unit per byte
  char16_t* dst = out.data() + start;
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t ascii = AsciiPrefixLength(p + i, n - i);
    WidenAscii(p + i, ascii, dst + written);
    written += ascii;
    i += ascii;
    if (i == n) break;
    // A byte below 0x40 is never a trail byte, so the run ends on a character boundary.
    std::size_t end = i + 1;
    while (end < n && static_cast<unsigned char>(p[end]) >= 0x40) ++end;
    const bool mayContinue = end == n && !final;
    const std::size_t consumed =
        os::DecodeAnsiRun(std::string_view(p + i, end - i), mayContinue, dst, written);
    i += consumed;
    if (i < end) break;  // an incomplete character waits for the next piece
  }
  out.resize(start + written);
  return i;
}

void AnsiEncoder::Append(std::u16string_view text, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    // The commands are almost entirely ASCII, which every ANSI code page keeps as it is.
    if (text[i] < 0x80) {
      char ascii[64];
      std::size_t n = 0;
      for (; n < sizeof ascii && i < text.size() && text[i] < 0x80; ++n, ++i)
        ascii[n] = static_cast<char>(text[i]);
      out.append(ascii, n);
      continue;
    }
    // A surrogate pair is one character.
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) {
      AppendCharacter(text.substr(i, 2), out);
      i += 2;
      continue;
    }
    std::unique_ptr<KnownPage>& page = known_[text[i] >> 8];
    if (!page) page = std::make_unique<KnownPage>();  // zeroed: every unit unknown
    std::uint32_t& known = (*page)[text[i] & 0xFF];
    if (known == 0) {
      std::string bytes;
      AppendCharacter(text.substr(i, 1), bytes);
      if (bytes.size() > 3) {  // too long to remember; no ANSI code page of Windows has one
        out += bytes;
        ++i;
        continue;
      }
      known = static_cast<std::uint32_t>(bytes.size());
      for (std::size_t k = 0; k < bytes.size(); ++k)
        known |= std::uint32_t{static_cast<unsigned char>(bytes[k])} << (8 * (k + 1));
    }
    for (std::uint32_t k = 1; k <= (known & 0xFF); ++k) out += static_cast<char>(known >> (8 * k));
    ++i;
  }
}

void AnsiEncoder::AppendCharacter(std::u16string_view character, std::string& out) {
  if (!os::EncodeAnsiCharacter(character, out)) out += '?';
}

}  // namespace codec

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string text;
  codec::AppendAnsi(bytes, true, text);
  return text;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  codec::AnsiEncoder().Append(text, out);
  return out;
}

}  // namespace platform
