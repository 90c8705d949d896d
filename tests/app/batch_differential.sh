#!/usr/bin/env bash
# The cross-build differential of whole runs: COUNT cases made by batch_case_generator from
# SEED, run by the reference build's batch_runs and by every other build's, each on a copy of
# its own; every file the runs leave (the exchange file written back, the settings, what the
# run said) must be byte-identical with the reference's. A Windows build (a RUNNER ending in
# .exe) runs under Wine with the Japanese locale in the caller's WINEPREFIX; a build for
# another CPU is given as a script that starts it under its emulator. RUNNER:N runs only the
# first N cases in that build.
#
#   bash tests/app/batch_differential.sh SEED COUNT GENERATOR REFERENCE_RUNNER RUNNER[:N]...
set -euo pipefail

if (($# < 5)); then
  echo "usage: $0 SEED COUNT GENERATOR REFERENCE_RUNNER RUNNER[:N]..." >&2
  exit 64
fi
seed=$1 count=$2 generator=$3 reference=$4
shift 4
export WINEDEBUG=-all LANG=ja_JP.UTF-8

# In memory where there is a tmpfs: every run saves its files to stable storage, which on a
# disk costs far more than the run.
fast=/dev/shm
[[ -d $fast && -w $fast ]] || fast=/tmp
work=$(mktemp -d "$fast/q820-differential.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$generator" "$seed" "$count" "$work/cases"

# run RUNNER FOLDER: the runner over every case in FOLDER
run() {
  if [[ $1 == *.exe ]]; then
    wine "$1" "$(winepath -w "$2")"
  else
    "$1" "$2"
  fi
}

cp -r "$work/cases" "$work/reference"
run "$reference" "$work/reference"

failures=0
for build in "$@"; do
  runner=$build first=$count
  if [[ $build =~ ^(.*):([0-9]+)$ ]]; then runner=${BASH_REMATCH[1]} first=${BASH_REMATCH[2]}; fi
  mkdir "$work/other"
  for case_dir in $(cd "$work/cases" && ls | head -n "$first"); do
    cp -r "$work/cases/$case_dir" "$work/other/"
  done
  start=$SECONDS
  run "$runner" "$work/other"
  differing=()
  for case_dir in $(cd "$work/other" && ls); do
    diff -rq "$work/reference/$case_dir" "$work/other/$case_dir" >/dev/null ||
      differing+=("$case_dir")
  done
  if ((${#differing[@]})); then
    failures=$((failures + 1))
    echo "FAIL $runner: ${#differing[@]} of $first cases differ (seed $seed, $((SECONDS - start)) s):" \
      "${differing[*]}"
    for case_dir in "${differing[@]:0:3}"; do
      diff -r "$work/reference/$case_dir" "$work/other/$case_dir" | head -n 12 || true
    done
  else
    echo "same $runner: $first cases (seed $seed) in $((SECONDS - start)) s"
  fi
  rm -rf "$work/other"
done
((failures == 0))
