// UTF-8 and UTF-16 decoding and encoding.
#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/TextCodec.h"

namespace platform {
namespace codec {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Writes a code point as one or two UTF-16 code units; returns the units written.
std::size_t PutCodePoint(char32_t cp, char16_t* dst) {
  if (cp < 0x10000) {
    dst[0] = static_cast<char16_t>(cp);
    return 1;
  }
  cp -= 0x10000;
  dst[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
  dst[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

// The shape of a UTF-8 sequence by its lead byte: continuation bytes needed and the range
// allowed for the first of them (the tighter ranges reject overlong forms, surrogates and
// code points above U+10FFFF).
struct Utf8Lead {
  int continuation;
  unsigned char low;
  unsigned char high;
};

Utf8Lead ShapeOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {0, 0, 0};  // a continuation byte or a byte that never occurs in UTF-8
}

}  // namespace

std::size_t AsciiPrefixLength(const char* bytes, std::size_t size) {
  std::size_t i = 0;
  // Eight bytes at a time: the exchange files are almost entirely ASCII.
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

std::size_t AppendUtf8(std::string_view bytes, bool final, std::u16string& out) {
  const std::size_t start = out.size();
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  // One code unit per byte at most: a 4-byte sequence gives 2 units, an invalid byte 1.
  out.resize(start + n);
  char16_t* dst = out.data() + start;
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t ascii = AsciiPrefixLength(p + i, n - i);
    WidenAscii(p + i, ascii, dst + written);
    written += ascii;
    i += ascii;
    if (i == n) break;

    const auto lead = static_cast<unsigned char>(p[i]);
    const Utf8Lead shape = ShapeOf(lead);
    if (shape.continuation == 0) {
      dst[written++] = kReplacement;
      ++i;
      continue;
    }
    char32_t cp = lead & (0x3F >> shape.continuation);
    int k = 1;
    bool complete = true;
    for (; k <= shape.continuation; ++k) {
      if (i + k >= n) {
        complete = false;
        break;
      }
      const auto b = static_cast<unsigned char>(p[i + k]);
      const unsigned char low = k == 1 ? shape.low : 0x80;
      const unsigned char high = k == 1 ? shape.high : 0xBF;
      if (b < low || b > high) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k > shape.continuation) {
      written += PutCodePoint(cp, dst + written);
      i += k;
    } else if (!complete && !final) {
      break;  // the rest of the character comes with the next piece
    } else {
      dst[written++] = kReplacement;  // the maximal invalid subpart: lead plus valid bytes
      i += k;
    }
  }
  out.resize(start + written);
  return i;
}

std::size_t AppendUtf16(std::string_view bytes, bool bigEndian, bool final, std::u16string& out) {
  const std::size_t units = bytes.size() / 2;
  const std::size_t start = out.size();
  const bool oddTail = final && bytes.size() % 2 != 0;
  out.resize(start + units + (oddTail ? 1 : 0));
  char16_t* dst = out.data() + start;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const int high = bigEndian ? 0 : 1;
  for (std::size_t u = 0; u < units; ++u)
    dst[u] = static_cast<char16_t>(p[2 * u + high] << 8 | p[2 * u + 1 - high]);
  if (oddTail) {
    dst[units] = kReplacement;
    return bytes.size();
  }
  return units * 2;
}

void AppendUtf8Bytes(std::u16string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      const bool pair =
          cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
      if (pair) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        cp = kReplacement;
      }
    }
    if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
}

}  // namespace codec

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string text;
  codec::AppendUtf8(bytes, true, text);
  return text;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  codec::AppendUtf8Bytes(text, out);
  return out;
}

namespace {

// The length of the valid UTF-8 character at the start of `bytes`; 0 when there is none.
std::size_t ValidUtf8Length(std::string_view bytes) {
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  // The range of the second byte (narrower after E0, ED, F0 and F4: no overlong forms, no
  // surrogates, nothing beyond U+10FFFF); every later byte is 80 to BF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::u16string PathFromBytes(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = ValidUtf8Length(bytes.substr(i));
    if (length == 0) {
      text += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i++]));
      continue;
    }
    codec::AppendUtf8(bytes.substr(i, length), true, text);
    i += length;
  }
  return text;
}

std::string PathToBytes(std::u16string_view path) {
  std::string out;
  out.reserve(path.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool escaped = i < path.size() && path[i] >= 0xDC80 && path[i] <= 0xDCFF &&
                         (i == 0 || path[i - 1] < 0xD800 || path[i - 1] > 0xDBFF);
    if (i < path.size() && !escaped) continue;
    codec::AppendUtf8Bytes(path.substr(start, i - start), out);
    if (escaped) out += static_cast<char>(path[i] - 0xDC00);
    start = i + 1;
  }
  return out;
}

}  // namespace platform
