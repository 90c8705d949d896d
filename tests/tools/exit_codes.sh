#!/usr/bin/env bash
# The exit codes each tool's usage text lists (from the tool's own table) are the codes both
# READMEs give for it: README.md's table of exit codes for q820-batch and jwtool, and the
# library guide's jwtool row.
#
#   tests/tools/exit_codes.sh Q820_BATCH JWTOOL README JWWGAIBU_README
set -euo pipefail

if (($# != 4)); then
  echo "usage: $0 Q820_BATCH JWTOOL README JWWGAIBU_README" >&2
  exit 64
fi
batch=$1 jwtool=$2 readme=$3 guide=$4

# The codes of a usage text: its lines "  CODE  meaning".
usage_codes() { sed -n 's/^  \([0-9]\+\)  .*/\1/p' | sort -nu | xargs; }
# The codes of a README cell: every item that starts with a number, items separated by ";"
# or opened by "(".
cell_codes() { tr ';(' '\n\n' | sed -n 's/^ *\([0-9]\+\) .*/\1/p' | sort -nu | xargs; }
# The cell after the table row whose first cell is FIRST in FILE.
row_cell() {  # row_cell FILE FIRST
  grep -F "| $2 |" "$1" | head -n 1 | cut -d '|' -f 3
}

failures=0
same() {  # same WHAT EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "same $1: $2"
  else
    echo "FAIL $1: the usage text lists \"$2\", the README \"$3\""
    failures=$((failures + 1))
  fi
}

batch_codes=$("$batch" 2>&1 >/dev/null | usage_codes || true)
jwtool_codes=$("$jwtool" --help | usage_codes)
[[ -n $batch_codes && -n $jwtool_codes ]] || { echo "FAIL: a usage text lists no codes"; exit 1; }
same "q820-batch in README.md" "$batch_codes" "$(row_cell "$readme" '`q820-batch DIR`' | cell_codes)"
same "jwtool in README.md" "$jwtool_codes" "$(row_cell "$readme" '`jwtool`' | cell_codes)"
same "jwtool in the library guide" "$jwtool_codes" \
  "$(row_cell "$guide" '`jwtool --help`' | cell_codes)"
((failures == 0))
