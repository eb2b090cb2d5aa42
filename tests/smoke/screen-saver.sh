#!/usr/bin/env bash
# The screen-saver switch on a bare virtual display (no desktop, no window
# manager, as a kiosk started by xinit): the X server's screen-saver timeout is
# the server's own before the program starts, 0 while it runs with "Disable
# screen saver" set, and the server's own again once File, Exit has ended it.
# usage: screen-saver.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: screen-saver.sh PROGRAM}")
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
cd "$work/data"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

# -noreset: the server keeps its settings when its last client leaves, as a
# kiosk's server does while its session runs, so "after" is what the program left.
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -noreset" bash -c '
    set -u
    program=$1 work=$2 saver=$3
    window_of() {
        for _ in $(seq 1 300); do
            window=$(xdotool search --name "^ ESD PROTECTION TEST LOG\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && return 0
            kill -0 "$pid" 2>/dev/null || return 1
            sleep 0.1
        done
        return 1
    }

    # A first run makes the demo directory; the switch is then set in its settings file.
    "$program" --demo-if-empty >"$work/first.log" 2>&1 &
    pid=$!
    window_of || { echo "The demo run showed no main window." >&2; exit 1; }
    kill "$pid"; wait "$pid" 2>/dev/null || true
    sed -i "s/^[^,]*\(, *Disable screen saver\)/-1\1/" TOLVANE.INI
    grep -q "^-1, *Disable screen saver" TOLVANE.INI || { echo "No screen-saver line in TOLVANE.INI" >&2; exit 1; }

    before=$("$saver")
    case "$before" in timeout=0\ *) echo "The server starts with its screen saver off: $before" >&2; exit 1;; esac

    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    window_of || { echo "The main window did not appear." >&2; exit 1; }
    during=$("$saver")
    [ "${during%% *}" = "timeout=0" ] || { echo "While the program runs: $during (before: $before)" >&2; exit 1; }

    # File, Exit from the keyboard once the title screen has closed itself and
    # the main window is the program'"'"'s only window in sight; no administrator
    # password is set in the demo.
    for _ in $(seq 1 300); do
        [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -eq 1 ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$window"
    xdotool key --delay 200 alt+f x
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "File, Exit did not end the program." >&2
        kill "$pid"
        exit 1
    fi
    after=$("$saver")
    [ "$after" = "$before" ] || { echo "After the program ended: $after (before: $before)" >&2; exit 1; }
    echo "Screen saver before: $before; while running: $during; after: $after"
' screen-saver "$program" "$work" "$here/x-screen-saver.py" || {
    echo "Program output:" >&2
    cat "$work/first.log" "$work/program.log" >&2 2>/dev/null || true
    exit 1
}
