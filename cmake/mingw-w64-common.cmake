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
# CTest runs the Windows test programs under Wine, the first one found that starts here.
# Debian's `wine` starts 32- and 64-bit programs alike, but through the 32-bit loader, which
# a kernel that runs no 32-bit programs refuses ("Exec format error"); a 64-bit build then
# runs under the 64-bit loader itself, with WINELOADER naming it for the programs Wine starts.
# Only a Wine that started is kept in the cache, so a later configure looks again.
if(NOT JWWGAIBU_WINE)
  find_program(JWWGAIBU_WINE_COMMAND NAMES wine)
  find_program(JWWGAIBU_WINE64_LOADER NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine)
  set(candidates)
  if(JWWGAIBU_WINE_COMMAND)
    list(APPEND candidates "${JWWGAIBU_WINE_COMMAND}")
  endif()
  if(JWWGAIBU_WINE64_LOADER AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    list(APPEND candidates
      "${CMAKE_COMMAND}|-E|env|WINELOADER=${JWWGAIBU_WINE64_LOADER}|${JWWGAIBU_WINE64_LOADER}")
  endif()
  foreach(candidate IN LISTS candidates)
    string(REPLACE "|" ";" command "${candidate}")
    execute_process(COMMAND ${command} --version RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(JWWGAIBU_WINE "${command}" CACHE STRING "The Wine command that runs the Windows programs")
      break()
    endif()
  endforeach()
  get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
  get_property(warned GLOBAL PROPERTY JWWGAIBU_NO_WINE_WARNED)
  if(NOT JWWGAIBU_WINE AND NOT in_try_compile AND NOT warned)
    set_property(GLOBAL PROPERTY JWWGAIBU_NO_WINE_WARNED ON)
    message(WARNING "No Wine that starts here: the Windows programs build but their tests "
      "cannot run (install Debian's wine and wine64; a 32-bit build needs a kernel that runs "
      "32-bit programs)")
  endif()
endif()
if(JWWGAIBU_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${JWWGAIBU_WINE})
endif()
