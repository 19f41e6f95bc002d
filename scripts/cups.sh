#!/usr/bin/env bash
# Starts or stops a CUPS scheduler with the PDF printer CUPS-PDF for the printing test.
#   cups.sh start STATE   starts cupsd unless one runs, adds CUPS-PDF unless it exists;
#                         STATE records the cupsd this script started
#   cups.sh own FOLDER    starts a cupsd of its own whose configuration, spool, cache,
#                         logs and socket (FOLDER/cups.sock) all lie in FOLDER, with
#                         CUPS-PDF; FOLDER/state records it, so that a test may stop it
#                         (cups.sh stop FOLDER/state) without touching any other scheduler
#   cups.sh stop STATE    stops only the cupsd recorded in STATE
# Without root and without a running scheduler it says so and leaves the test to skip.
set -uo pipefail
action=${1:-}
state=${2:-}
[ -n "$action" ] && [ -n "$state" ] || { echo "usage: $0 start|stop STATE | own FOLDER" >&2; exit 2; }

scheduler_running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

start() {
  rm -f "$state"
  if ! scheduler_running; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "cups.sh: no CUPS scheduler runs and only root may start one"
      return 0
    fi
    if [ ! -x /usr/sbin/cupsd ]; then
      echo "cups.sh: /usr/sbin/cupsd is missing (Debian package cups)"
      return 0
    fi
    mkdir -p /run/cups
    /usr/sbin/cupsd -f >/dev/null 2>&1 &
    echo $! >"$state"
    for _ in $(seq 50); do
      scheduler_running && break
      sleep 0.1
    done
    scheduler_running || { echo "cups.sh: cupsd did not start"; return 0; }
  fi
  if ! lpstat -v CUPS-PDF >/dev/null 2>&1; then
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    if [ ! -f "$ppd" ]; then
      echo "cups.sh: $ppd is missing (Debian package printer-driver-cups-pdf)"
      return 0
    fi
    lpadmin -p CUPS-PDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null ||
      echo "cups.sh: could not add the printer CUPS-PDF"
  fi
  return 0
}

# A scheduler that listens on its socket only: no port, no browsing, and none of the
# machine's spool or cache, which a scheduler started by "start" may be using.
own() {
  local folder=$1
  if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/sbin/cupsd ]; then
    echo "cups.sh: a scheduler of its own needs root and /usr/sbin/cupsd (Debian package cups)"
    return 0
  fi
  [ -d "$folder" ] || { echo "cups.sh: $folder is not a folder" >&2; return 1; }
  mkdir -p "$folder/spool" "$folder/cache" "$folder/run" "$folder/tmp" "$folder/log"
  chmod 755 "$folder"
  printf '%s\n' "ServerRoot $folder" "RequestRoot $folder/spool" "CacheDir $folder/cache" \
    "StateDir $folder/run" "TempDir $folder/tmp" "ErrorLog $folder/log/error_log" \
    "AccessLog $folder/log/access_log" "PageLog $folder/log/page_log" "SystemGroup root" \
    >"$folder/cups-files.conf"
  printf '%s\n' "Listen $folder/cups.sock" "Browsing No" "WebInterface No" "LogLevel warn" \
    "<Location />" "  Order allow,deny" "  Allow localhost" "</Location>" >"$folder/cupsd.conf"
  /usr/sbin/cupsd -f -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" >/dev/null 2>&1 &
  echo $! >"$folder/state"
  export CUPS_SERVER=$folder/cups.sock
  for _ in $(seq 50); do
    scheduler_running && break
    sleep 0.1
  done
  scheduler_running || { echo "cups.sh: cupsd did not start"; return 0; }
  lpadmin -p CUPS-PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
    echo "cups.sh: could not add the printer CUPS-PDF"
  return 0
}

stop() {
  [ -f "$state" ] || return 0
  pid=$(cat "$state")
  rm -f "$state"
  if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  return 0
}

case "$action" in
  start) start ;;
  own) own "$state" ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE | own FOLDER" >&2; exit 2 ;;
esac
