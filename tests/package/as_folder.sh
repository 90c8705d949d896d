#!/usr/bin/env bash
# The exchange library added to another project as a folder: a consumer project takes this
# source tree with add_subdirectory, or with FetchContent, and builds both example tools
# against the jwwgaibu::jwwgaibu target it gives. Only the library's three targets may be
# configured (no program, no test), and none of this project's flags may reach the
# consumer's own code. Native toolchain.
#
#   tests/package/as_folder.sh WORK_DIR
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 WORK_DIR" >&2
  exit 64
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(realpath -m "$1")
rm -rf "$work"
mkdir -p "$work"

for how in subdirectory fetchcontent; do
  folder=$work/$how
  cmake -S "$root/tests/package/consumer" -B "$folder" -DCMAKE_BUILD_TYPE=Release \
    -DJWWGAIBU_SOURCE="$root" -DHOW=$how -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    >"$folder.configure.log" 2>&1 || { cat "$folder.configure.log"; exit 1; }
  cmake --build "$folder" -j 2 >"$folder.build.log" 2>&1 || { cat "$folder.build.log"; exit 1; }
  # The consumer's own sources compile with the consumer's flags only.
  if grep -E '"command": "[^"]*(-Wextra|file-prefix-map)[^"]*examples/' \
      "$folder/compile_commands.json"; then
    echo "$how: this project's flags reach the consumer's code" >&2
    exit 1
  fi
  ctest --test-dir "$folder" --output-on-failure
done
