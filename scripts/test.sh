#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the formatting and
# runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/check-format.sh"
"$top/scripts/build.sh" -DVERTIKON_WERROR=ON
cd "${VERTIKON_BUILD_DIR:-$top/build}"
ctest --output-on-failure -j"$(nproc)"
