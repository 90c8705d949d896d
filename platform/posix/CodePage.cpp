// The ANSI code page on POSIX: a setting, default CP932, the code page of the Japanese host,
// which converts exactly as Windows does (CodePage932.h). Any other code page is converted
// with iconv.
#include <errno.h>
#include <iconv.h>

#include <mutex>

#include "platform/CodePage.h"
#include "platform/CodePage932.h"
#include "platform/OsInterface.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

constexpr char kWindows932[] = "CP932";

std::mutex gNameMutex;
std::string gName = kWindows932;
unsigned gGeneration = 0;  // bumped when the name changes, so cached converters reopen

class Converter {
 public:
  Converter() = default;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { Close(); }

  void Open(const char* to, const char* from) {
    Close();
    cd_ = ::iconv_open(to, from);
  }
  bool IsOpen() const { return cd_ != kInvalid; }
  void Reset() { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
  // One iconv step; returns 0 or the errno it failed with.
  int Step(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    Reset();
    char* input = const_cast<char*>(in);
    const std::size_t r = ::iconv(cd_, &input, &inLeft, &out, &outLeft);
    in = input;
    return r == static_cast<std::size_t>(-1) ? errno : 0;
  }

 private:
  void Close() {
    if (IsOpen()) ::iconv_close(cd_);
    cd_ = kInvalid;
  }
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_ = kInvalid;
};

// iconv descriptors keep state, so each thread has its own pair.
struct Converters {
  unsigned generation = ~0u;
  bool windows932 = true;  // the code page is CP932: the table, not iconv
  Converter decode;        // ANSI -> UTF-16LE
  Converter encode;        // UTF-16LE -> ANSI
};

Converters& CurrentConverters() {
  thread_local Converters converters;
  std::lock_guard<std::mutex> lock(gNameMutex);
  if (converters.generation != gGeneration) {
    converters.windows932 = gName == kWindows932;
    if (!converters.windows932) {
      converters.decode.Open("UTF-16LE", gName.c_str());
      converters.encode.Open(gName.c_str(), "UTF-16LE");
    }
    converters.generation = gGeneration;
  }
  return converters;
}

// Code page 932 as Windows decodes it: a lead byte takes the next byte of the run with it
// (a run never holds a byte below 0x40); alone at the end it gives U+30FB.
std::size_t DecodeWindows932(std::string_view run, bool mayContinue, char16_t* dst,
                             std::size_t& written) {
  const auto* p = reinterpret_cast<const unsigned char*>(run.data());
  const std::size_t n = run.size();
  std::size_t i = 0;
  while (i < n) {
    if (!cp932::IsLeadByte(p[i])) {
      dst[written++] = cp932::DecodeSingle(p[i++]);
    } else if (i + 1 < n) {
      dst[written++] = cp932::DecodePair(p[i], p[i + 1]);
      i += 2;
    } else {
      if (mayContinue) break;  // the trail byte comes with the next piece
      dst[written++] = cp932::DecodeSingle(p[i++]);
    }
  }
  return i;
}

}  // namespace

std::string AnsiCodePageName() {
  std::lock_guard<std::mutex> lock(gNameMutex);
  return gName;
}

void SetAnsiCodePage(const std::string& iconvName) {
  std::lock_guard<std::mutex> lock(gNameMutex);
  gName = iconvName;
  ++gGeneration;
}

namespace os {

std::size_t DecodeAnsiRun(std::string_view run, bool mayContinue, char16_t* dst,
                          std::size_t& written) {
  Converters& converters = CurrentConverters();
  if (converters.windows932) return DecodeWindows932(run, mayContinue, dst, written);
  Converter& decoder = converters.decode;
  const char* in = run.data();
  std::size_t inLeft = run.size();
  while (inLeft > 0) {
    if (!decoder.IsOpen()) {
      dst[written++] = kReplacement;
      ++in;
      --inLeft;
      continue;
    }
    // The output never needs more code units than there are bytes left.
    char* out = reinterpret_cast<char*>(dst + written);
    std::size_t outLeft = 2 * inLeft;
    const int error = decoder.Step(in, inLeft, out, outLeft);
    written = static_cast<std::size_t>(reinterpret_cast<char16_t*>(out) - dst);
    if (error == 0) break;
    if (error == EINVAL && mayContinue) break;  // incomplete character at the end
    // Invalid or incomplete: the first byte stands for itself, the next byte starts afresh.
    dst[written++] = kReplacement;
    ++in;
    --inLeft;
  }
  return static_cast<std::size_t>(in - run.data());
}

bool EncodeAnsiCharacter(std::u16string_view character, std::string& out) {
  Converters& converters = CurrentConverters();
  if (converters.windows932) {
    cp932::Encode(character, out);
    return true;
  }
  if (!converters.encode.IsOpen()) return false;
  char bytes[16];
  const char* in = reinterpret_cast<const char*>(character.data());
  std::size_t inLeft = 2 * character.size();
  char* dst = bytes;
  std::size_t outLeft = sizeof bytes;
  if (converters.encode.Step(in, inLeft, dst, outLeft) != 0 || inLeft != 0) return false;
  out.append(bytes, static_cast<std::size_t>(dst - bytes));
  return true;
}

}  // namespace os
}  // namespace platform
