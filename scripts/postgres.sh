#!/usr/bin/env bash
# Starts or stops a PostgreSQL 15 server of a test's own; the machine's clusters are never
# touched.
#   postgres.sh own FOLDER    makes a cluster in FOLDER/data and starts it, listening on a
#                             Unix socket in FOLDER only (no TCP port); prints the socket
#                             folder. The superuser is the role "postgres", reached through
#                             that socket without a password.
#   postgres.sh stop FOLDER   stops that server (fast shutdown) and waits for it
#   postgres.sh start FOLDER  starts that server again after a stop
# The server runs as the system user postgres (it refuses to run as root); as root FOLDER is
# given to that user. Without the server's programs it says so and exits 3, for the test to
# skip.
set -uo pipefail
action=${1:-}
folder=${2:-}
[ -n "$action" ] && [ -n "$folder" ] || { echo "usage: $0 own|stop|start FOLDER" >&2; exit 2; }
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] && [ -x "$bin/initdb" ] || { echo "postgres.sh: no PostgreSQL server installed (Debian package postgresql-15)"; exit 3; }

# Runs a server program as the user who owns the cluster.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

own() {
  [ -d "$folder" ] || { echo "postgres.sh: $folder is not a folder" >&2; exit 1; }
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || { echo "postgres.sh: no system user postgres"; exit 3; }
    chown postgres: "$folder"
    chmod 755 "$folder"
  fi
  as_owner "$bin/initdb" -D "$folder/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
    >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
  start
  echo "$folder"
}

start() {
  # A socket only: listen_addresses empty turns TCP off. Row security is on by default.
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
    -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off" start \
    >/dev/null || { cat "$folder/server.log" >&2; exit 1; }
}

stop() {
  [ -d "$folder/data" ] || exit 0
  as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w -t 30 stop >/dev/null 2>&1 || true
}

case "$action" in
  own) own ;;
  stop) stop ;;
  start) start ;;
  *) echo "usage: $0 own|stop|start FOLDER" >&2; exit 2 ;;
esac
