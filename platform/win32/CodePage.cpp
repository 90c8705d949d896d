// The ANSI code page on Windows: the system's CP_ACP.
#include <windows.h>

#include <cstring>

#include "platform/CodePage.h"
#include "platform/OsInterface.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr UINT kShiftJis = 932;

UINT AnsiCodePage() {
  static const UINT codePage = ::GetACP();
  return codePage;
}

// The byte structure of the code page. For code page 932 it is checked here, with the ranges
// glibc's CP932 uses, so that malformed bytes decode the same on Windows and Linux (Windows
// itself maps some of them to private-use characters).
enum class ByteKind { Single, Lead, Invalid };

ByteKind KindOf(unsigned char b) {
  if (AnsiCodePage() != kShiftJis)
    return ::IsDBCSLeadByteEx(AnsiCodePage(), b) ? ByteKind::Lead : ByteKind::Single;
  if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) return ByteKind::Single;
  if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) return ByteKind::Lead;
  return ByteKind::Invalid;
}

bool IsTrail(unsigned char b) {
  if (AnsiCodePage() != kShiftJis) return true;
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Converts bytes that must all decode; returns the code units written, 0 when any byte
// sequence has no character in the code page.
std::size_t ConvertStrictly(std::string_view bytes, char16_t* dst) {
  const int n = ::MultiByteToWideChar(AnsiCodePage(), MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()),
                                      reinterpret_cast<wchar_t*>(dst), static_cast<int>(bytes.size()));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

std::string AnsiCodePageName() { return "CP" + std::to_string(AnsiCodePage()); }

void SetAnsiCodePage(const std::string&) {}

namespace os {

std::size_t DecodeAnsiRun(std::string_view run, bool mayContinue, char16_t* dst,
                          std::size_t& written) {
  if (AnsiCodePage() == CP_UTF8) {  // the system-wide UTF-8 option of Windows 10 and later
    std::u16string text;
    const std::size_t consumed = codec::AppendUtf8(run, !mayContinue, text);
    std::memcpy(dst + written, text.data(), text.size() * sizeof(char16_t));
    written += text.size();
    return consumed;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(run.data());
  const std::size_t n = run.size();
  std::size_t i = 0;
  while (i < n) {
    const ByteKind kind = KindOf(p[i]);
    std::size_t length = 1;
    if (kind == ByteKind::Lead) {
      if (i + 1 == n && mayContinue) break;  // the trail byte comes with the next piece
      if (i + 1 < n && IsTrail(p[i + 1])) length = 2;
    }
    const std::size_t units =
        kind == ByteKind::Invalid || (kind == ByteKind::Lead && length == 1)
            ? 0
            : ConvertStrictly(run.substr(i, length), dst + written);
    if (units == 0) {
      // Not a character: the first byte stands for itself, the next byte starts afresh.
      dst[written++] = kReplacement;
      ++i;
      continue;
    }
    written += units;
    i += length;
  }
  return i;
}

bool EncodeAnsiCharacter(std::u16string_view character, std::string& out) {
  if (AnsiCodePage() == CP_UTF8) {  // takes no best-fit flag and no default character
    out += Utf16ToUtf8(character);
    return true;
  }
  char bytes[16];
  BOOL usedDefault = FALSE;
  // Without best fit: a near match (the yen sign for the backslash byte) changes the text.
  const int n = ::WideCharToMultiByte(AnsiCodePage(), WC_NO_BEST_FIT_CHARS,
                                      reinterpret_cast<const wchar_t*>(character.data()),
                                      static_cast<int>(character.size()), bytes, sizeof bytes,
                                      "?", &usedDefault);
  if (n <= 0 || usedDefault) return false;
  out.append(bytes, static_cast<std::size_t>(n));
  return true;
}

}  // namespace os
}  // namespace platform
