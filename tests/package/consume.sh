#!/usr/bin/env bash
# The exchange library as a tool author gets it: installs a configured and built tree of this
# project into a fresh prefix, then builds the example tools (examples/mirror, examples/offset,
# examples/label) against that installed package alone, with the toolchain file the package
# installed, and runs their tests, written with the package's jwwgaibu_add_tool_test (the
# Windows build through the toolchain's emulator, Wine). A native package is also used from
# clang++, whose programs must link a GCC-built library; its jwtool must run.
#
#   tests/package/consume.sh BUILD_DIR WORK_DIR [TOOLCHAIN_FILE]
set -euo pipefail

if (($# < 2 || $# > 3)); then
  echo "usage: $0 BUILD_DIR WORK_DIR [TOOLCHAIN_FILE]" >&2
  exit 64
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 work=$(realpath -m "$2")
toolchain=()

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
echo "installed: $(cd "$work/prefix" && find . -type f | sort | xargs)"

# The kit: samples, the test function, the toolchain files, jwtool.
for file in share/doc/jwwgaibu/samples/floor-plan.txt lib/cmake/jwwgaibu/jwwgaibuTesting.cmake \
    lib/cmake/jwwgaibu/toolchains/mingw-w64-x86_64.cmake \
    lib/cmake/jwwgaibu/toolchains/mingw-w64-i686.cmake bin/jwtool"$( (($# == 3)) && echo .exe)"; do
  [[ -f $work/prefix/$file ]] || { echo "the package lacks $file" >&2; exit 1; }
done
# Tools are built with the toolchain file the package installed, not this tree's.
installed_toolchains=$work/prefix/lib/cmake/jwwgaibu/toolchains
(($# == 3)) && toolchain=(-DCMAKE_TOOLCHAIN_FILE="$installed_toolchains/$(basename "$3")")
if (($# == 2)); then
  "$work/prefix/bin/jwtool" svg "$work/prefix/share/doc/jwwgaibu/samples/floor-plan.txt" \
    "$work/floor-plan.svg"
  grep -q "<svg" "$work/floor-plan.svg"
fi

# Installed headers are for tool authors: no test hook in them.
if grep -rn "TestAccess\|friend struct" "$work/prefix/include"; then
  echo "the installed headers name a test hook" >&2
  exit 1
fi

# build_example NAME FOLDER CMAKE-ARGS...: configures, builds and tests one example from the
# prefix alone: the example never sees this source tree.
build_example() {
  local name=$1 folder=$2; shift 2
  cmake -S "$root/examples/$name" -B "$folder" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" \
    >"$folder.configure.log" 2>&1 || { cat "$folder.configure.log"; return 1; }
  cmake --build "$folder" >"$folder.build.log" 2>&1 || { cat "$folder.build.log"; return 1; }
  # The package hands on its arithmetic rule: the tool's own code never fuses a * b + c.
  grep -q -- "-ffp-contract=off" "$folder/compile_commands.json" ||
    { echo "$name: the package gave its users no -ffp-contract=off" >&2; return 1; }
  ctest --test-dir "$folder" --output-on-failure
}

for example in mirror offset label; do
  build_example "$example" "$work/$example" "${toolchain[@]}"
done
if ((${#toolchain[@]} == 0)) && command -v clang++ >/dev/null; then
  for example in mirror offset label; do
    build_example "$example" "$work/$example-clang" -DCMAKE_CXX_COMPILER=clang++
  done
fi
