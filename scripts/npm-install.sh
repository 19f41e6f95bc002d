#!/usr/bin/env bash
# Installs npm packages that tests read their files back with into a folder of the build.
#   npm-install.sh PREFIX [NAME@VERSION...]
# Without names, the packages of scripts/npm-packages.txt.
# A package already there at that version is kept. Without npm it says so and exits 0;
# the tests that need the package then skip with their own message.
set -euo pipefail
prefix=${1:?usage: $0 PREFIX [NAME@VERSION...]}
shift
if [ $# -eq 0 ]; then
  mapfile -t listed < <(grep -v '^\s*#' "$(dirname "$0")/npm-packages.txt" | grep -v '^\s*$')
  set -- "${listed[@]}"
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "npm-install.sh: npm is missing; the tests that read files back through npm packages skip"
  exit 0
fi
wanted=()
for package in "$@"; do
  name=${package%@*}
  version=${package##*@}
  manifest="$prefix/node_modules/$name/package.json"
  if [ -f "$manifest" ] && grep -q "\"version\": *\"$version\"" "$manifest"; then continue; fi
  wanted+=("$package")
done
[ ${#wanted[@]} -eq 0 ] && exit 0
mkdir -p "$prefix"
npm install --prefix "$prefix" --no-audit --no-fund "${wanted[@]}"
