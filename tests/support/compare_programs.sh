# Sourced by the scripts that run two builds of one program on the same inputs and require
# the same results (tests/app/batch_compare.sh, tests/tools/svg_compare.sh). The caller gives
# its usage text and its arguments, FIRST_PROGRAM SECOND_PROGRAM; this sets
#   first, second          the two programs
#   first_name, second_name  what the messages call them ("Linux" and "Windows" for a Windows
#                          program, which runs under Wine in the caller's WINEPREFIX with the
#                          Japanese locale, so the ANSI code page is 932)
#   work                   a new folder, removed on exit
# and gives run_second (runs the second program) and second_path (a path as it sees it).
if (($# != 2)); then
  echo "usage: $0 $usage" >&2
  exit 64
fi
first=$1
second=$2
export WINEDEBUG=-all LANG=ja_JP.UTF-8
if [[ $second == *.exe ]]; then
  first_name=Linux second_name=Windows
  run_second() { wine "$second" "$@"; }
  second_path() { winepath -w "$1"; }
else  # another native build (another arithmetic, another CPU): the same paths as the first
  first_name="The first build" second_name="the second build"
  run_second() { "$second" "$@"; }
  second_path() { printf '%s\n' "$1"; }
fi

work=$(mktemp -d /tmp/q820-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
