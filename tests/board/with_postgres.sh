#!/usr/bin/env bash
# Runs COMMAND... with a PostgreSQL 15 server of its own: initdb in a private folder, the
# server on a free loopback port (and a socket in that folder), one database "board", and
# VELKORA_BOARD_TEST_POSTGRES set to its address. The server is stopped and the folder
# removed however COMMAND ends. As root, the server runs as the postgres user (initdb and
# postgres refuse root).
# Usage: with_postgres.sh COMMAND [ARG]...
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || { echo "with_postgres: PostgreSQL 15 is missing (postgresql-15): run scripts/install-deps" >&2; exit 1; }

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # The postgres user must reach its folder, and the suite's own TMPDIR is root's alone:
  # as root the folder lies in /tmp itself.
  folder="$(mktemp -d /tmp/velkora-board-pg.XXXXXX)"
  chown postgres: "$folder"
  as_owner=(runuser -u postgres --)
else
  folder="$(mktemp -d -t velkora-board-pg.XXXXXX)"
fi
started=0
finish() {
  if [ "$started" -eq 1 ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}
trap finish EXIT
trap 'exit 143' TERM INT

# A port nobody listens on: bash can open a TCP connection to a taken one.
free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
  done
  echo "with_postgres: no free port found" >&2
  return 1
}

"${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U board -A trust -E UTF8 --no-sync >"$folder/initdb.log" 2>&1 ||
  { cat "$folder/initdb.log" >&2; exit 1; }
port="$(free_port)"
# Durability is not what these tests measure: fsync off keeps them quick on a busy disk.
"${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
  -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null ||
  { cat "$folder/server.log" >&2; exit 1; }
started=1
"${as_owner[@]}" "$bin/createdb" -h "$folder" -p "$port" -U board board

export VELKORA_BOARD_TEST_POSTGRES="postgresql://board@127.0.0.1:$port/board"
"$@"
