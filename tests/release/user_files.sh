#!/usr/bin/env bash
# Checks what a user reads and runs in a release archive: the guide's install step lists
# exactly the files the archive holds, and the launcher keeps the lines the host reads (the
# description on line 1 and the directive lines up to "REM #e") byte for byte, in code page
# 932 with CR LF, before "@echo off" and the program line.
#
#   tests/release/user_files.sh ARCHIVE.zip
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 ARCHIVE.zip" >&2
  exit 64
fi
archive=$1
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$archive" -d "$work"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d)

# The archive's files, relative to its folder.
(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/archive.list"
# The guide's list: the lines of install step 1 indented by seven blanks that start with a
# file name, from "次の" to the line after the list.
tail -c +4 "$folder/README-ja.txt" | tr -d '\r' |
  awk '/^  1\. / { inside = 1 } /^  2\. / { inside = 0 }
       inside && /^       [^ ]/ { print $1 }' |
  sed 's|\\|/|g' | LC_ALL=C sort >"$work/guide.list"
if ! diff -u "$work/archive.list" "$work/guide.list" >"$work/list.diff"; then
  fail "README-ja.txt's install list differs from the archive (- archive, + guide):"
  sed -n '3,$p' "$work/list.diff"
fi
# The guide names the count it lists.
count=$(wc -l <"$work/archive.list")
grep -q "次の $count つのファイル" "$folder/README-ja.txt" ||
  fail "README-ja.txt does not say the folder holds $count files"

printf '%s\r\n' 'REM 寸法値が離れた線長寸法線を作図 (q820)' 'REM #jww' 'REM #cd' \
  'REM #1ln 計測する線を指示してください' 'REM #2 寸法線の位置を指示してください' \
  'REM #3 寸法値の位置（文字の左下）を指示してください' 'REM #e' '@echo off' \
  '"%~dp0q820.exe"' | iconv -f UTF-8 -t CP932 >"$work/q820.bat"
cmp -s "$work/q820.bat" "$folder/q820.bat" ||
  fail "q820.bat is not the host's lines followed by @echo off and the program line"

((failures == 0)) && echo "user files: the guide lists the $count files; the launcher keeps the host's lines"
((failures == 0))
