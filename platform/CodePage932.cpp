#include "platform/CodePage932.h"

#include <array>
#include <cstdint>

namespace platform::cp932 {
namespace {

#include "platform/CodePage932Table.inc"

// Position of each lead byte's row in kCp932Pairs.
constexpr auto kPairRow = [] {
  std::array<std::uint8_t, 256> rows{};
  std::uint8_t next = 0;
  for (unsigned b = 0; b < 256; ++b)
    if (kCp932LeadBits[b / 32] >> (b % 32) & 1) rows[b] = next++;
  return rows;
}();

// The bytes of each BMP code unit (0xXX or 0xXXYY): the first byte sequence in byte order
// that decodes to it, "?" when none does, then Windows' own answers where they differ.
const std::array<std::uint16_t, 65536>& EncodeTable() {
  static const auto table = [] {
    std::array<std::uint16_t, 65536> bytes;
    bytes.fill(0);
    std::array<bool, 65536> known{};
    const auto first = [&](char16_t unit, std::uint16_t sequence) {
      if (known[unit]) return;
      known[unit] = true;
      bytes[unit] = sequence;
    };
    for (unsigned b = 0; b < 256; ++b) first(kCp932Single[b], static_cast<std::uint16_t>(b));
    for (unsigned lead = 0; lead < 256; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail < 256; ++trail)
        first(kCp932Pairs[kPairRow[lead]][trail - 0x40],
              static_cast<std::uint16_t>(lead << 8 | trail));
    }
    for (unsigned u = 0; u < 65536; ++u)
      if (!known[u]) bytes[u] = '?';
    for (const auto& exception : kCp932EncodeExceptions) bytes[exception[0]] = exception[1];
    return bytes;
  }();
  return table;
}

void AppendBytes(std::uint16_t bytes, std::string& out) {
  if (bytes > 0xFF) out += static_cast<char>(bytes >> 8);
  out += static_cast<char>(bytes & 0xFF);
}

}  // namespace

bool IsLeadByte(unsigned char b) { return kCp932LeadBits[b / 32] >> (b % 32) & 1; }

char16_t DecodeSingle(unsigned char b) { return kCp932Single[b]; }

char16_t DecodePair(unsigned char lead, unsigned char trail) {
  return kCp932Pairs[kPairRow[lead]][trail - 0x40];
}

void Encode(std::u16string_view character, std::string& out) {
  if (character.size() == 2) {
    for (unsigned k = kCp932SurrogatePairLength; k-- > 0;)
      out += static_cast<char>(kCp932SurrogatePairBytes >> (8 * k));
    return;
  }
  AppendBytes(EncodeTable()[character[0]], out);
}

}  // namespace platform::cp932
