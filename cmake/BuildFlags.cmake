# The compiler and linker flags of this project's own builds. They are set on the targets
# this project defines (q820_apply_build_flags, called once every target exists), never for
# a whole directory: when the project is added to another one (add_subdirectory,
# FetchContent) the other project's targets keep their own flags, and the jwwgaibu targets
# hand none of these on to their users but one: floating-point contraction off (below).

# The flags below are GCC's and Clang's (MinGW's too); another compiler (Visual C++) gets none
# of them but the contraction rule, and builds with its own defaults.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(Q820_GNU_FLAGS ON)
else()
  set(Q820_GNU_FLAGS OFF)
endif()

# No floating-point contraction: `a * b + c` is a product rounded to double, then a sum rounded
# to double, never one fused multiply-add rounded once, so every CPU writes the same digits
# (GCC fuses by default wherever the CPU has the instruction, as on aarch64 or x86 with FMA).
# Each library of this project carries it as a usage requirement, in the installed package
# too, so a tool built against jwwgaibu computes as the library does; the generator
# expressions are read with the user's compiler. Visual C++ contracts only with /fp:contract.
set(Q820_NO_CONTRACTION
  $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-ffp-contract=off>
  $<$<CXX_COMPILER_ID:MSVC>:/fp:precise>)

# What every target of this project compiles with.
add_library(q820_compile_flags INTERFACE)
target_compile_options(q820_compile_flags INTERFACE ${Q820_NO_CONTRACTION})
if(Q820_GNU_FLAGS)
  target_compile_options(q820_compile_flags INTERFACE -Wall -Wextra
    # Reproducible outputs: no build or source folder is written into an object file (assertion
    # messages name files relative to the tree), whatever folder the tree is built in.
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()

# 64-bit file offsets on 32-bit Linux as well: files past 2 GB, and the lock commands of open
# file descriptions, which take the 64-bit lock record whatever the build (with the 32-bit
# one the kernel reads another lock than the one asked for, and a lock waits for itself).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_compile_definitions(q820_compile_flags INTERFACE _FILE_OFFSET_BITS=64)
endif()

# The test command turns every warning into an error in this project's own sources; a build
# by hand only warns, and GoogleTest's sources (compiled here in the cross builds) only warn.
add_library(q820_own_source_flags INTERFACE)
if(Q820_WARNINGS_AS_ERRORS AND Q820_GNU_FLAGS)
  target_compile_options(q820_own_source_flags INTERFACE -Werror)
endif()
if(Q820_SANITIZE AND NOT Q820_GNU_FLAGS)
  message(FATAL_ERROR "Q820_SANITIZE needs GCC or Clang")
endif()
if(Q820_SANITIZE)
  target_compile_options(q820_compile_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # GCC's "may be used uninitialized" is unreliable with the sanitizers' instrumentation (GCC
  # 12 reports it inside std::function in <regex>); the sanitizers check the real thing.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(q820_compile_flags INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
# The sanitizer and fuzz builds keep their assertions whatever the build type says: that is
# where a broken invariant should stop the run.
if(Q820_SANITIZE OR Q820_BUILD_FUZZ)
  target_compile_options(q820_compile_flags INTERFACE $<IF:$<BOOL:${Q820_GNU_FLAGS}>,-UNDEBUG,/UNDEBUG>)
endif()
# Windows 7 (0x0601), the oldest system the user guide names: the headers declare nothing
# newer, so a function of a later system is looked up when the program runs.
if(WIN32)
  target_compile_definitions(q820_compile_flags INTERFACE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

# What every program of this project links with.
add_library(q820_link_flags INTERFACE)
if(Q820_SANITIZE)
  target_link_options(q820_link_flags INTERFACE -fsanitize=address,undefined)
endif()
if(WIN32 AND Q820_GNU_FLAGS)
  # One self-contained executable per program: no MinGW, libstdc++ or libgcc DLLs.
  # No link time in the PE header: the same commit gives the same bytes.
  target_link_options(q820_link_flags INTERFACE
    -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
endif()

# Gives every library and program defined in `folder` and the folders below it (GoogleTest's
# sources too, in the MinGW builds) the flags above. Libraries take them through
# $<BUILD_INTERFACE:...>, so an installed or added jwwgaibu carries none of them but
# Q820_NO_CONTRACTION, which they hand on to their users.
function(q820_apply_build_flags folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${folder}" NORMALIZE own)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE q820_compile_flags q820_link_flags)
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:q820_compile_flags>)
      target_compile_options(${target} INTERFACE ${Q820_NO_CONTRACTION})
    else()
      continue()
    endif()
    if(own)
      target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:q820_own_source_flags>)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS folders)
    q820_apply_build_flags(${subfolder})
  endforeach()
endfunction()
