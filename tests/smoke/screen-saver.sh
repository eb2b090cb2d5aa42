#!/usr/bin/env bash
# The screen-saver switch on a bare virtual display (no desktop, no window
# manager, as a kiosk started by xinit): the X server's screen-saver timeout is
# the server's own before the program starts, 0 while it runs with "Disable
# screen saver" set, and the server's own again once File, Exit has ended it.
# usage: screen-saver.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: screen-saver.sh PROGRAM}")
here=$(dirname "$(realpath "$0")")

source "$here/common.sh"
enter_fresh_program_directory
unset DBUS_SESSION_BUS_ADDRESS

# The server keeps its settings when its last client leaves, so "after" is what
# the program left.
on_own_display "-screen 0 1024x768x24" bash -c '
    set -u
    program=$1 work=$2 here=$3
    source "$here/common.sh"

    # A first run makes the demo directory; the switch is then set in its settings file.
    make_demo_directory "$program" || exit 1
    sed -i "s/^[^,]*\(, *Disable screen saver\)/-1\1/" TOLVANE.INI
    grep -q "^-1, *Disable screen saver" TOLVANE.INI || { echo "No screen-saver line in TOLVANE.INI" >&2; exit 1; }

    before=$("$here/x-screen-saver.py")
    case "$before" in timeout=0\ *) echo "The server starts with its screen saver off: $before" >&2; exit 1;; esac

    log_windows || { echo "The window log did not start." >&2; exit 1; }
    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    wait_for_main_window "$pid" || { echo "The main window did not appear." >&2; exit 1; }
    during=$("$here/x-screen-saver.py")
    [ "${during%% *}" = "timeout=0" ] || { echo "While the program runs: $during (before: $before)" >&2; stop_running "$pid"; exit 1; }

    # File, Exit from the keyboard once the title screen has closed itself; no
    # administrator password is set in the demo.
    wait_for_the_title_screen_to_close "$pid" || { stop_running "$pid"; exit 1; }
    xdotool windowfocus --sync "$window"
    choose_menu_item "$pid" f x
    wait_for_end "$pid" || { echo "File, Exit did not end the program." >&2; stop_running "$pid"; exit 1; }
    after=$("$here/x-screen-saver.py")
    [ "$after" = "$before" ] || { echo "After the program ended: $after (before: $before)" >&2; exit 1; }
    echo "Screen saver before: $before; while running: $during; after: $after"
' screen-saver "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/first.log" "$work/program.log" >&2 2>/dev/null || true
    exit 1
}
