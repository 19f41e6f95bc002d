#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them side by side, each for FUZZ_SECONDS
# (default 60) on a copy of its corpus in fuzz/corpus/<target minus _fuzz>/, and reports
# the inputs each executed and the coverage they reached. New inputs are not written back; an input that fails a target
# is kept in build-fuzz/artifacts/ and its path printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VERTIKON_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERTIKON_FUZZ=ON -DVERTIKON_WINDOW=OFF -DVERTIKON_BUILD_TESTS=OFF -DVERTIKON_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
artifacts="$build/artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Side by side: the run takes FUZZ_SECONDS however many targets there are; on fewer cores
# than targets each simply executes fewer inputs.
names=()
pids=()
for fuzzer in "$build"/fuzz/*_fuzz; do
  name=$(basename "$fuzzer")
  mkdir -p "$work/$name"
  cp -r "$top/fuzz/corpus/${name%_fuzz}"/. "$work/$name/" 2>/dev/null || true
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$work/$name" >"$work/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$work/$name.log"
  if wait "${pids[$i]}"; then
    executed=$(awk '/^stat::number_of_executed_units:/ {print $2}' "$log")
    added=$(awk '/^stat::new_units_added:/ {print $2}' "$log")
    # libFuzzer's last "cov:" figure: the code edges the inputs reached.
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    echo "fuzz: $name ${seconds}s, ${executed:-?} inputs executed, ${added:-?} new, cov ${coverage:-?}"
  else
    tail -n 60 "$log"
    grep -o "Test unit written to .*" "$log" || true
    echo "fuzz: $name failed"
    failed=1
  fi
done
exit "$failed"
