#!/usr/bin/env bash
# jwtool new as a tool author meets it: the project it writes into an empty folder configures,
# builds and passes its tests at once with each preset named, against the installed packages
# (the Windows presets under Wine). Each PRESET=PACKAGE_PREFIX puts that package where the
# written presets look for it: PREFIX itself for native, PREFIX-PRESET for the others.
#
#   tests/package/new_tool.sh WORK_DIR PREFIX PRESET=PACKAGE_PREFIX...
set -euo pipefail

if (($# < 3)); then
  echo "usage: $0 WORK_DIR PREFIX PRESET=PACKAGE_PREFIX..." >&2
  exit 64
fi
work=$(realpath -m "$1") prefix=$(realpath "$2")
shift 2
rm -rf "$work"
mkdir -p "$work"

# As on a tool author's machine: the package's toolchain files find a Wine that starts here
# by themselves, without the 64-bit launcher the test command puts first on PATH.
PATH=$(tr ':' '\n' <<<"$PATH" | grep -v '/tests/e2e/wine64-only$' | paste -sd:)

start=$SECONDS
"$prefix/bin/jwtool" new fence "$work/fence"
cd "$work/fence"
for pair in "$@"; do
  preset=${pair%%=*} package=$(realpath "${pair#*=}")
  place=$prefix
  [[ $preset == native ]] || place=$prefix-$preset
  if [[ $place != "$package" ]]; then
    [[ ! -e $place || -L $place ]] || { echo "$preset: $place is another package" >&2; exit 64; }
    ln -sfn "$package" "$place"
  fi
  cmake --preset "$preset" >"$work/$preset.configure.log" 2>&1 ||
    { cat "$work/$preset.configure.log"; exit 1; }
  cmake --build --preset "$preset" >"$work/$preset.build.log" 2>&1 ||
    { cat "$work/$preset.build.log"; exit 1; }
  ctest --preset "$preset"
  echo "jwtool new to a passing $preset preset: $((SECONDS - start)) s"
done
