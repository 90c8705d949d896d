# Shared by the MinGW-w64 toolchain files: set TOOLCHAIN_PREFIX and CMAKE_SYSTEM_PROCESSOR,
# then include this file.
set(CMAKE_SYSTEM_NAME Windows)
# The posix-threads flavour: its libstdc++ has std::thread and friends for GoogleTest.
find_program(CMAKE_CXX_COMPILER NAMES ${TOOLCHAIN_PREFIX}-g++-posix ${TOOLCHAIN_PREFIX}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${TOOLCHAIN_PREFIX}-gcc-posix ${TOOLCHAIN_PREFIX}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TOOLCHAIN_PREFIX}-windres REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# CTest runs the Windows test programs under Wine (Debian's `wine` starts 32- and 64-bit
# programs alike).
find_program(Q820_WINE NAMES wine wine64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${Q820_WINE})
