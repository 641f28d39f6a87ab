#!/usr/bin/env bash
# A private PostgreSQL server for the tests: started once before the tests
# that need it and stopped after them.
#   pg_test_server.sh start STATE_DIR   initdb + pg_ctl start on 127.0.0.1 and
#                                       a free port; writes STATE_DIR/address
#   pg_test_server.sh stop STATE_DIR    stops it and removes its data
# The server runs as an unprivileged user (initdb refuses root): as the
# caller when it is not root, else as the "postgres" user that Debian's
# package makes. Nothing listens beyond 127.0.0.1; 127.0.0.1 is trusted.
set -euo pipefail

cmd=${1:?start or stop}
state=${2:?state directory}
mkdir -p "$state"

bindir=""
for d in /usr/lib/postgresql/*/bin; do
  [ -x "$d/pg_ctl" ] && bindir=$d
done
if [ -z "$bindir" ]; then
  echo "no PostgreSQL server programs (install the postgresql package)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop() {
  if [ -f "$state/datadir" ]; then
    data=$(cat "$state/datadir")
    as_owner "$bindir/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$data"
  fi
  rm -f "$state/datadir" "$state/address"
}

case "$cmd" in
start)
  stop
  data=$(mktemp -d /tmp/quill-pg.XXXXXX)
  echo "$data" > "$state/datadir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$data"; fi
  as_owner "$bindir/initdb" -D "$data/db" -U quill -A trust --encoding=UTF8 --locale=C.UTF-8 \
    >"$data/initdb.log" 2>&1 || { cat "$data/initdb.log" >&2; exit 1; }
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # Small: many tests each make a database, a few connections each.
  as_owner "$bindir/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 60 \
    -o "-h 127.0.0.1 -p $port -k $data -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60 -c shared_buffers=32MB" \
    start >/dev/null || { cat "$data/server.log" >&2; exit 1; }
  echo "postgresql://quill@127.0.0.1:$port/postgres" > "$state/address"
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
