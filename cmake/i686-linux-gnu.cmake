# Cross build for 32-bit x86 Linux with Debian's cross compiler (package g++-i686-linux-gnu);
# CTest runs the programs under qemu-user (package qemu-user), so they run on a kernel that
# starts no 32-bit programs. It checks the 32-bit sizes and the x87 long double beside SSE
# doubles of the 32-bit Windows build on any machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
find_program(CMAKE_CXX_COMPILER NAMES i686-linux-gnu-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES i686-linux-gnu-gcc REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# double arithmetic in SSE2 registers, as in the 32-bit Windows build (mingw-w64-i686.cmake).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# Programs linked statically: qemu-i386 7.2 hangs for good in a dynamically linked i386
# program as it starts a thread (a plain std::thread does it), while the static one runs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(Q820_QEMU_I386 NAMES qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${Q820_QEMU_I386} -L /usr/i686-linux-gnu)
