#!/usr/bin/env bash
# Runs the Linux and the Windows build of q820-batch on copies of every batch fixture case
# and requires the same exit code, the same stderr and byte-identical JWC_TEMP.TXT and
# q731.dat from both. The Windows program runs under Wine with the Japanese locale (ANSI code
# page 932) in the caller's WINEPREFIX. The copies sit in folders with Japanese names, so the
# folder reaches both programs through their Unicode command line.
#
#   bash tests/app/batch_compare.sh NATIVE_BATCH WINDOWS_BATCH_EXE
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 NATIVE_BATCH WINDOWS_BATCH_EXE" >&2
  exit 64
fi
native=$1
windows=$2
# The second program may also be another native build (a path not ending in ".exe"): it then
# runs directly, with the same paths as the first.
run_second() { if [[ $windows == *.exe ]]; then wine "$windows" "$@"; else "$windows" "$@"; fi; }
second_path() { if [[ $windows == *.exe ]]; then winepath -w "$1"; else printf '%s\n' "$1"; fi; }
cases=$(cd "$(dirname "$0")/../fixtures/app/batch" && pwd)
export WINEDEBUG=-all LANG=ja_JP.UTF-8

work=$(mktemp -d /tmp/q820-batch-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
for case_dir in "$cases"/*/; do
  name=$(basename "$case_dir")
  folder="$name-寸法"
  for side in linux windows; do
    mkdir -p "$work/$side/$folder"
    cp "$case_dir"input/* "$work/$side/$folder/"
  done

  linux_code=0
  "$native" "$work/linux/$folder" 2>"$work/linux/$name.stderr" >/dev/null || linux_code=$?
  windows_code=0
  run_second "$(second_path "$work/windows/$folder")" \
    2>"$work/windows/$name.stderr" >/dev/null || windows_code=$?

  problems=()
  ((linux_code == windows_code)) || problems+=("exit code $linux_code on Linux, $windows_code on Windows")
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

((failures == 0)) || { echo "$failures case(s) differ between Linux and Windows"; exit 1; }
echo "Linux and Windows q820-batch agree on every case"
