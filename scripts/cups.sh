#!/usr/bin/env bash
# Starts or stops a CUPS scheduler with the PDF printer CUPS-PDF for the printing tests;
# the machine's own scheduler is never touched.
#   cups.sh own FOLDER    starts a cupsd of its own whose configuration, spool, cache,
#                         logs and socket (FOLDER/cups.sock) all lie in FOLDER, with
#                         CUPS-PDF; FOLDER/state records it, so that a test may stop it
#                         (cups.sh stop FOLDER/state)
#   cups.sh stop STATE    stops only the cupsd recorded in STATE
# CUPS-PDF writes each job's PDF where /etc/cups/cups-pdf.conf says (Out), ~/PDF unless
# it says otherwise.
# Without root or cupsd it says so and leaves the test to skip.
set -uo pipefail
action=${1:-}
state=${2:-}
[ -n "$action" ] && [ -n "$state" ] || { echo "usage: $0 own FOLDER | stop STATE" >&2; exit 2; }

scheduler_running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

# A scheduler that listens on its socket only: no port, no browsing, and none of the
# machine's spool or cache, which the machine's own scheduler may be using.
own() {
  local folder=$1
  if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/sbin/cupsd ]; then
    echo "cups.sh: a scheduler of its own needs root and /usr/sbin/cupsd (Debian package cups)"
    return 0
  fi
  [ -d "$folder" ] || { echo "cups.sh: $folder is not a folder" >&2; return 1; }
  mkdir -p "$folder/spool/tmp" "$folder/cache" "$folder/run" "$folder/log"
  chmod 755 "$folder"
  # The filters run as the scheduler's user (lp), not as root, and write into TempDir; of a
  # TempDir under RequestRoot cupsd itself sets the owner, its group and the mode it needs
  # (1770). A TempDir only root may write to made every job end in "Filter failed", and
  # CUPS-PDF wrote a blank page for it.
  printf '%s\n' "ServerRoot $folder" "RequestRoot $folder/spool" "CacheDir $folder/cache" \
    "StateDir $folder/run" "TempDir $folder/spool/tmp" "ErrorLog $folder/log/error_log" \
    "AccessLog $folder/log/access_log" "PageLog $folder/log/page_log" "SystemGroup root" \
    >"$folder/cups-files.conf"
  # Every scheduler numbers its jobs from 1, and CUPS-PDF names each file after its job, in
  # the one folder of the user; schedulers of tests that run at the same time start far
  # apart.
  printf '%s\n' "# Job cache file for CUPS" "NextJobId $((($$ % 20000) * 100000 + RANDOM))" \
    >"$folder/cache/job.cache"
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
  # A PDF job reaches CUPS-PDF as PostScript. Ghostscript's conversion turns its fonts into
  # Type 3 fonts whose text pdftotext cannot read; Poppler's Cairo renderer keeps them, so
  # that a test can read back what was printed.
  lpadmin -p CUPS-PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2>/dev/null ||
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
  own) own "$state" ;;
  stop) stop ;;
  *) echo "usage: $0 own FOLDER | stop STATE" >&2; exit 2 ;;
esac
