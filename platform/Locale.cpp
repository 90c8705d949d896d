// The locale's number separators, with an override for tests.
#include "platform/Locale.h"

#include <atomic>
#include <cstdint>

#include "platform/OsInterface.h"

namespace platform {
namespace {

// The override packed into one word (flag, decimal, thousands) so that the formatting
// functions, called for every number written, read it without a lock.
constexpr std::uint64_t kOverrideSet = std::uint64_t{1} << 32;
std::atomic<std::uint64_t> gOverride{0};

}  // namespace

NumberSeparators LocaleSeparators() {
  const std::uint64_t packed = gOverride.load(std::memory_order_relaxed);
  if (!(packed & kOverrideSet)) {
    // Read once, like the toolkit's format settings taken at program start.
    static const NumberSeparators user = os::UserLocaleSeparators();
    return user;
  }
  NumberSeparators separators;
  separators.decimal = static_cast<char16_t>(packed >> 16);
  separators.thousands = static_cast<char16_t>(packed);
  return separators;
}

void SetLocaleSeparators(NumberSeparators separators) {
  gOverride.store(kOverrideSet | std::uint64_t{separators.decimal} << 16 | separators.thousands,
                  std::memory_order_relaxed);
}

void ResetLocaleSeparators() { gOverride.store(0, std::memory_order_relaxed); }

}  // namespace platform
