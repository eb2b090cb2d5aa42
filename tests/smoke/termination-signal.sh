#!/usr/bin/env bash
# Ended by SIGTERM (a kiosk's service manager, a system shutdown), the program
# goes through its shut-down as File, Exit does: the tester and badge reader
# ports, each on a pseudo-terminal, are closed and their lock files gone from
# /run/lock, and the X server's screen-saver timeout is its own again.
# usage: termination-signal.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: termination-signal.sh PROGRAM}")
here=$(dirname "$(realpath "$0")")

source "$here/common.sh"
enter_fresh_program_directory
unset DBUS_SESSION_BUS_ADDRESS

xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -noreset" bash -c '
    set -u
    program=$1 work=$2 here=$3
    source "$here/common.sh"

    "$program" --demo-if-empty >"$work/first.log" 2>&1 &
    pid=$!
    wait_for_main_window "$pid" || { echo "The demo run showed no main window." >&2; exit 1; }
    kill -TERM "$pid"
    wait_for_end "$pid" || { echo "SIGTERM did not end the demo run." >&2; kill -KILL "$pid"; exit 1; }

    # The tester on port 1 and a general serial badge reader on port 2, each the
    # far end of a pseudo-terminal pair held open by a helper; the screen saver switched off.
    python3 -c "
import os, pty, signal, sys
ends = [pty.openpty() for _ in range(2)]
print(\" \".join(os.ttyname(slave) for _, slave in ends), flush=True)
signal.sigwait([signal.SIGTERM])
" >"$work/ptys" &
    helper=$!
    for _ in $(seq 1 100); do [ -s "$work/ptys" ] && break; sleep 0.1; done
    read -r tester reader <"$work/ptys"
    printf "1 %s\n2 %s\n" "$tester" "$reader" >SerialPorts.txt
    sed -i -e "s/^[^,]*\(, *Disable screen saver\)/-1\1/" -e "s/^[^,]*\(, *Simulation \)/0\1/" \
           -e "s/^[^,]*\(, *#ComboComport \)/1\1/" -e "s/^[^,]*\(, *BarCodeFlag \)/4\1/" \
           -e "s/^[^,]*\(, *ProximityComport \)/2\1/" TOLVANE.INI
    locks=()
    for device in "$tester" "$reader"; do locks+=("/run/lock/LCK..pts_${device##*/}"); done

    before=$("$here/x-screen-saver.py")
    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    wait_for_main_window "$pid" || { echo "The main window did not appear." >&2; kill "$helper"; exit 1; }
    wait_until_only_the_main_window_shows "$pid"
    for lock in "${locks[@]}"; do
        [ -e "$lock" ] || { echo "No lock file $lock while the program runs." >&2; ls /run/lock >&2; kill -KILL "$pid"; kill "$helper"; exit 1; }
    done
    during=$("$here/x-screen-saver.py")
    [ "${during%% *}" = "timeout=0" ] || { echo "While the program runs: $during" >&2; kill -KILL "$pid"; kill "$helper"; exit 1; }

    kill -TERM "$pid"
    wait_for_end "$pid" || { echo "SIGTERM did not end the program." >&2; kill -KILL "$pid"; kill "$helper"; exit 1; }
    wait "$pid"; status=$?
    kill "$helper"
    [ "$status" -eq 0 ] || { echo "The program ended with status $status." >&2; exit 1; }
    for lock in "${locks[@]}"; do
        [ ! -e "$lock" ] || { echo "The lock file $lock is left behind." >&2; exit 1; }
    done
    after=$("$here/x-screen-saver.py")
    [ "$after" = "$before" ] || { echo "After SIGTERM: $after (before: $before)" >&2; exit 1; }
    echo "Locks ${locks[*]} taken and given back; screen saver before: $before; while running: $during; after: $after"
' termination-signal "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/first.log" "$work/program.log" >&2 2>/dev/null || true
    exit 1
}
