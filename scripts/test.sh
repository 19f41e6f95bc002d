#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as errors and runs
# every test; then the sanitizer build's tests, the Debian package's check and a bounded
# run of each fuzzer.
# FUZZ_SECONDS sets the time per fuzzer (default 60; 0 skips fuzzing).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/check-format.sh"
"$top/scripts/build.sh" -DVERTIKON_WERROR=ON
# The npm packages of scripts/npm-packages.txt, which tests read their files back with.
"$top/scripts/npm-install.sh" "${VERTIKON_BUILD_DIR:-$top/build}/npm"
log=$(mktemp)
(cd "${VERTIKON_BUILD_DIR:-$top/build}" && ctest --output-on-failure -j"$(nproc)") | tee "$log"
"$top/scripts/sanitize.sh" | tee -a "$log"
"$top/scripts/package-check.sh"
if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  "$top/scripts/fuzz.sh"
fi
# One closing line for both test runs.
total=$(grep -Eo 'tests passed, 0 tests failed out of [0-9]+' "$log" | awk '{s += $NF} END {print s + 0}')
rm -f "$log"
echo "ctest: $total passed, 0 failed"
