#!/usr/bin/env bash
# Starts the real program in a fresh program directory under a virtual display
# and waits a few seconds for its main window to appear by its title.
# usage: program-starts.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: program-starts.sh PROGRAM}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
cd "$work/data"

# English texts, and a lock directory of its own so a copy running elsewhere is no obstacle.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM

xvfb-run --auto-servernum bash -c '
    "$1" --demo-if-empty >"$2/program.log" 2>&1 &
    pid=$!
    found=1
    for _ in $(seq 1 100); do
        if xdotool search --name "^ ESD PROTECTION TEST LOG\$" >/dev/null 2>&1; then
            found=0
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit "$found"
' smoke "$program" "$work" || {
    echo "The main window did not appear within 10 seconds. Program output:" >&2
    cat "$work/program.log" >&2 || true
    exit 1
}
[ -f TOLVANE.INI ] || { echo "No demo settings file was made" >&2; exit 1; }
echo "The main window appeared."
