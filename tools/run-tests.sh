#!/usr/bin/env bash
# Runs every test of a built tree: usage run-tests.sh BUILD_DIR [COMMAND ARG...]
# The results-database tests also run against a real PostgreSQL server: a
# throwaway cluster on the loopback interface, started here and stopped when the
# tests end; its ODBC connect string goes to the tests in TOLVANE_TEST_POSTGRES.
# With a command, the command runs beside the server in place of the suite, e.g.
#   run-tests.sh build bash tools/repeat-tests.sh -c 8 build remotedb.<entry>
set -euo pipefail
build=${1:?usage: run-tests.sh BUILD_DIR [COMMAND ARG...]}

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
# The cluster is thrown away at the end, so nothing it stores needs to reach the disk:
# without syncs a commit waits for no disk (the many-test-points runs commit every test).
# Copies of the many-test-points runs side by side (tools/repeat-tests.sh -c) hold up to
# eight connections each, beside the rest of the suite: more than the default 100.
port=
for attempt in 1 2 3 4 5; do
    candidate=$((20000 + RANDOM % 30000))
    if "${as_server_user[@]}" "$pg_bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$candidate -c unix_socket_directories=$cluster/socket \
            -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400" \
        start >/dev/null; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || fail "the PostgreSQL test server did not start"

# The tests log in with SCRAM-SHA-256 as sites do, thousands of times (a connection per
# test): the test role's password is stored as a SCRAM secret of one hash round, so that
# each login hashes it once where the server's default would hash it 4096 times, for a
# random password that lives as long as the cluster.
scram_secret=$(python3 - "$password" <<'PY'
import base64, hashlib, hmac, os, sys
rounds, salt = 1, os.urandom(16)
salted = hashlib.pbkdf2_hmac("sha256", sys.argv[1].encode(), salt, rounds)
stored_key = hashlib.sha256(hmac.new(salted, b"Client Key", "sha256").digest()).digest()
server_key = hmac.new(salted, b"Server Key", "sha256").digest()
text = lambda data: base64.b64encode(data).decode()
print(f"SCRAM-SHA-256${rounds}:{text(salt)}${text(stored_key)}:{text(server_key)}")
PY
) || fail "could not make the test role's password"

# The statements go on standard input, so the password shows in no process list.
PGPASSWORD=$password psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U tolvane_admin -d postgres \
    >/dev/null <<SQL || fail "could not create the test database"
CREATE ROLE tolvane_test LOGIN PASSWORD '$scram_secret';
CREATE DATABASE tolvane_test OWNER tolvane_test;
SQL

export TOLVANE_TEST_POSTGRES="DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=$port;DATABASE=tolvane_test;UID=tolvane_test;PWD=$password"
if [ $# -gt 1 ]; then
    "${@:2}"
else
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi
