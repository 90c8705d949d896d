#!/usr/bin/env bash
# Writes the files a user installs into OUT_DIR, in the form the host and Windows expect:
#   q820.bat       code page 932 with CR LF: the host reads a batch file's header lines in
#                  the ANSI code page, and cmd.exe wants CR LF;
#   README-ja.txt  UTF-8 with a byte-order mark and CR LF, so that every Notepad opens it
#                  as UTF-8.
# The sources beside this script stay UTF-8 with LF, readable in the repository.
#
#   dist/make-dist-files.sh OUT_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")" && pwd)
out=$1
mkdir -p "$out"

# Each file is written under a temporary name and renamed, so a failed conversion (a
# character code page 932 cannot hold) leaves no half-written file for packaging.
sed 's/$/\r/' "$source_dir/q820.bat.in" | iconv -f UTF-8 -t CP932 >"$out/q820.bat.part"
mv "$out/q820.bat.part" "$out/q820.bat"

{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$source_dir/README-ja.txt"; } >"$out/README-ja.txt.part"
mv "$out/README-ja.txt.part" "$out/README-ja.txt"
