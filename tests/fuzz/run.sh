#!/usr/bin/env bash
# Builds the exchange-file reader fuzzer with clang and runs it for a bounded time.
#
#   bash tests/fuzz/run.sh BUILD_DIR [SECONDS]     (default 60 seconds)
#
# The seed corpus is the host files under tests/fixtures/exchange plus the kept regression
# inputs; the fuzzer works on a fresh copy, so the repository is never written. Exits
# non-zero when the build fails or the fuzzer finds a crash; the crashing input is left in
# BUILD_DIR/artifacts for a regression case under tests/fixtures/fuzz-regressions.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQ820_BUILD_FUZZ=ON -DQ820_BUILD_TESTS=OFF >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target reader_fuzz -j "${JOBS:-2}" >"$build.build.log" 2>&1 \
  || { tail -n 60 "$build.build.log"; exit 1; }

corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
cp "$root"/tests/fixtures/exchange/*.txt "$corpus/"
cp "$root"/tests/fixtures/fuzz-regressions/* "$corpus/"

# -max_len keeps each input small enough for many executions per second; the reader's
# behaviour on long lines is covered by the tests.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/tests/fuzz/reader_fuzz" "$corpus" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
