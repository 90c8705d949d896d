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

}  // namespace codec

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string text;
  codec::AppendAnsi(bytes, true, text);
  return text;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < 0x80) {
      out += static_cast<char>(text[i++]);
      continue;
    }
    // A surrogate pair is one character.
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::size_t length = pair ? 2 : 1;
    const std::u16string_view character = text.substr(i, length);
    i += length;
    std::string bytes;
    // Only exact mappings count: a code page's one-way mappings (glibc's CP932 writes the
    // yen sign as the backslash byte, Windows' writes U+F8F0 as the byte A0, which decodes
    // to nothing) would change the text.
    if (os::EncodeAnsiCharacter(character, bytes) && AnsiToUtf16(bytes) == character)
      out += bytes;
    else
      out += '?';
  }
  return out;
}

}  // namespace platform
