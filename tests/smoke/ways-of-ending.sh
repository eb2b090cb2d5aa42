#!/usr/bin/env bash
# Ended by File, Exit with the scheduler window open, by SIGTERM (a kiosk's
# service manager, a system shutdown) and by the loss of its X connection (the
# session going away), the program ends through its one shut-down: no process is
# left, the tester and badge reader ports, each on a pseudo-terminal, are closed
# and their lock files gone from /run/lock, and the X server's screen-saver
# timeout is its own again.
# usage: ways-of-ending.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: ways-of-ending.sh PROGRAM}")
here=$(dirname "$(realpath "$0")")

source "$here/common.sh"
enter_fresh_program_directory
unset DBUS_SESSION_BUS_ADDRESS

on_own_display "-screen 0 1024x768x24" bash -c '
    set -u
    program=$1 work=$2 here=$3
    source "$here/common.sh"

    make_demo_directory "$program" || exit 1

    # The tester on port 1 and a general serial badge reader on port 2, each the
    # pseudo-terminal of the fresh directory; the screen saver switched off.
    read -r tester reader <"$work/ptys"
    sed -i -e "s/^[^,]*\(, *Disable screen saver\)/-1\1/" -e "s/^[^,]*\(, *Simulation \)/0\1/" \
           -e "s/^[^,]*\(, *#ComboComport \)/1\1/" -e "s/^[^,]*\(, *BarCodeFlag \)/4\1/" \
           -e "s/^[^,]*\(, *ProximityComport \)/2\1/" TOLVANE.INI
    locks=()
    for device in "$tester" "$reader"; do locks+=("/run/lock/LCK..pts_${device##*/}"); done

    # Runs the program, checks the locks and the screen saver while it runs, ends it
    # the way $1 names once $2 windows show, and checks that it ended with status $3
    # and gave everything back.
    run_and_end() {
        local way=$1 windows=$2 expected=$3
        before=$("$here/x-screen-saver.py")
        "$program" >"$work/program.log" 2>&1 &
        pid=$!
        wait_for_main_window "$pid" || { echo "$way: the main window did not appear." >&2; return 1; }
        # The ports open once the title screen has closed, then the scheduler window shows.
        for _ in $(seq 1 300); do
            [ -e "${locks[0]}" ] && [ -e "${locks[1]}" ] && break
            sleep 0.1
        done
        for lock in "${locks[@]}"; do
            [ -e "$lock" ] || { echo "$way: no lock file $lock while the program runs." >&2; ls /run/lock >&2; stop_running -KILL "$pid"; return 1; }
        done
        for _ in $(seq 1 300); do
            [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -eq "$windows" ] && break
            sleep 0.1
        done
        during=$("$here/x-screen-saver.py")
        [ "${during%% *}" = "timeout=0" ] || { echo "$way: while the program runs: $during" >&2; stop_running -KILL "$pid"; return 1; }
        case $way in
        exit)
            # No administrator password is set in the demo.
            xdotool windowfocus --sync "$window"
            choose_menu_item "$pid" f x;;
        sigterm)
            stop_running -TERM "$pid";;
        connection)
            # The server closes the program'"'"'s connection, as when its session ends.
            xdotool windowkill "$window";;
        esac
        wait_for_end "$pid" || { echo "$way did not end the program." >&2; stop_running -KILL "$pid"; return 1; }
        wait "$pid"; status=$?
        [ "$status" -eq "$expected" ] || { echo "$way: the program ended with status $status." >&2; return 1; }
        for lock in "${locks[@]}"; do
            [ ! -e "$lock" ] || { echo "$way: the lock file $lock is left behind." >&2; return 1; }
        done
        after=$("$here/x-screen-saver.py")
        [ "$after" = "$before" ] || { echo "$way: after the end: $after (before: $before)" >&2; return 1; }
        echo "$way: locks ${locks[*]} taken and given back; screen saver before: $before; while running: $during; after: $after"
    }

    # The scheduler left running: it starts with the program, its window open beside the main window.
    sed -i "s/^[^,]*\(, *Auto start the email server\)/-1\1/" TOLVANE.INI
    run_and_end exit 2 0 || exit 1
    sed -i "s/^[^,]*\(, *Auto start the email server\)/0\1/" TOLVANE.INI
    run_and_end sigterm 1 0 || exit 1
    # The window system'"'"'s library ends the program with status 1 when its connection breaks.
    run_and_end connection 1 1 || exit 1
' ways-of-ending "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/first.log" "$work/program.log" >&2 2>/dev/null || true
    exit 1
}
