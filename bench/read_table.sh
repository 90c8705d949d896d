#!/usr/bin/env bash
# Reading benchmarks against `awk '{n+=NF}'` on generated exchange files of every shape in
# bench/shapes.sh: one table per program (q820-batch, jwtool echo, jwtool svg, the streaming
# reader alone, OpenTempFile) of its time over awk's and its peak memory (/usr/bin/time -v's
# maximum resident set) over the file's size, every figure from this one run.
#
#   bash bench/read_table.sh BUILD[,BUILD...] [FILES_DIR] [SIZE_MB]
#
# Several builds (a comma between them: before and after a change, say) run file by file in
# the same run, each with its own tables; awk runs once per file. RUNS (default 3) sets the
# runs of each figure.
#
# Each figure is the best time and the largest peak of the runs (bench/shapes.sh makes the
# files). BUILD is a build folder with Q820_BUILD_BENCH=ON (tools/q820-batch, tools/jwtool,
# bench/read_alone, bench/make_drawing). Files are made in FILES_DIR (default
# /tmp/q820-read-table) when missing, SIZE_MB each (default 50); delete them afterwards.
set -euo pipefail

IFS=, read -r -a builds <<<"$1"
for i in "${!builds[@]}"; do builds[i]=$(cd "${builds[i]}" && pwd); done
files=${2:-/tmp/q820-read-table}
size=${3:-50}
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/shapes.sh"
generator=${MAKE_DRAWING:-${builds[-1]}/bench/make_drawing}
runs=${RUNS:-3}
mkdir -p "$files"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "seconds peak-KiB" of the command, the shortest time and the largest peak of `runs`
# runs, or "- -" when a run fails. `prepare` (a function name, or true) runs before each run;
# exit codes in `accepted` count as runs.
best_of_runs() {  # best_of_runs PREPARE "ACCEPTED CODES" COMMAND...
  local prepare=$1 accepted=" $2 " best="" most=0 run code t m
  shift 2
  for ((run = 0; run < runs; run++)); do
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
measure() { best_of_runs true 0 "$@"; }

# q820-batch writes over its folder's JWC_TEMP.TXT: a fresh copy before each run, with the
# worked example's settings. Exit 3 (nothing drawn: the file has no line entity) is a run.
batch_file=
fresh_folder() {
  rm -rf "$work/folder" && mkdir -p "$work/folder"
  cp "$batch_file" "$work/folder/JWC_TEMP.TXT"
  cp "$root/tests/fixtures/app/batch/worked_example/input/q731.dat" "$work/folder/"
}
measure_batch() {  # measure_batch BUILD FILE
  batch_file=$2 best_of_runs fresh_folder "0 3" "$1/tools/q820-batch" "$work/folder"
}

programs=("q820-batch" "jwtool echo" "jwtool svg" "streaming reader" "OpenTempFile")
measure_program() {  # measure_program BUILD PROGRAM FILE
  local build=$1 file=$3
  case $2 in
    q820-batch) measure_batch "$build" "$file" ;;
    "jwtool echo") measure "$build/tools/jwtool" echo "$file" "$work/out" ;;
    "jwtool svg") measure "$build/tools/jwtool" svg "$file" "$work/out.svg" ;;
    "streaming reader") measure "$build/bench/read_alone" stream "$file" ;;
    OpenTempFile) measure "$build/bench/read_alone" open "$file" ;;
  esac
  rm -f "$work/out" "$work/out.svg"
}

declare -A seconds peak
for s in "${shapes[@]}"; do
  name=${s%%|*}
  file="$files/$name.txt"
  # shellcheck disable=SC2086 # the options are words
  [[ -s $file ]] || "$generator" ${s#*|} --size-mb="$size" "$file" >/dev/null
  read -r t m < <(measure awk '{n+=NF} END {print n}' "$file")
  seconds[$name,awk]=$t
  peak[$name,bytes]=$(stat -c %s "$file")
  for build in "${builds[@]}"; do
    for p in "${programs[@]}"; do
      read -r t m < <(measure_program "$build" "$p" "$file")
      seconds[$build,$name,$p]=$t
      peak[$build,$name,$p]=$m
    done
  done
done

for build in "${builds[@]}"; do
  for p in "${programs[@]}"; do
    echo
    echo "$p ($(basename "$build"), ${size} MB files)"
    echo
    echo "| shape | seconds | awk seconds | time / awk | peak MiB | peak / file |"
    echo "|---|---|---|---|---|---|"
    for s in "${shapes[@]}"; do
      name=${s%%|*}
      t=${seconds[$build,$name,$p]} a=${seconds[$name,awk]} m=${peak[$build,$name,$p]}
      b=${peak[$name,bytes]}
      if [[ $t == - ]]; then
        echo "| $name | - | $a | - | - | - |"
      else
        awk -v n="$name" -v t="$t" -v a="$a" -v m="$m" -v b="$b" 'BEGIN {
          printf "| %s | %.2f | %.2f | %.2fx | %.1f | %.2fx |\n", n, t, a, t / a, m / 1024, m * 1024 / b }'
      fi
    done
  done
done
