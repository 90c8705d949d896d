#!/usr/bin/env bash
# q820-batch and jwtool under an address-space limit too small for a large host file: each
# prints one line, exits with its own code, and both files stay exactly as they were. jwtool
# stores the file's 1.5 million lines; q820-batch keeps one line entity of them, but it too
# holds one text line at a time, and the file's last line (a comment of 60 million
# characters) does not fit.
#   bash out_of_memory.sh Q820_BATCH JWTOOL FIXTURES WORK
# (Not for sanitizer builds: their shadow memory cannot live under such a limit.)
set -euo pipefail
batch=$1 jwtool=$2 fixtures=$3 work=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work"
cp "$fixtures"/app/batch/worked_example/input/* .
awk 'BEGIN { for (i = 0; i < 1500000; i++) printf "%d 0 %d 100\r\n", i, i + 1 }' >>JWC_TEMP.TXT
{ printf 'h#'; head -c 60000000 /dev/zero | tr '\0' x; printf '\r\n'; } >>JWC_TEMP.TXT
echo old >OUT.TXT
md5sum JWC_TEMP.TXT q731.dat OUT.TXT >before.md5
check() {  # check EXPECTED-CODE MESSAGE COMMAND...
  local expected=$1 message=$2 code=0; shift 2
  (ulimit -v 150000; "$@") 2>err.txt || code=$?
  [[ $code == "$expected" ]] || { echo "$* exited $code, expected $expected"; cat err.txt; exit 1; }
  [[ $(wc -l <err.txt) == 1 ]] && grep -q "$message" err.txt || { cat err.txt; exit 1; }
  md5sum --quiet -c before.md5
  [[ $(ls | wc -l) == 5 ]] || { ls; exit 1; }  # no temporary file left
}
check 5 "メモリが足りません" "$batch" "$work"
check 3 "out of memory" "$jwtool" echo JWC_TEMP.TXT OUT.TXT
echo "out of memory handled"
