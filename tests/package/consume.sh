#!/usr/bin/env bash
# The exchange library as a tool author gets it: installs a configured and built tree of this
# project into a fresh prefix, then builds the example tools (examples/mirror, examples/offset)
# against that installed package alone, with the same toolchain, and runs their tests (the
# Windows build through the toolchain's emulator, Wine). A native package is also used from
# clang++, whose programs must link a GCC-built library.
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
(($# == 3)) && toolchain=(-DCMAKE_TOOLCHAIN_FILE="$3")

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
echo "installed: $(cd "$work/prefix" && find . -type f | sort | xargs)"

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
    -DCMAKE_PREFIX_PATH="$work/prefix" "$@" >"$folder.configure.log" 2>&1 ||
    { cat "$folder.configure.log"; return 1; }
  cmake --build "$folder" >"$folder.build.log" 2>&1 || { cat "$folder.build.log"; return 1; }
  ctest --test-dir "$folder" --output-on-failure
}

for example in mirror offset; do
  build_example "$example" "$work/$example" "${toolchain[@]}"
done
if ((${#toolchain[@]} == 0)) && command -v clang++ >/dev/null; then
  for example in mirror offset; do
    build_example "$example" "$work/$example-clang" -DCMAKE_CXX_COMPILER=clang++
  done
fi
