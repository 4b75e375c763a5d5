#!/usr/bin/env bash
# A private PostgreSQL server for tests and benchmarks: its own folder, a Unix socket in
# that folder and no network port. As root it runs as the package's postgres user.
#   postgres-server.sh new DIR [WATCH_PID]  remove what DIR held, make a new cluster, start it;
#                                           it is stopped when WATCH_PID (default: the caller) ends
#   postgres-server.sh start DIR            start the cluster in DIR again
#   postgres-server.sh crash DIR            stop it at once, as a crash would; DIR stays
#   postgres-server.sh stop DIR             stop it and remove DIR
#   postgres-server.sh pooler DIR SIZE      start a connection pooler in transaction mode in front of
#                                           it, on a socket in DIR/pooler, with SIZE server connections
set -euo pipefail

command=${1:?command}
dir=$(realpath -m "${2:?folder}")
script=$(readlink -f "$0")
# The server's user may not enter the caller's folder.
cd /

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
  echo "no PostgreSQL server under /usr/lib/postgresql (scripts/setup.sh installs it)" >&2
  exit 1
fi

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

running() { [ -f "$dir/data/postmaster.pid" ]; }

start() {
  # Durability is not wanted here, speed is. BRIMVALE_TEST_POSTGRES_OPTIONS adds settings
  # of one's own (`-c name=value ...`), e.g. to log or count statements while measuring.
  if ! as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -s \
      -o "-k $dir -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300 ${BRIMVALE_TEST_POSTGRES_OPTIONS:-}" \
      start; then
    cat "$dir/server.log" >&2 || true
    exit 1
  fi
}

stop() {
  if [ -f "$dir/pooler/pgbouncer.pid" ]; then kill "$(cat "$dir/pooler/pgbouncer.pid")" 2>/dev/null || true; fi
  if running; then
    as_server "$bindir/pg_ctl" -D "$dir/data" -m fast -w -t 30 -s stop 2>/dev/null ||
      as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w -t 30 -s stop 2>/dev/null || true
  fi
  if [ -f "$dir/watcher.pid" ]; then
    watcher=$(cat "$dir/watcher.pid")
    # The guard itself may be the one stopping.
    if [ "$watcher" != "$$" ] && [ "$watcher" != "$PPID" ]; then kill "$watcher" 2>/dev/null || true; fi
  fi
  rm -rf "$dir"
}

case "$command" in
  new)
    watch=${3:-$PPID}
    stop
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
    if ! as_server "$bindir/initdb" -D "$dir/data" -U brimvale_admin -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
        >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      exit 1
    fi
    start
    "$bindir/psql" -h "$dir" -U brimvale_admin -d postgres -q -v ON_ERROR_STOP=1 \
      -c "CREATE ROLE brimvale_owner LOGIN" -c "CREATE ROLE brimvale_player LOGIN" \
      -c "ALTER ROLE brimvale_player CONNECTION LIMIT 250" \
      -c "ALTER ROLE brimvale_player SET statement_timeout = '3s'" \
      -c "ALTER ROLE brimvale_player SET lock_timeout = '1s'" \
      -c "ALTER ROLE brimvale_player SET idle_in_transaction_session_timeout = '2s'"
    # As the README's operator does, in the template every test's database is made from.
    "$bindir/psql" -h "$dir" -U brimvale_admin -d template1 -q -v ON_ERROR_STOP=1 \
      -c "REVOKE EXECUTE ON FUNCTION pg_terminate_backend(integer, bigint), pg_cancel_backend(integer),
        lo_creat(integer), lo_create(oid), lo_from_bytea(oid, bytea) FROM PUBLIC"
    # A guard for a run that is killed before it can stop the server. Its output goes
    # nowhere, so whoever started it does not wait for it.
    setsid bash -c 'while [ -e "/proc/$1" ] && [ -d "$2/data" ]; do sleep 1; done; "$0" stop "$2"' \
      "$script" "$watch" "$dir" </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/watcher.pid"
    ;;
  start) start ;;
  crash)
    if running; then as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w -t 30 -s stop; fi
    ;;
  stop) stop ;;
  pooler)
    if ! command -v pgbouncer >/dev/null; then
      echo "no pgbouncer (scripts/setup.sh installs it)" >&2
      exit 1
    fi
    mkdir -p "$dir/pooler"
    cat >"$dir/pooler/pgbouncer.ini" <<EOF
[databases]
* = host=$dir
[pgbouncer]
listen_addr =
listen_port = 6432
unix_socket_dir = $dir/pooler
auth_type = trust
auth_file = $dir/pooler/users.txt
pool_mode = transaction
max_client_conn = 1000
default_pool_size = ${3:?size}
logfile = $dir/pooler/pgbouncer.log
pidfile = $dir/pooler/pgbouncer.pid
EOF
    printf '"brimvale_owner" ""\n"brimvale_player" ""\n' >"$dir/pooler/users.txt"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir/pooler"; fi
    # It will not run as root.
    as_server pgbouncer -d -q "$dir/pooler/pgbouncer.ini"
    for _ in $(seq 100); do [ -S "$dir/pooler/.s.PGSQL.6432" ] && exit 0; sleep 0.1; done
    cat "$dir/pooler/pgbouncer.log" >&2 || true
    exit 1
    ;;
  *)
    echo "unknown command $command" >&2
    exit 2
    ;;
esac
