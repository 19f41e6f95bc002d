#!/usr/bin/env bash
# Builds the Debian package, checks its dependencies, installs it, uses the installed copy,
# checks its desktop entry and its entry for software centres,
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
# Qt's own dialogs speak Russian only with Qt's translations installed.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx ' *qt6-translations-l10n' ||
  { echo "the package does not depend on qt6-translations-l10n"; exit 1; }
# The journal opens its file through Qt's SQLite driver, a plugin of a package of its own.
for driver in libqt6sql6-sqlite libqt6sql6-psql; do
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx " *$driver" ||
    { echo "the package does not depend on $driver"; exit 1; }
done
echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap 'dpkg -r vertikon >/dev/null' EXIT
/usr/bin/vertikon-cards --help | head -n 1
card=$(/usr/bin/vertikon-cards --kind 1 --first 1 --last 1 --max 100 --seed 1)
grep -q '^Вариант 1.1.$' <<<"$card" || { echo "installed vertikon-cards made no card"; exit 1; }
test -s /usr/share/man/man1/vertikon-cards.1.gz
desktop-file-validate /usr/share/applications/vertikon.desktop
metainfo=$(dpkg -L vertikon | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
"$top/scripts/validate-metainfo.sh" "$metainfo"
grep -q '<launchable type="desktop-id">vertikon.desktop</launchable>' "$metainfo"
for size in 16 32 48 256; do test -s "/usr/share/icons/hicolor/${size}x${size}/apps/vertikon.png"; done
# The installed program starts and keeps running until it is stopped.
settings=$(mktemp -d)
status=0
VERTIKON_SETTINGS="$settings/vertikon.INI" QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/vertikon \
  >/dev/null 2>&1 || status=$?
rm -rf "$settings"
[ "$status" -eq 124 ] || { echo "installed vertikon did not keep running (exit $status)"; exit 1; }
# Without a graphical session it says so and stops.
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/vertikon 2>&1) || status=$?
[ "$status" -eq 1 ] && grep -q 'нужен графический сеанс' <<<"$message" ||
  { echo "installed vertikon without a display: exit $status, said: $message"; exit 1; }
echo "package check passed"
