#!/usr/bin/env bash
# Every function a program imports statically must be on the list of functions that the
# system DLLs of Windows Vista export: a newer one stops the program from starting on an older
# system ("entry point not found"). The programs look newer functions up when they run.
#
#   tests/win32/vista_imports.sh OBJDUMP ALLOW_LIST PROGRAM...        all must pass
#   tests/win32/vista_imports.sh --expect-refusal OBJDUMP ALLOW_LIST PROGRAM
#                                 the check itself: PROGRAM imports a newer function
set -euo pipefail

expect_refusal=0
if [[ ${1:-} == --expect-refusal ]]; then expect_refusal=1; shift; fi
if (($# < 3)); then
  echo "usage: $0 [--expect-refusal] OBJDUMP ALLOW_LIST PROGRAM..." >&2
  exit 64
fi
objdump=$1 allow_list=$2
shift 2
allowed=$(grep -vE '^(#|$)' "$allow_list" | LC_ALL=C sort -u)

# "DLL FUNCTION" per import, the DLL in capitals; an import by number shows as its number.
imports_of() {
  "$objdump" -p "$1" | awk '
    /DLL Name:/ { dll = toupper($3); next }
    /^$/ { next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll, $NF }
    /^[^\t]/ { dll = "" }' | LC_ALL=C sort -u
}

refused=0
for program in "$@"; do
  imports=$(imports_of "$program")
  if [[ -z $imports ]]; then
    echo "FAIL $(basename "$program"): no imports read"
    exit 1
  fi
  newer=$(LC_ALL=C comm -23 <(echo "$imports") <(echo "$allowed"))
  if [[ -n $newer ]]; then
    echo "REFUSED $(basename "$program") imports what is not on the list:"
    sed 's/^/  /' <<<"$newer"
    refused=1
  else
    echo "ok $(basename "$program"): $(wc -l <<<"$imports") imports, all on the list"
  fi
done
((refused == expect_refusal))
