# JWWGAIBU_PORTABLE_ARITHMETIC: the extended and quadruple formats of the exact steps
# (common/ExactFloat.h) in portable software arithmetic instead of the compiler's hardware
# types. Both give the same bits; the hardware types exist only with GCC and Clang on x86
# (an 80-bit `long double` and `__float128`), so elsewhere the option is forced on.
include(CheckCXXSourceCompiles)
option(JWWGAIBU_PORTABLE_ARITHMETIC
  "Software extended and quadruple arithmetic even where the compiler has the hardware types" OFF)
set(CMAKE_REQUIRED_INCLUDES ${PROJECT_SOURCE_DIR})
check_cxx_source_compiles([=[
#include "common/ExactFloat.h"
#if !JWWGAIBU_HARDWARE_TYPES
#error no hardware extended and quadruple types
#endif
int main() {}
]=] JWWGAIBU_HARDWARE_ARITHMETIC)
unset(CMAKE_REQUIRED_INCLUDES)
if(NOT JWWGAIBU_HARDWARE_ARITHMETIC AND NOT JWWGAIBU_PORTABLE_ARITHMETIC)
  message(STATUS "No 80-bit long double and __float128 here: JWWGAIBU_PORTABLE_ARITHMETIC forced ON")
  set(JWWGAIBU_PORTABLE_ARITHMETIC ON CACHE BOOL
    "Software extended and quadruple arithmetic even where the compiler has the hardware types" FORCE)
endif()
