#!/usr/bin/env bash
# Builds everything that needs no window with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs its tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VERTIKON_ASAN_BUILD_DIR:-$top/build-asan}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERTIKON_SANITIZE=ON \
  -DVERTIKON_WINDOW=OFF -DVERTIKON_BUILD_BENCH=OFF -DVERTIKON_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"$(nproc)"
