#!/usr/bin/env bash
# Validates the software centres' metainfo file strictly, without network access.
# appstreamcli 0.16 takes only Latin capitals for capitals: a Russian summary or description
# would always be reported as starting in lower case, so those two reports are mere hints.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FILE.metainfo.xml" >&2; exit 2; }
appstreamcli validate --no-net --strict \
  --override=summary-first-word-not-capitalized=pedantic,description-first-word-not-capitalized=pedantic \
  "$1"
