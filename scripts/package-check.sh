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
desktop-file-validate /usr/share/applications/vertikon.desktop
for size in 16 32 48 256; do test -s "/usr/share/icons/hicolor/${size}x${size}/apps/vertikon.png"; done
# The installed program starts and keeps running until it is stopped.
settings=$(mktemp -d)
status=0
VERTIKON_SETTINGS="$settings/vertikon.INI" QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/vertikon \
  >/dev/null 2>&1 || status=$?
rm -rf "$settings"
[ "$status" -eq 124 ] || { echo "installed vertikon did not keep running (exit $status)"; exit 1; }
echo "package check passed"
