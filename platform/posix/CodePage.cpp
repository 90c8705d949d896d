// The ANSI code page on POSIX: a setting (default CP932, the code page of the Japanese host),
// converted with iconv.
#include <errno.h>
#include <iconv.h>

#include <mutex>

#include "platform/CodePage.h"
#include "platform/OsInterface.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

std::mutex gNameMutex;
std::string gName = "CP932";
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
  Converter decode;  // ANSI -> UTF-16LE
  Converter encode;  // UTF-16LE -> ANSI
};

Converters& CurrentConverters() {
  thread_local Converters converters;
  std::lock_guard<std::mutex> lock(gNameMutex);
  if (converters.generation != gGeneration) {
    converters.decode.Open("UTF-16LE", gName.c_str());
    converters.encode.Open(gName.c_str(), "UTF-16LE");
    converters.generation = gGeneration;
  }
  return converters;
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
  Converter& decoder = CurrentConverters().decode;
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
