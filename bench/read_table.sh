#!/usr/bin/env bash
# Reading benchmarks against `awk '{n+=NF}'` on generated exchange files of every shape in
# bench/shapes.sh: one table per program (q820-batch, jwtool echo, jwtool svg, the streaming
# reader alone, OpenTempFile) of its time over awk's and its peak memory (/usr/bin/time -v's
# maximum resident set) over the file's size, every figure from this one run.
#
#   bash bench/read_table.sh BUILD [FILES_DIR] [SIZE_MB]
#
# Each figure is the best time and the largest peak of three runs (bench/shapes.sh makes the
# files). BUILD is a build folder with Q820_BUILD_BENCH=ON (tools/q820-batch, tools/jwtool,
# bench/read_alone, bench/make_drawing). Files are made in FILES_DIR (default
# /tmp/q820-read-table) when missing, SIZE_MB each (default 50); delete them afterwards.
set -euo pipefail

build=$(cd "$1" && pwd)
files=${2:-/tmp/q820-read-table}
size=${3:-50}
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/shapes.sh"
generator=${MAKE_DRAWING:-$build/bench/make_drawing}
mkdir -p "$files"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "seconds peak-KiB" of the command, the shortest time and the largest peak of three
# runs, or "- -" when a run fails. `prepare` (a function name, or true) runs before each run;
# exit codes in `accepted` count as runs.
best_of_three() {  # best_of_three PREPARE "ACCEPTED CODES" COMMAND...
  local prepare=$1 accepted=" $2 " best="" most=0 run code t m
  shift 2
  for run in 1 2 3; do
    "$prepare"
    code=0
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || code=$?
    [[ $accepted == *" $code "* ]] || { echo "- -"; return; }
    read -r t m < <(tail -n 1 "$work/time")  # after "Command exited with ..." on a refusal
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    ((m > most)) && most=$m
  done
  echo "$best $most"
}
measure() { best_of_three true 0 "$@"; }

# q820-batch writes over its folder's JWC_TEMP.TXT: a fresh copy before each run, with the
# worked example's settings. Exit 3 (nothing drawn: the file has no line entity) is a run.
batch_file=
fresh_folder() {
  rm -rf "$work/folder" && mkdir -p "$work/folder"
  cp "$batch_file" "$work/folder/JWC_TEMP.TXT"
  cp "$root/tests/fixtures/app/batch/worked_example/input/q731.dat" "$work/folder/"
}
measure_batch() { batch_file=$1 best_of_three fresh_folder "0 3" "$build/tools/q820-batch" "$work/folder"; }

programs=("q820-batch" "jwtool echo" "jwtool svg" "streaming reader" "OpenTempFile")
declare -A seconds peak
for s in "${shapes[@]}"; do
  name=${s%%|*}
  file="$files/$name.txt"
  # shellcheck disable=SC2086 # the options are words
  [[ -s $file ]] || "$generator" ${s#*|} --size-mb="$size" "$file" >/dev/null
  read -r t m < <(measure awk '{n+=NF} END {print n}' "$file")
  seconds[$name,awk]=$t
  peak[$name,bytes]=$(stat -c %s "$file")
  for p in "${programs[@]}"; do
    case $p in
      q820-batch)
        read -r t m < <(measure_batch "$file")
        ;;
      "jwtool echo") read -r t m < <(measure "$build/tools/jwtool" echo "$file" "$work/out") ;;
      "jwtool svg") read -r t m < <(measure "$build/tools/jwtool" svg "$file" "$work/out.svg") ;;
      "streaming reader") read -r t m < <(measure "$build/bench/read_alone" stream "$file") ;;
      OpenTempFile) read -r t m < <(measure "$build/bench/read_alone" open "$file") ;;
    esac
    rm -f "$work/out" "$work/out.svg"
    seconds[$name,$p]=$t
    peak[$name,$p]=$m
  done
done

for p in "${programs[@]}"; do
  echo
  echo "$p ($(basename "$build"), ${size} MB files)"
  echo
  echo "| shape | seconds | awk seconds | time / awk | peak MiB | peak / file |"
  echo "|---|---|---|---|---|---|"
  for s in "${shapes[@]}"; do
    name=${s%%|*}
    t=${seconds[$name,$p]} a=${seconds[$name,awk]} m=${peak[$name,$p]} b=${peak[$name,bytes]}
    if [[ $t == - ]]; then
      echo "| $name | - | $a | - | - | - |"
    else
      awk -v n="$name" -v t="$t" -v a="$a" -v m="$m" -v b="$b" 'BEGIN {
        printf "| %s | %.2f | %.2f | %.2fx | %.1f | %.2fx |\n", n, t, a, t / a, m / 1024, m * 1024 / b }'
    fi
  done
done
