#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES.txt for statically linked Windows programs, from their link maps
# (ld -Map): every archive member and start-up object the linker took is sorted into a known
# component, and the notice names each program's components with their licences, followed by
# the licence texts. An input that belongs to no known component, or to a copyleft library,
# fails the run: nothing reaches a release without its notice, and nothing under GPL or LGPL
# reaches it at all.
#
#   dist/third-party-notices.sh TITLE PROGRAM=MAP... >THIRD-PARTY-NOTICES.txt
set -euo pipefail
licenses=$(cd "$(dirname "$0")/licenses" && pwd)

if (($# < 2)); then
  echo "usage: $0 TITLE PROGRAM=MAP..." >&2
  exit 64
fi
title=$1
shift

# The inputs one link map took: archives a member was taken from (an archive the linker only
# searched adds nothing), and object files loaded whole.
linked_inputs() {
  awk '
    /^Archive member included to satisfy reference by file/ { members = 1; next }
    /^(Discarded input sections|Memory Configuration|Allocating common symbols)/ { members = 0 }
    members && /^[^ \t]/ { sub(/\(.*$/, ""); print }
    /^LOAD .*\.o$/ { print $2 }
  ' "$1" | sort -u
}

# component INPUT: the component an input file belongs to (empty for the program's own code).
component() {
  local name=${1##*/}
  case $name in
    libq820_*.a|libjwwgaibu*.a|objects.a) return 0 ;;  # this project's own code
  esac
  case $1 in
    */CMakeFiles/*) return 0 ;;
  esac
  case $name in
    *quadmath*|*mpfr*|*gmp*) echo copyleft ;;
    libstdc++.a|libsupc++.a) echo libstdc++ ;;
    libgcc.a|libgcc_eh.a|crtbegin.o|crtend.o) echo libgcc ;;
    libwinpthread.a|libpthread.a) echo winpthreads ;;
    crt2.o|crt1.o|dllcrt2.o|libmingw32.a|libmingwex.a|libmoldname.a|libmsvcrt.a|libmsvcrt-os.a|libucrt*.a)
      echo mingw-w64-runtime ;;
    lib*.a) echo windows-import ;;  # the thunks of a Windows system DLL's import library
    *) echo "unknown:$1" ;;
  esac
}

describe() {
  case $1 in
    libstdc++) echo "GNU C++ standard library (GCC): GPL-3.0 with the GCC Runtime Library Exception 3.1" ;;
    libgcc) echo "GCC low-level runtime: GPL-3.0 with the GCC Runtime Library Exception 3.1" ;;
    winpthreads) echo "winpthreads (mingw-w64): MIT (expat)" ;;
    mingw-w64-runtime) echo "mingw-w64 C runtime start-up and support: ZPL-2.1, with the per-file notices of the mingw-w64 copyright file" ;;
    windows-import) echo "mingw-w64 import libraries of Windows system DLLs, call thunks only: ZPL-2.1" ;;
  esac
}

declare -A used=()
report=""
for pair in "$@"; do
  program=${pair%%=*} map=${pair#*=}
  [[ -s $map ]] || { echo "third-party-notices: no link map $map" >&2; exit 1; }
  declare -A parts=()
  while read -r input; do
    c=$(component "$input")
    case $c in
      "") ;;
      copyleft) echo "third-party-notices: $program links copyleft code: $input" >&2; exit 1 ;;
      unknown:*) echo "third-party-notices: $program links $input, which has no notice here" >&2; exit 1 ;;
      *) parts[$c]+=" ${input##*/}"; used[$c]=1 ;;
    esac
  done < <(linked_inputs "$map")
  report+=$'\n'"$program"$'\n'
  for c in libstdc++ libgcc winpthreads mingw-w64-runtime windows-import; do
    [[ -n ${parts[$c]:-} ]] && report+="  - $(describe "$c")"$'\n'"      (${parts[$c]# })"$'\n'
  done
  unset parts
done

licence_text() {  # licence_text TITLE FILE
  printf '\n%s\n\n' "==== $1 ===="
  cat "$licenses/$2"
}

printf '%s\n' "$title"
cat <<'EOF'

q820 is under the MIT licence (see LICENSE). Each program below is one statically linked
executable; besides q820's own code it holds the libraries listed under its name, as its
link map shows. Their licences follow. None of them is under the GPL or LGPL without an
exception that covers this use.
EOF
printf '%s' "$report"
if [[ -n ${used[libstdc++]:-}${used[libgcc]:-} ]]; then
  licence_text "GCC Runtime Library Exception 3.1 (libstdc++, libgcc)" GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt
  licence_text "GNU General Public License 3.0 (libstdc++, libgcc, under the exception above)" GPL-3.0.txt
fi
if [[ -n ${used[mingw-w64-runtime]:-}${used[winpthreads]:-}${used[windows-import]:-} ]]; then
  licence_text "mingw-w64 (runtime, winpthreads, import libraries): copyright and licences per file" mingw-w64.txt
fi
