#!/usr/bin/env bash
# Regenerates platform/CodePage932Table.inc from Windows' own conversion of code page 932:
# builds tools/codepage/make_cp932_table.cpp with MinGW-w64 and runs it under Wine with the
# Japanese locale (ANSI code page 932). Run it by hand when the mapping is to be measured
# again; builds use the committed file and never need Wine.
#
#   bash tools/codepage/make-cp932-table.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/q820-cp932.XXXXXX)
trap 'rm -rf "$work"' EXIT

x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -o "$work/make_cp932_table.exe" \
  "$root/tools/codepage/make_cp932_table.cpp"
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all LANG=ja_JP.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
wine "$work/make_cp932_table.exe" >"$work/table.inc"
mv "$work/table.inc" "$root/platform/CodePage932Table.inc"
echo "wrote platform/CodePage932Table.inc"
