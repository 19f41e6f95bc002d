#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${VERTIKON_BUILD_DIR:-$top/build}
if [ -x "$build/src/window/vertikon" ]; then
  exec "$build/src/window/vertikon" "$@"
fi
exec "$build/src/tools/vertikon-cards" "$@"
