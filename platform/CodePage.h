// The ANSI code page: the 8-bit encoding of text files that carry no byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Both directions convert as Windows does with default flags (best fit), on Linux too: there
// code page 932 comes from a table measured on Windows (CodePage932.h). A byte below 0x40 is
// never taken as a trail byte, so a lead byte cannot swallow a line break.

// Decodes bytes in the ANSI code page: code page 932 gives U+30FB for a lead byte without
// its trail byte and for an unassigned pair, and keeps the bytes 0x80, 0xA0, 0xFD to 0xFF as
// U+0080, U+F8F0 to U+F8F3.
std::u16string AnsiToUtf16(std::string_view bytes);

// Encodes text in the ANSI code page. A character the code page lacks gets Windows' near
// match where it has one (the yen sign becomes the byte 0x5C, é becomes e), else '?'; a
// character beyond the BMP (a surrogate pair) becomes "??" in code page 932.
std::string Utf16ToAnsi(std::u16string_view text);

// Windows: the system's code page (CP_ACP), reported here; Linux: a setting, default "CP932".
std::string AnsiCodePageName();
// Linux only: selects the ANSI code page (tests use it); "CP932" uses Windows' table, any
// other name is converted with iconv. Ignored on Windows. The code page must keep ASCII as
// it is and use no trail byte below 0x40, as every Windows ANSI code page does.
void SetAnsiCodePage(const std::string& iconvName);

// UTF-8 <-> UTF-16 at the edges (file names, console output). Invalid sequences and lone
// surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);

// A Linux path (bytes) as UTF-16 and back, losslessly: UTF-8 decodes as usual, and each byte
// that is not part of valid UTF-8 becomes U+DC80 to U+DCFF (a lone surrogate, which valid
// UTF-8 never gives), turned back into that byte.
std::u16string PathFromBytes(std::string_view bytes);
std::string PathToBytes(std::u16string_view path);

}  // namespace platform
