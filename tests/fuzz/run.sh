#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time or number of executions.
#
#   bash tests/fuzz/run.sh BUILD_DIR [READER_SECONDS] [OTHER_SECONDS]    (default 60 and 20)
#   FUZZ_READER_RUNS=10000000 FUZZ_OTHER_RUNS=1000000 bash tests/fuzz/run.sh BUILD_DIR
#                     (a long run: that many executions of each target instead of a time)
#
# Targets: reader (exchange file), stream (the streaming reader against the whole read of the
# same bytes), settings (q731.dat), numbers (number conversions), run
# (the tool's whole run on both files) and arithmetic (the portable extended and quadruple
# arithmetic against the hardware's). Each starts from its saved inputs (the same folders
# CTest replays; the settings and run seeds are made from the q820-batch cases when the build
# is configured); the fuzzer works on a fresh copy, so the repository is never written.
# Exits non-zero when the build fails or a target finds a fault; the input is left in
# BUILD_DIR/artifacts/TARGET for a regression case beside the target's saved inputs.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR [READER_SECONDS] [OTHER_SECONDS]}
reader_seconds=${2:-60}
other_seconds=${3:-20}
fixtures=$root/tests/fixtures

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQ820_BUILD_FUZZ=ON -DJWWGAIBU_BUILD_TESTS=OFF >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target reader_fuzz stream_fuzz settings_fuzz numbers_fuzz run_fuzz arithmetic_fuzz \
  -j "${JOBS:-2}" >"$build.build.log" 2>&1 || { tail -n 60 "$build.build.log"; exit 1; }

status=0
fuzz() {  # fuzz TARGET SECONDS RUNS SAVED-INPUT-FOLDER...: RUNS executions, or SECONDS when empty
  local target=$1 seconds=$2 runs=$3; shift 3
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  local folder
  for folder in "$@"; do cp "$folder"/* "$corpus/"; done
  local dictionary=()
  [[ $target != numbers && $target != arithmetic ]] && dictionary=(-dict="$root/tests/fuzz/exchange.dict")
  local limit=(-max_total_time="$seconds") length="$seconds s"
  [[ -n $runs ]] && limit=(-runs="$runs") length="$runs executions"
  echo "--- $target: $length"
  # -max_len keeps each input small enough for many executions per second; long lines are
  # covered by the tests.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/${target}_fuzz" "$corpus" "${dictionary[@]}" \
    "${limit[@]}" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 2>&1 | grep -E '^(stat::|#[0-9]+ *DONE|==|SUMMARY|INFO: Running)' \
    || true
  [[ ${PIPESTATUS[0]} -eq 0 ]] || status=1
}

fuzz reader "$reader_seconds" "${FUZZ_READER_RUNS:-}" "$fixtures/exchange" "$fixtures/fuzz-regressions"
fuzz stream "$other_seconds" "${FUZZ_OTHER_RUNS:-}" "$fixtures/fuzz/stream" "$fixtures/exchange" \
  "$fixtures/fuzz-regressions"
fuzz settings "$other_seconds" "${FUZZ_OTHER_RUNS:-}" "$build/tests/fuzz/seeds/settings"
fuzz numbers "$other_seconds" "${FUZZ_OTHER_RUNS:-}" "$fixtures/fuzz/numbers"
fuzz run "$other_seconds" "${FUZZ_OTHER_RUNS:-}" "$build/tests/fuzz/seeds/run"
fuzz arithmetic "$other_seconds" "${FUZZ_OTHER_RUNS:-}" "$fixtures/fuzz/arithmetic"
exit $status
