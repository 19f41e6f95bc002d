#!/usr/bin/env bash
# Builds the Debian package, installs it, uses the installed copy, checks its desktop entry
# and removes the package again. Needs root (CI runs as root).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "package check skipped: installing a package needs root"
  exit 0
fi
if dpkg-query -W -f='${Status}' vertikon 2>/dev/null | grep -q 'install ok installed'; then
  echo "package check skipped: a vertikon package is installed on this machine already"
  exit 0
fi
deb=$("$top/scripts/package.sh")
echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap 'dpkg -r vertikon >/dev/null' EXIT
/usr/bin/vertikon-cards --help | head -n 1
card=$(/usr/bin/vertikon-cards --kind 1 --first 1 --last 1 --max 100 --seed 1)
grep -q '^Вариант 1.1.$' <<<"$card" || { echo "installed vertikon-cards made no card"; exit 1; }
test -s /usr/share/man/man1/vertikon-cards.1.gz
if [ -e /usr/share/applications/vertikon.desktop ]; then
  desktop-file-validate /usr/share/applications/vertikon.desktop
  test -x /usr/bin/vertikon
fi
echo "package check passed"
