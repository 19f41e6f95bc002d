#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 60) on a copy
# of its corpus in fuzz/corpus/<target minus _fuzz>/. New inputs are not written back.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VERTIKON_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERTIKON_FUZZ=ON -DVERTIKON_WINDOW=OFF -DVERTIKON_BUILD_TESTS=OFF -DVERTIKON_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
for fuzzer in "$build"/fuzz/*_fuzz; do
  name=$(basename "$fuzzer")
  corpus="$top/fuzz/corpus/${name%_fuzz}"
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "== $name: ${seconds}s"
  log=$(mktemp)
  status=0
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$work" >"$log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$name failed"
    exit 1
  fi
  rm -rf "$work" "$log"
done
