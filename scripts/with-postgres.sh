#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command beside a throwaway PostgreSQL server, for the record's
# storage tests. Usage: with-postgres.sh CMD ARGS...
#
# The server lives in a temporary folder, listens only on a Unix socket
# there (no network), and is stopped and removed when CMD ends, also on
# failure. CMD sees QUILO_TEST_PGHOST (the socket's folder), QUILO_TEST_PGPORT,
# QUILO_TEST_PGDATABASE, QUILO_TEST_PGUSER and QUILO_TEST_PGPASSWORD_FILE;
# the user may create databases, so each test makes its own. A test that
# must stop and start a server makes its own with
#   "$QUILO_TEST_PGCLUSTER" create|stop|start|remove FOLDER
# (the same socket, port, database and user names, the password in
# FOLDER/password).
set -euo pipefail

port=5432
database=quilo
user=quilo

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "with-postgres.sh: PostgreSQL's server programs are not installed (/usr/lib/postgresql/*/bin/initdb)" >&2
  exit 2
fi

# initdb refuses to run as root: the server then runs as an unprivileged user.
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  id "$owner" >/dev/null 2>&1 || owner=nobody
  as_server=(runuser -u "$owner" --)
fi

cluster_create() {
  local folder=$1
  mkdir -p "$folder"
  folder=$(cd "$folder" && pwd)
  head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$folder/password"
  chmod 600 "$folder/password"
  mkdir -p "$folder/data"
  if [ ${#as_server[@]} -gt 0 ]; then
    chown "$owner:" "$folder" "$folder/data"
    # The server's own copy, for initdb only.
    install -m 600 -o "$owner" "$folder/password" "$folder/data/../server-password"
  else
    cp "$folder/password" "$folder/server-password"
  fi
  "${as_server[@]}" "$bin/initdb" -D "$folder/data" -U "$user" --pwfile="$folder/server-password" \
    --auth=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$folder/initdb.log" 2>&1 || {
    cat "$folder/initdb.log" >&2
    return 1
  }
  rm -f "$folder/server-password"
  cat >>"$folder/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$folder'
port = $port
fsync = off
full_page_writes = off
max_connections = 200
EOF
  cluster_start "$folder"
  PGPASSWORD=$(cat "$folder/password") "$bin/psql" -q -h "$folder" -p "$port" -U "$user" -d postgres \
    -c "create database $database" >/dev/null
}

cluster_start() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$1/data" -l "$1/server.log" -w -s start >/dev/null
}

cluster_stop() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$1/data" -m fast -w -s stop >/dev/null 2>&1 || true
}

cluster_remove() {
  cluster_stop "$1"
  rm -rf "$1"
}

case "${1:-}" in
  create | start | stop | remove)
    [ $# -eq 2 ] || {
      echo "usage: with-postgres.sh create|start|stop|remove FOLDER" >&2
      exit 2
    }
    "cluster_$1" "$2"
    exit 0
    ;;
  "")
    echo "usage: with-postgres.sh CMD ARGS..." >&2
    exit 2
    ;;
esac

folder=$(mktemp -d "${TMPDIR:-/tmp}/quilo-pg.XXXXXX")
trap 'cluster_remove "$folder"' EXIT
trap 'exit 130' INT TERM
cluster_create "$folder"

export QUILO_TEST_PGHOST=$folder QUILO_TEST_PGPORT=$port QUILO_TEST_PGDATABASE=$database QUILO_TEST_PGUSER=$user
export QUILO_TEST_PGPASSWORD_FILE=$folder/password
QUILO_TEST_PGCLUSTER=$(cd "$(dirname "$0")" && pwd)/with-postgres.sh
export QUILO_TEST_PGCLUSTER
"$@"
