#!/usr/bin/env bash
# Runs the Linux and the Windows build of q820-batch on copies of every batch fixture case
# and requires the same exit code, the same stderr and byte-identical JWC_TEMP.TXT and
# q731.dat from both. The Windows program runs under Wine with the Japanese locale (ANSI code
# page 932) in the caller's WINEPREFIX. The copies sit in folders with Japanese names, so the
# folder reaches both programs through their Unicode command line.
#
#   bash tests/app/batch_compare.sh NATIVE_BATCH WINDOWS_BATCH_EXE
#   bash tests/app/batch_compare.sh NATIVE_BATCH OTHER_NATIVE_BATCH   (another build of it)
set -euo pipefail

usage="NATIVE_BATCH WINDOWS_BATCH_EXE (or a second native build)"
source "$(dirname "$0")/../support/compare_programs.sh"
cases=$(cd "$(dirname "$0")/../fixtures/app/batch" && pwd)

failures=0
for case_dir in "$cases"/*/; do
  name=$(basename "$case_dir")
  folder="$name-寸法"
  for side in linux windows; do
    mkdir -p "$work/$side/$folder"
    cp "$case_dir"input/* "$work/$side/$folder/"
  done

  linux_code=0
  "$first" "$work/linux/$folder" 2>"$work/linux/$name.stderr" >/dev/null || linux_code=$?
  windows_code=0
  run_second "$(second_path "$work/windows/$folder")" \
    2>"$work/windows/$name.stderr" >/dev/null || windows_code=$?

  problems=()
  ((linux_code == windows_code)) ||
    problems+=("exit code $linux_code from $first_name, $windows_code from $second_name")
  cmp -s "$work/linux/$name.stderr" "$work/windows/$name.stderr" || problems+=("stderr differs")
  for file in JWC_TEMP.TXT q731.dat; do
    l="$work/linux/$folder/$file"
    w="$work/windows/$folder/$file"
    if [[ -e $l || -e $w ]]; then
      cmp -s "$l" "$w" 2>/dev/null || problems+=("$file differs")
    fi
  done

  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAIL $name: ${problems[*]}"
    for file in JWC_TEMP.TXT q731.dat; do
      diff <(od -c "$work/linux/$folder/$file" 2>/dev/null) \
           <(od -c "$work/windows/$folder/$file" 2>/dev/null) | head -n 20 || true
    done
  else
    echo "same $name (exit $linux_code)"
  fi
done

((failures == 0)) || { echo "$failures case(s) differ between $first_name and $second_name"; exit 1; }
echo "$first_name and $second_name q820-batch agree on every case"
