#!/usr/bin/env bash
# The exchange library as a tool author gets it: installs a configured and built tree of this
# project into a fresh prefix, then builds the example tool (examples/mirror) against that
# installed package alone, with the same toolchain, and runs its tests (the Windows build
# through the toolchain's emulator, Wine).
#
#   tests/package/consume.sh BUILD_DIR WORK_DIR [TOOLCHAIN_FILE]
set -euo pipefail

if (($# < 2 || $# > 3)); then
  echo "usage: $0 BUILD_DIR WORK_DIR [TOOLCHAIN_FILE]" >&2
  exit 64
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 work=$2
toolchain=()
(($# == 3)) && toolchain=(-DCMAKE_TOOLCHAIN_FILE="$3")

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
echo "installed: $(cd "$work/prefix" && find . -type f | sort | xargs)"

# Only the prefix: the example never sees this source tree.
cmake -S "$root/examples/mirror" -B "$work/mirror" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/prefix" "${toolchain[@]}" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/mirror" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
ctest --test-dir "$work/mirror" --output-on-failure
