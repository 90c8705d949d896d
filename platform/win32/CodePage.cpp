// The ANSI code page on Windows: the system's CP_ACP.
#include <windows.h>

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/OsInterface.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

UINT AnsiCodePage() {
  static const UINT codePage = ::GetACP();
  return codePage;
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
    std::copy(text.begin(), text.end(), dst + written);
    written += text.size();
    return consumed;
  }
  // A lead byte that ends a run waits for its trail byte when more data follows; the rest
  // goes to Windows in one piece, with default flags as any Windows program reads text.
  const auto* p = reinterpret_cast<const unsigned char*>(run.data());
  std::size_t end = 0;
  while (end < run.size()) {
    if (!::IsDBCSLeadByteEx(AnsiCodePage(), p[end])) {
      ++end;
    } else if (end + 1 < run.size()) {
      end += 2;
    } else {
      if (!mayContinue) ++end;
      break;
    }
  }
  if (end == 0) return 0;
  const int n =
      ::MultiByteToWideChar(AnsiCodePage(), 0, run.data(), static_cast<int>(end),
                            reinterpret_cast<wchar_t*>(dst + written), static_cast<int>(end));
  if (n > 0) written += static_cast<std::size_t>(n);
  return end;
}

bool EncodeAnsiCharacter(std::u16string_view character, std::string& out) {
  if (AnsiCodePage() == CP_UTF8) {  // takes no best-fit flag and no default character
    out += Utf16ToUtf8(character);
    return true;
  }
  char bytes[16];
  // Default flags: best fit (the yen sign becomes the backslash byte), else the code page's
  // default character.
  const int n = ::WideCharToMultiByte(
      AnsiCodePage(), 0, reinterpret_cast<const wchar_t*>(character.data()),
      static_cast<int>(character.size()), bytes, sizeof bytes, nullptr, nullptr);
  if (n <= 0) return false;
  out.append(bytes, static_cast<std::size_t>(n));
  return true;
}

}  // namespace os
}  // namespace platform
