#!/usr/bin/env bash
# Starts the real program in a fresh program directory on a bare virtual display
# (no window manager, as a kiosk started by xinit), waits a few seconds for its
# main window to appear by its title, and checks that the window covers the
# screen by itself, with no minimise, maximise or close function for a window
# manager. Also checks the command line: --help and an unknown option.
# usage: program-starts.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: program-starts.sh PROGRAM}")

here=$(dirname "$(realpath "$0")")
source "$here/common.sh"
enter_fresh_program_directory

# The options need no display.
"$program" --help >"$work/help.txt" 2>&1 || { echo "--help failed:" >&2; cat "$work/help.txt" >&2; exit 1; }
grep -q -- "--demo-if-empty" "$work/help.txt" || { echo "--help does not list --demo-if-empty" >&2; exit 1; }
if "$program" --no-such-option >"$work/unknown.txt" 2>&1; then
    echo "An unknown option was accepted" >&2
    exit 1
fi
grep -q -- "no-such-option" "$work/unknown.txt" || { echo "An unknown option is not named:" >&2; cat "$work/unknown.txt" >&2; exit 1; }
[ ! -f TOLVANE.INI ] || { echo "The option checks started the program" >&2; exit 1; }

on_own_display "-screen 0 1280x1024x24" bash -c '
    source "$3/common.sh"
    "$1" --demo-if-empty >"$2/program.log" 2>&1 &
    pid=$!
    result=1
    if ! wait_for_main_window "$pid"; then
        echo "The main window did not appear within 30 seconds." >&2
    else
        # No window manager maximises here: the window must cover the screen itself.
        screen=$(xdotool getdisplaygeometry)
        for _ in $(seq 1 30); do
            eval "$(xdotool getwindowgeometry --shell "$window")"
            if [ "$X $Y $WIDTH $HEIGHT" = "0 0 $screen" ]; then
                result=0
                break
            fi
            sleep 0.1
        done
        [ "$result" -eq 0 ] || echo "The main window is ${WIDTH}x${HEIGHT} at $X,$Y on a screen of $screen." >&2
        # Its frame, for a window manager: the functions named (the Motif hints'"'"'
        # first bit), and neither minimise (8), maximise (16) nor close (32).
        hints=$(xprop -id "$window" _MOTIF_WM_HINTS | sed "s/.*= //")
        IFS=", " read -r flags functions _ <<<"$hints"
        if ! (( (flags & 1) && !(functions & 56) )); then
            echo "The main window offers a window manager the functions $hints." >&2
            result=1
        fi
    fi
    stop_running "$pid"
    wait "$pid" 2>/dev/null || true
    exit "$result"
' smoke "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/program.log" >&2 || true
    exit 1
}
[ -f TOLVANE.INI ] || { echo "No demo settings file was made" >&2; exit 1; }
echo "The main window appeared and covers the screen."
