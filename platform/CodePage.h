// The ANSI code page: the 8-bit encoding of text files that carry no byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Decodes bytes in the ANSI code page. A byte that starts no character of the code page
// becomes U+FFFD and decoding goes on with the next byte (the same on Windows and Linux).
std::u16string AnsiToUtf16(std::string_view bytes);

// Encodes text in the ANSI code page. A character the code page cannot hold exactly (a
// surrogate pair counts as one character) becomes '?', as Windows' default character
// without best fit; nothing else is dropped.
std::string Utf16ToAnsi(std::u16string_view text);

// Windows: the system's code page (CP_ACP), reported here; Linux: a setting, default "CP932".
std::string AnsiCodePageName();
// Linux only: selects the iconv name of the ANSI code page (tests use it). Ignored on Windows.
// The code page must keep ASCII as it is and use no trail byte below 0x40, as every Windows
// ANSI code page does.
void SetAnsiCodePage(const std::string& iconvName);

// UTF-8 <-> UTF-16 at the edges (file names, console output). Invalid sequences and lone
// surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace platform
