#!/usr/bin/env bash
# The one test command: sets up a fresh Debian machine, builds every toolchain and runs every
# test, one stage after another; the `stage` lines at the end are the whole list, and
# `--list` prints it.
#
#   bash scripts/test.sh            (every stage; build folders under ./build)
#   bash scripts/test.sh native tidy (only the stages named; --list names them all)
#   FUZZ_SECONDS=60 FUZZ_OTHER_SECONDS=20 bash scripts/test.sh   (reader, each other target)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${Q820_BUILD_ROOT:-$root/build}
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}
fuzz_other_seconds=${FUZZ_OTHER_SECONDS:-20}

chosen=("$@")
listing=false
[[ ${1:-} == --list ]] && listing=true
$listing || bash "$root/scripts/setup.sh" || { echo "setup failed"; exit 1; }

passed=0
failed=0
skipped=0
failures=()
stage() {  # stage ID NAME COMMAND...: runs one stage, when chosen, and records its outcome
  local id=$1 name=$2; shift 2
  if $listing; then printf '%-10s %s\n' "$id" "$name"; return; fi
  if ((${#chosen[@]})) && [[ " ${chosen[*]} " != *" $id "* ]]; then return; fi
  echo
  echo "=== $name ==="
  local start=$SECONDS status=0
  "$@" || status=$?
  if ((status == 0)); then
    passed=$((passed + 1)); echo "--- $name: ok ($((SECONDS - start)) s)"
  elif ((status == 77)); then  # the stage cannot run on this machine, and said why
    skipped=$((skipped + 1)); echo "--- $name: SKIPPED ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1)); failures+=("$name"); echo "--- $name: FAILED ($((SECONDS - start)) s)"
  fi
}

configure() {  # configure DIR CMAKE-ARGS...: warnings stop the build
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQ820_WARNINGS_AS_ERRORS=ON "$@" \
    >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
}

configure_build() {  # configure_build DIR CMAKE-ARGS...
  local dir=$1; shift
  configure "$dir" "$@" || return 1
  cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; return 1; }
}

native_tests() {
  configure_build "$build/native" -DQ820_BUILD_BENCH=ON &&
    ctest --test-dir "$build/native" --output-on-failure -j "$jobs"
}

sanitized_tests() {
  configure_build "$build/asan" -DQ820_SANITIZE=ON &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir "$build/asan" --output-on-failure -j "$jobs"
}

# A throw-away Wine prefix for this run, Japanese locale so the ANSI code page is 932; the
# display and the Wine commands of tests/e2e/wine-session.sh.
source "$root/tests/e2e/wine-session.sh"
export WINEDEBUG=-all LANG=ja_JP.UTF-8
export WINEPREFIX=${WINEPREFIX:-$(mktemp -d /tmp/q820-wine.XXXXXX)}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts

# The batch runs and pictures of the build in DIR compared with the native build's.
compare_with_native() {  # compare_with_native DIR
  bash "$root/tests/app/batch_compare.sh" "$build/native/tools/q820-batch" "$1/tools/q820-batch.exe" &&
    bash "$root/tests/tools/svg_compare.sh" "$build/native/tools/jwtool" "$1/tools/jwtool.exe"
}

# A Windows build with the MinGW toolchain for ARCH, and its test programs under Wine: CTest
# runs them through the toolchain's emulator, and the dialog's own test creates windows, so
# Wine gets a virtual X display. With `compare`, the batch runs and pictures follow.
windows_build_tests() {  # windows_build_tests ARCH DIR [compare]
  local arch=$1 dir=$2 compare=${3:-}
  configure_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" || return 1
  if [[ $arch == i686 ]] && ! runs_32bit_programs; then
    echo "this machine's kernel runs no 32-bit programs: the 32-bit build is built, not run"
    return 77
  fi
  (
    start_display "$build" || exit 1
    trap '[[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null; wineserver -k 2>/dev/null' EXIT
    wineboot -i >/dev/null 2>&1
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" || exit 1
    [[ -z $compare ]] || compare_with_native "$dir"
  )
}

windows_tests() { windows_build_tests x86_64 "$build/mingw"; }

# The 32-bit Windows build under 32-bit Wine, in a prefix of its own (as on 32-bit Windows).
windows_x86_tests() {
  WINEPREFIX=$build/wine32 WINEARCH=win32 windows_build_tests i686 "$build/mingw32" compare
}

# The release archives of the tested x64 and x86 builds, and again from builds in folders of
# their own: the programs, the archive and its checksums must be the same bytes.
reproducible_release() {
  local pair toolchain tested again file
  for pair in x86_64:mingw i686:mingw32; do
    toolchain=$root/cmake/mingw-w64-${pair%%:*}.cmake tested=$build/${pair#*:} again=$build/again-${pair%%:*}
    cmake --build "$tested" --target release || return 1
    configure_build "$again" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DJWWGAIBU_BUILD_TESTS=OFF &&
      cmake --build "$again" --target release >/dev/null || return 1
    for file in app/win32/q820.exe tools/q820-batch.exe tools/jwtool.exe release/SHA256SUMS \
                "release/$(cd "$tested/release" && ls -- *.zip)"; do
      cmp "$tested/$file" "$again/$file" || return 1
      echo "same $(basename "$tested")/$file"
    done
    (cd "$tested/release" && sha256sum -c SHA256SUMS) || return 1
    bash "$root/tests/release/user_files.sh" "$tested/release/"*.zip || return 1
  done
}

# The guide's recipe for the library alone (the `library` preset: no programs, no tests),
# installed into DIR/prefix: it still carries jwtool, whose `new` starts the tool below.
library_only_package() {  # library_only_package DIR
  configure_build "$1" -DJWWGAIBU_BUILD_PROGRAMS=OFF -DJWWGAIBU_BUILD_TESTS=OFF &&
    cmake --install "$1" --prefix "$1/prefix" >/dev/null || return 1
  [[ -x $1/prefix/bin/jwtool ]] || { echo "the library-only package has no jwtool"; return 1; }
}

# The exchange library installed as a package, and the example tools built against it with
# both toolchains (the Windows build tested under Wine) and with clang++; then the library
# taken into another project as a folder (add_subdirectory and FetchContent), and a tool from
# the library-only package's `jwtool new` passing with its native and mingw-x64 presets.
installed_package() {
  bash "$root/tests/package/consume.sh" "$build/native" "$build/package-native" &&
    bash "$root/tests/package/as_folder.sh" "$build/package-folder" &&
    bash "$root/tests/package/consume.sh" "$build/mingw" "$build/package-mingw" \
      "$root/cmake/mingw-w64-x86_64.cmake" &&
    library_only_package "$build/library" &&
    bash "$root/tests/package/new_tool.sh" "$build/package-new" "$build/library/prefix" \
      native="$build/library/prefix" mingw-x64="$build/package-mingw/prefix" &&
    bash "$root/tests/release/no_copyleft.sh" --package "$build/package-native/prefix" \
      --package "$build/package-mingw/prefix" \
      --program "$build/native/tools/q820-batch" --program "$build/native/tools/jwtool"
}

batch_compare() { compare_with_native "$build/mingw"; }

# Every C++ file of the tree in the project's format (.clang-format).
source_format() {
  (cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
}

# clang-tidy's checks (.clang-tidy) over the product code, warnings as errors: the native
# build's files, then the Windows files (`/win32/`) as the MinGW x64 build compiles them.
clang_tidy() {
  local files
  configure "$build/tidy" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DJWWGAIBU_BUILD_TESTS=OFF || return 1
  mapfile -t files < <(cd "$root" && git ls-files 'common/*.cpp' 'platform/*.cpp' \
    'jwwgaibu/*.cpp' 'app/*.cpp' 'tools/*.cpp' | grep -v -e '/win32/' -e '^tools/[a-z]*/')
  run_tidy "$build/tidy" "${files[@]}" || return 1
  configure "$build/tidy-mingw" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DJWWGAIBU_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" || return 1
  mapfile -t files < <(cd "$root" && git ls-files '*/win32/*.cpp' | grep -v '^tests/')
  # Clang parses them for the MinGW target with MinGW's C++ library and Windows headers (and
  # its own compiler headers, not GCC's).
  local compiler dir target=(-extra-arg=--target=x86_64-w64-mingw32)
  compiler=$(grep -m1 -o '"command": "[^ ]*' "$build/tidy-mingw/compile_commands.json" | cut -d'"' -f4)
  while read -r dir; do
    [[ $dir == */include/c++* || $dir == */x86_64-w64-mingw32/include ]] &&
      target+=(-extra-arg-before=-isystem"$dir")
  done < <(echo | "$compiler" -xc++ -E -v - 2>&1 | sed -n '/^#include <...>/,/^End of/s/^ //p')
  run_tidy "$build/tidy-mingw" "${target[@]}" "${files[@]}"
}

run_tidy() {  # run_tidy BUILD_DIR [OPTIONS] FILES...: the build's compile commands, quiet
  local dir=$1; shift
  (cd "$root" && run-clang-tidy -quiet -j "$jobs" -p "$dir" \
    -header-filter="^$root/(common|platform|jwwgaibu|app|tools)/" "$@") \
    >"$dir.tidy.log" 2>&1 || { grep -E -A3 'warning:|error:' "$dir.tidy.log" | head -n 80; return 1; }
}

fuzz_targets() {
  bash "$root/tests/fuzz/run.sh" "$build/fuzz" "$fuzz_seconds" "$fuzz_other_seconds"
}

end_to_end() {
  bash "$root/tests/e2e/run.sh" "$build/mingw" "$build/native"
}

# The portable extended and quadruple arithmetic, forced on x86: every native test, and the
# batch runs and pictures byte-identical with the hardware build's.
portable_arithmetic() {
  configure_build "$build/portable" -DJWWGAIBU_PORTABLE_ARITHMETIC=ON &&
    ctest --test-dir "$build/portable" --output-on-failure -j "$jobs" &&
    bash "$root/tests/app/batch_compare.sh" "$build/native/tools/q820-batch" \
      "$build/portable/tools/q820-batch" &&
    bash "$root/tests/tools/svg_compare.sh" "$build/native/tools/jwtool" "$build/portable/tools/jwtool"
}

# long double as double (GCC's -mlong-double-64), as with Visual C++: the library, the
# programs and their test programs build and pass; its package asks its users for the same
# model, and a new tool built against it passes.
long_double_64() {
  local dir=$build/long-double-64 package=$build/package-long-double-64
  configure_build "$dir" -DCMAKE_CXX_FLAGS=-mlong-double-64 &&
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" &&
    cmake --install "$dir" --prefix "$package/prefix" >/dev/null &&
    grep -q 'INTERFACE_COMPILE_OPTIONS ".*-mlong-double-64' \
      "$package/prefix/lib/cmake/jwwgaibu/jwwgaibuTargets.cmake" &&
    bash "$root/tests/package/new_tool.sh" "$package/new" "$package/prefix" \
      long-double-64="$package/prefix"
}

# Linux on another CPU (CPU: aarch64, i686) with Debian's cross compiler, under qemu-user:
# every test program, and the batch runs and pictures byte-identical with the x86-64 build's
# (through small scripts that start qemu).
cross_linux_tests() {  # cross_linux_tests CPU QEMU
  local cpu=$1 qemu=$2 dir="$build/$1"
  # One test is left out: the cross C libraries have no iconv modules for CP1252.
  configure_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$cpu-linux-gnu.cmake" &&
    GTEST_FILTER=-CodePage.SettingOnPosix ctest --test-dir "$dir" --output-on-failure -j "$jobs" ||
    return 1
  local program
  for program in tools/q820-batch tools/jwtool tests/app/batch_runs; do
    printf '#!/bin/sh\nexec %s -L /usr/%s-linux-gnu "%s" "$@"\n' \
      "$qemu" "$cpu" "$dir/$program" >"$dir/${program##*/}-qemu"
    chmod +x "$dir/${program##*/}-qemu"
  done
  bash "$root/tests/app/batch_compare.sh" "$build/native/tools/q820-batch" "$dir/q820-batch-qemu" &&
    bash "$root/tests/tools/svg_compare.sh" "$build/native/tools/jwtool" "$dir/jwtool-qemu"
}

# Whole runs of generated drawings and settings in every build the stages before made, each
# build's files byte-identical with the x86-64 hardware build's; Wine's file work is slow, so
# the Windows build runs the first 300 cases.
differential_runs() {
  local app=tests/app
  bash "$root/tests/app/batch_differential.sh" 32 3000 "$build/native/$app/batch_case_generator" \
    "$build/native/$app/batch_runs" "$build/portable/$app/batch_runs" \
    "$build/long-double-64/$app/batch_runs" "$build/aarch64/batch_runs-qemu" \
    "$build/i686/batch_runs-qemu" "$build/mingw/$app/batch_runs.exe:300"
}

# common/ and jwwgaibu/ are ISO C++20 (the extensions only behind the hardware types' guards):
# every source compiles with -pedantic-errors on GCC and on Clang.
pedantic_sources() {
  local compiler source
  for compiler in g++ clang++; do
    for source in "$root"/common/*.cpp "$root"/jwwgaibu/*.cpp; do
      "$compiler" -std=c++20 -pedantic-errors -Wall -Wextra -fsyntax-only -I"$root" "$source" ||
        { echo "$compiler -pedantic-errors: $source"; return 1; }
    done
  done
}

mkdir -p "$build"
stage format "source format (clang-format)" source_format
stage native "native tests" native_tests
stage tidy "clang-tidy over the product code (Linux and Windows files)" clang_tidy
stage pedantic "common/ and jwwgaibu/ compile with -std=c++20 -pedantic-errors (GCC, Clang)" pedantic_sources
stage asan "sanitized tests (ASan+UBSan)" sanitized_tests
stage portable "portable arithmetic forced on x86: native tests, batch runs and pictures identical" portable_arithmetic
stage ld64 "long double = double (-mlong-double-64) tests" long_double_64
stage aarch64 "aarch64 Linux under qemu: tests, batch runs and pictures identical" cross_linux_tests aarch64 qemu-aarch64
stage i686 "i686 (32-bit x86) Linux under qemu: tests, batch runs and pictures identical" cross_linux_tests i686 qemu-i386
stage windows "Windows tests under Wine" windows_tests
stage x86 "Windows x86 (32-bit) tests and batch runs under 32-bit Wine" windows_x86_tests
stage release "release archives reproducible (x64 and x86)" reproducible_release
stage package "jwwgaibu package: example tools built against the installed library and as a folder" installed_package
stage compare "Linux and Windows batch runs and pictures byte-identical" batch_compare
stage diffrun "whole runs of 3000 generated cases identical in every build" differential_runs
stage fuzz "fuzzing (reader ${fuzz_seconds} s, other targets ${fuzz_other_seconds} s each)" fuzz_targets
stage e2e "end-to-end q820.exe under Wine" end_to_end
$listing && exit 0

wineserver -k >/dev/null 2>&1 || true
echo
((failed)) && printf 'failed stage: %s\n' "${failures[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
((failed == 0))
