// FloatToText computed through the exact decimal expansion alone, without the shortcut
// FloatToText takes for most numbers; the same text for every x. The tests and the fuzz target
// compare the two (an internal header: not installed with the library).
#pragma once

#include <string>

namespace detail {
std::u16string FloatToTextExact(double x);
}  // namespace detail
