#!/usr/bin/env bash
# Runs every test of a built tree: usage run-tests.sh BUILD_DIR
# The results-database tests also run against a real PostgreSQL server: a
# throwaway cluster on the loopback interface, started here and stopped when the
# tests end; its ODBC connect string goes to the tests in TOLVANE_TEST_POSTGRES.
set -euo pipefail
build=${1:?usage: run-tests.sh BUILD_DIR}

pg_bin=/usr/lib/postgresql/15/bin
cluster=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-pg.XXXXXX")
chmod 755 "$cluster"
mkdir "$cluster/data" "$cluster/socket"

# The server refuses to run as root: then it runs as the postgres user.
as_server_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_server_user=(runuser -u postgres --)
    chown -R postgres: "$cluster/data" "$cluster/socket"
fi

stop_cluster() {
    "${as_server_user[@]}" "$pg_bin/pg_ctl" -D "$cluster/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$cluster"
}
trap stop_cluster EXIT

fail() {
    echo "run-tests.sh: $*" >&2
    [ -f "$cluster/server.log" ] && cat "$cluster/server.log" >&2
    exit 1
}

password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
printf '%s\n' "$password" > "$cluster/password"
touch "$cluster/server.log"
[ ${#as_server_user[@]} -eq 0 ] || chown postgres: "$cluster/password" "$cluster/server.log"

"${as_server_user[@]}" "$pg_bin/initdb" -D "$cluster/data" -U tolvane_admin --auth=scram-sha-256 \
    --pwfile="$cluster/password" --encoding=UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1 \
    || { cat "$cluster/initdb.log" >&2; fail "initdb failed"; }

# A port of its own, away from any server this machine runs; another one when it is taken.
port=
for attempt in 1 2 3 4 5; do
    candidate=$((20000 + RANDOM % 30000))
    if "${as_server_user[@]}" "$pg_bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$candidate -c unix_socket_directories=$cluster/socket" \
        start >/dev/null; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || fail "the PostgreSQL test server did not start"

# The statements go on standard input, so the password shows in no process list.
PGPASSWORD=$password psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U tolvane_admin -d postgres \
    >/dev/null <<SQL || fail "could not create the test database"
CREATE ROLE tolvane_test LOGIN PASSWORD '$password';
CREATE DATABASE tolvane_test OWNER tolvane_test;
SQL

export TOLVANE_TEST_POSTGRES="DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=$port;DATABASE=tolvane_test;UID=tolvane_test;PWD=$password"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
