#!/usr/bin/env bash
# Draws every exchange fixture, and each batch case's result over its input, with the Linux
# and the Windows build of jwtool and requires byte-identical pictures. The Windows program
# runs under Wine in the caller's WINEPREFIX; each picture is drawn twice, so that replacing
# an existing picture is also exercised on both.
#
#   bash tests/tools/svg_compare.sh NATIVE_JWTOOL WINDOWS_JWTOOL_EXE
#   bash tests/tools/svg_compare.sh NATIVE_JWTOOL OTHER_NATIVE_JWTOOL   (another build of it)
set -euo pipefail

usage="NATIVE_JWTOOL WINDOWS_JWTOOL_EXE (or a second native build)"
source "$(dirname "$0")/../support/compare_programs.sh"
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
mkdir -p "$work/linux" "$work/windows"

failures=0
compare() {  # compare NAME JWTOOL-ARGUMENTS...: the last argument is the picture's file name
  local name=$1; shift
  local args=("$@") picture=${*: -1}
  unset 'args[${#args[@]}-1]'
  local winargs=() arg
  for arg in "${args[@]}"; do
    if [[ -e $arg ]]; then winargs+=("$(second_path "$arg")"); else winargs+=("$arg"); fi
  done
  for run in 1 2; do
    "$first" svg "${args[@]}" "$work/linux/$picture"
    run_second svg "${winargs[@]}" "$(second_path "$work/windows/$picture")"
  done
  if cmp -s "$work/linux/$picture" "$work/windows/$picture"; then
    echo "same $name"
  else
    failures=$((failures + 1))
    echo "FAIL $name: the pictures differ"
    diff "$work/linux/$picture" "$work/windows/$picture" | head -n 10 || true
  fi
}

for input in "$fixtures"/exchange/*.txt; do
  compare "$(basename "$input")" "$input" "$(basename "$input" .txt).svg"
done
compare "over fixture" --over "$fixtures/tools/over_input.txt" "$fixtures/tools/over_output.txt" over.svg
compare "echo over fixture" --over "$fixtures/tools/over_input.txt" \
  "$fixtures/tools/over_echo_output.txt" over-echo.svg
for case_dir in "$fixtures"/app/batch/*/; do
  name=$(basename "$case_dir")
  [[ -e $case_dir/expected/JWC_TEMP.TXT ]] || continue
  compare "$name over its input" --over "$case_dir/input/JWC_TEMP.TXT" \
    "$case_dir/expected/JWC_TEMP.TXT" "$name.svg"
done

((failures == 0)) || { echo "$failures picture(s) differ between $first_name and $second_name"; exit 1; }
echo "$first_name and $second_name jwtool svg agree on every picture"
