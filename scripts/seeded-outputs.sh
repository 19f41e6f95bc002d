#!/usr/bin/env bash
# Prints a SHA-256 line for each seeded output of vertikon-cards: the cards and answers as
# text and as RTF, and the operand slots, for every kind and maximum, cards 1..300 and
# 9700..9999. With a second argument, compares the lines with that file instead and fails
# on any difference: the cards of a seed are a promise to the teachers who printed them.
# With --decimals first, the same for the cards of decimal fractions.
# Usage: seeded-outputs.sh [--decimals] VERTIKON_CARDS [EXPECTED_FILE]
set -euo pipefail
numbers=()
if [ "${1:-}" = --decimals ]; then
  numbers=(--numbers decimals)
  shift
fi
tool=$1
expected=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The kinds and the maxima are the tool's own.
{ read -r kinds && read -r maxima; } < <("$tool" --list) || true
if [ -z "${kinds:-}" ] || [ -z "${maxima:-}" ]; then
  echo "$tool lists no kinds and maxima"
  exit 1
fi

hashes() {
  for kind in $kinds; do
    for max in $maxima; do
      for range in "1 300" "9700 9999"; do
        set -- $range
        run=(--kind "$kind" --max "$max" --first "$1" --last "$2" --seed 7 "${numbers[@]}")
        tag="kind=$kind max=$max cards=$1-$2"
        "$tool" "${run[@]}" --cards "$work/c.txt" --answers "$work/a.txt" 2>/dev/null
        "$tool" "${run[@]}" --cards "$work/c.rtf" --answers "$work/a.rtf" 2>/dev/null
        "$tool" "${run[@]}" --slots --cards "$work/s.txt" 2>/dev/null
        for file in c.txt a.txt c.rtf a.rtf s.txt; do
          echo "$(sha256sum <"$work/$file" | cut -c1-64) $tag $file"
        done
      done
    done
  done
}

if [ -z "$expected" ]; then
  hashes
else
  hashes >"$work/actual"
  if ! diff -u "$expected" "$work/actual"; then
    echo "seeded outputs differ from $expected"
    exit 1
  fi
  echo "seeded outputs: $(wc -l <"$work/actual") hashes identical"
fi
