#!/usr/bin/env bash
# Builds the Debian package into build/ and prints its path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VERTIKON_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh" >&2
"$top/scripts/build.sh" >&2
(cd "$build" && cpack -G DEB >&2)
ls -t "$build"/vertikon_*.deb | head -n 1
