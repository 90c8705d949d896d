# Cross build for 32-bit Windows (x86) with Debian's MinGW-w64 (package g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# double arithmetic in SSE2 registers, rounded to double at every step as on x64; the x87
# unit would keep excess precision and give other digits. long double stays x87 extended.
# (MinGW realigns the stack on entry wherever SSE is on, so callbacks from Windows are safe.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
