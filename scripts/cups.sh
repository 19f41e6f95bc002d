#!/usr/bin/env bash
# Starts or stops a CUPS scheduler with the PDF printer CUPS-PDF for the printing test.
#   cups.sh start STATE   starts cupsd unless one runs, adds CUPS-PDF unless it exists;
#                         STATE records the cupsd this script started
#   cups.sh stop STATE    stops only the cupsd recorded in STATE
# Without root and without a running scheduler it says so and leaves the test to skip.
set -uo pipefail
action=${1:-}
state=${2:-}
[ -n "$action" ] && [ -n "$state" ] || { echo "usage: $0 start|stop STATE" >&2; exit 2; }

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
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
