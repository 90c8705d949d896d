// Zero-based text access, character classes, full-width conversion, zero trimming, the
// text-width estimate and the file and keyboard wrappers.
#include <algorithm>

#include "common/TextHelpers.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Locale.h"

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;

bool IsHankakuUnit(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F); }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Half-width kana with a voiced or semi-voiced mark, and the full-width kana they make.
constexpr std::u16string_view kVoicedPairs =
    u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
constexpr std::u16string_view kVoicedKana = u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
// Entry k of the kana table belongs to units 2k and 2k + 1 of the pair table, so a new pair must
// be added at the same place in both. The assertion catches a length mismatch but not a wrong
// order.
static_assert(kVoicedPairs.size() == 2 * kVoicedKana.size());

// Full-width forms of U+FF61 to U+FF9F in order; the marks become U+309B and the degree sign.
constexpr std::u16string_view kFullWidthKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
    u"ハヒフヘホマミムメモヤユヨラリルレロワン゛°";
// FullWidthOf indexes this table by distance from U+FF61 without a further bounds check, so all 63
// entries must be present and in code order.
static_assert(kFullWidthKana.size() == 0xFF9F - 0xFF61 + 1);

// The full-width form of one code unit, or the unit itself when it has none.
char16_t FullWidthOf(char16_t c) {
  // These cases must come before the range test below: the quotes and the backslash lie inside
  // U+0021 to U+007E and would otherwise get the plain offset, while the space lies just outside
  // it.
  switch (c) {
    case u' ': return kIdeographicSpace;
    case u'"': return u'”';
    case u'\'': return u'’';
    case u'\\': return u'￥';
    default: break;
  }
  // The printable ASCII block maps by a constant offset: 'A' is 0x41 and becomes 0xFF21.
  if (c >= 0x21 && c <= 0x7E) return static_cast<char16_t>(c + 0xFEE0);
  if (c >= 0xFF61 && c <= 0xFF9F) return kFullWidthKana[c - 0xFF61];
  return c;
}

// The full-width kana of the voiced pair (first, second), or 0 when they form none.
char16_t VoicedKanaOf(char16_t first, char16_t second) {
  for (std::size_t k = 0; k < kVoicedKana.size(); ++k) {
    if (kVoicedPairs[2 * k] == first && kVoicedPairs[2 * k + 1] == second) return kVoicedKana[k];
  }
  // Zero serves as "no match" because no entry of the kana table is 0, which lets ToZenkaku test
  // the result directly.
  return 0;
}

std::size_t ClampStart(std::u16string_view text, int32_t start) {
  // The negative start is raised to 0 before the cast, which would otherwise turn it into a huge
  // position. The upper limit keeps substr from throwing std::out_of_range.
  return std::min(static_cast<std::size_t>(std::max(start, 0)), text.size());
}

}  // namespace

int32_t StrLen(std::u16string_view text) { return static_cast<int32_t>(text.size()); }

std::u16string CharAt(std::u16string_view text, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return {};
  return std::u16string(1, text[static_cast<std::size_t>(index)]);
}

int32_t PosZ(std::u16string_view sub, std::u16string_view text) {
  // find would report an empty sub at position 0, so that case is answered here.
  if (sub.empty() || text.empty()) return -1;
  const std::size_t pos = text.find(sub);
  return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

std::u16string SubstrFrom(std::u16string_view text, int32_t start) {
  return std::u16string(text.substr(ClampStart(text, start)));
}

std::u16string Substr(std::u16string_view text, int32_t start, int32_t count) {
  // Cast to size_t, a negative count would become huge and return the whole rest of the text.
  if (count < 0) return {};
  return std::u16string(text.substr(ClampStart(text, start), static_cast<std::size_t>(count)));
}

std::u16string StripBlanks(std::u16string_view text) {
  std::u16string kept;
  for (const char16_t c : text) {
    if (c > u' ' && c != kIdeographicSpace) kept += c;
  }
  return kept;
}

bool IsHankaku(std::u16string_view c) { return !c.empty() && IsHankakuUnit(c[0]); }

int32_t SurrogateKind(std::u16string_view c) {
  if (c.empty()) return 0;
  if (IsHighSurrogate(c[0])) return 1;
  if (IsLowSurrogate(c[0])) return 2;
  return 0;
}

std::u16string ToZenkaku(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (p + 1 < text.size()) {
      // The pair is tried before the single unit, so ｶ followed by ﾞ gives ガ and the extra step
      // skips the mark. A pair outside the table, such as ｱﾞ, is converted unit by unit to ア゛.
      if (const char16_t kana = VoicedKanaOf(text[p], text[p + 1])) {
        result += kana;
        ++p;
        continue;
      }
    }
    result += FullWidthOf(text[p]);
  }
  return result;
}

std::u16string TrimZeros(std::u16string_view text) {
  const std::size_t e = text.find(u'E');
  std::u16string_view mantissa = text.substr(0, e);
  const std::u16string_view exponentPart = e == std::u16string_view::npos ? u"" : text.substr(e);
  const std::size_t point = mantissa.find(platform::LocaleSeparators().decimal);
  // Without a separator the zeros are significant, so "100" stays as it is.
  if (point == std::u16string_view::npos) return std::u16string(text);
  while (mantissa.size() > point + 1 && mantissa.back() == u'0') mantissa.remove_suffix(1);
  // When only zeros followed the separator, it goes too. With '.' as separator, "3.00" becomes "3"
  // and "1.50E+10" becomes "1.5E+10".
  if (mantissa.size() == point + 1) mantissa.remove_suffix(1);
  std::u16string result(mantissa);
  result += exponentPart;
  return result;
}

double TextWidthUnits(std::u16string_view text, double width, double spacing) {
  double sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHankakuUnit(text[i])) {
      sum += width / 2;
      sum += spacing / 2;
      continue;
    }
    // An unpaired surrogate is not skipped over and counts as one full-width character.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    sum += width;
    sum += spacing;
  }
  return sum;
}

bool FileExistsZ(const std::u16string& name) { return !name.empty() && platform::FileExists(name); }

bool DeleteFileZ(const std::u16string& name) { return !name.empty() && platform::RemoveFile(name); }

bool EscPressed() { return platform::EscapeKeyDown(); }
