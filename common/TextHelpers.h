// Text helpers: zero-based access to UTF-16 text, character classes, full-width conversion,
// trimming a formatted number's zeros and the drawn-width estimate; then the thin file and
// keyboard wrappers over platform/. Positions and lengths count UTF-16 code units from 0.
// Results are new strings owned by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

int32_t StrLen(std::u16string_view text);
// The code unit at `index` as a one-unit text; empty when the index is outside the text.
std::u16string CharAt(std::u16string_view text, int32_t index);
// Position of the first `sub` in `text`; -1 when there is none or either is empty.
int32_t PosZ(std::u16string_view sub, std::u16string_view text);
// Clamping substrings: a negative start counts as 0 (the count is kept), a start at or past
// the end or a negative count gives an empty text, the end stops a long count.
std::u16string SubstrFrom(std::u16string_view text, int32_t start);
std::u16string Substr(std::u16string_view text, int32_t start, int32_t count);
// The text without U+3000, U+0020 and code units below U+0020.
std::u16string StripBlanks(std::u16string_view text);
// True when the first code unit is in U+0020..U+007E or U+FF61..U+FF9F; false when empty.
bool IsHankaku(std::u16string_view c);
// 1 for a high surrogate, 2 for a low surrogate as the first code unit, else 0.
int32_t SurrogateKind(std::u16string_view c);
// Half-width ASCII and katakana made full-width; voiced kana pairs become one kana.
std::u16string ToZenkaku(std::u16string_view text);
// A number formatted by FormatFixed or FormatNumber without trailing zeros after its decimal
// separator, the locale's (an exponent after "E" is kept); thousands separators stay.
std::u16string TrimZeros(std::u16string_view text);
// Estimated drawn width: width + spacing per full-width character, half of both per
// half-width one; a surrogate pair is one character.
double TextWidthUnits(std::u16string_view text, double width, double spacing);

// ---- Files and keyboard -----------------------------------------------------------------

// True when `name` is an existing file (not a folder), following links; false when empty.
bool FileExistsZ(const std::u16string& name);
// Deletes the file; false when the name is empty or the file could not be deleted.
bool DeleteFileZ(const std::u16string& name);
// True while the Escape key is held down (platform/Keyboard.h has a stand-in for tests).
bool EscPressed();
