// Code page 932 exactly as Windows converts it with default flags (best fit), from the table
// measured on Windows (CodePage932Table.inc, tools/codepage/). The Linux build converts with
// it; the tests of both builds compare it with the platform's own conversion.
#pragma once

#include <string>
#include <string_view>

namespace platform::cp932 {

bool IsLeadByte(unsigned char b);
// The character of a single byte (a lead byte alone gives U+30FB, as on Windows).
char16_t DecodeSingle(unsigned char b);
// The character of a lead byte followed by `trail` (0x40 to 0xFF).
char16_t DecodePair(unsigned char lead, unsigned char trail);
// Appends the bytes of one character: one code unit, or a surrogate pair (every character
// beyond the BMP gives the same bytes, "??"). Best-fit characters get their near match.
void Encode(std::u16string_view character, std::string& out);

}  // namespace platform::cp932
