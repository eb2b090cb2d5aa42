#!/usr/bin/env bash
# The keyboard on a bare virtual display (no window manager, as a kiosk started
# by xinit): the main window has it once the start-up's title screen has closed,
# gets it back when a dialog opened from its menu closes and when a test window
# closes, and File, Exit typed at the keyboard, with nobody clicking anywhere,
# ends the program.
# usage: keyboard-focus.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: keyboard-focus.sh PROGRAM}")

here=$(dirname "$(realpath "$0")")
source "$here/common.sh"
enter_fresh_program_directory

on_own_display "-screen 0 1024x768x24" bash -c '
    set -u
    program=$1 work=$2
    source "$3/common.sh"
    start_the_demo_to_its_main_window "$program" || exit 1
    # Once the main window is the only one in sight, the keyboard is at it within a few seconds.
    main_window_has_the_keyboard() {
        wait_until_only_the_main_window_shows "$pid" || { echo "$1: a window of the program is still open." >&2; exit 1; }
        for _ in $(seq 1 50); do
            [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && return 0
            sleep 0.1
        done
        echo "$1: the keyboard is at window $(xdotool getwindowfocus), not at the main window $main." >&2
        exit 1
    }
    main_window_has_the_keyboard "After the title screen"

    # Until a window of the program other than the main window is in sight.
    another_window_shows() {
        for _ in $(seq 1 50); do
            [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ] && return 0
            sleep 0.1
        done
        echo "$1 opened no window." >&2
        exit 1
    }

    # Help, About: a modal window that Escape closes.
    choose_menu_item "$pid" h a
    another_window_shows "Alt+H, A"
    xdotool key Escape
    main_window_has_the_keyboard "After Help, About"

    # A test: Enter takes the first employee of the names list, the test window
    # (with the simulator of the demo) takes the keyboard, and Escape there ends the test.
    xdotool key Return
    another_window_shows "Enter in the names list"
    test_window=$(xdotool search --onlyvisible --name "^ ESD Protection Test Results\$" 2>/dev/null | head -n 1)
    for _ in $(seq 1 50); do
        [ -n "$test_window" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$test_window" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$test_window" ] ||
        { echo "The test window ${test_window:-(none)} has not the keyboard: $(xdotool getwindowfocus)." >&2; exit 1; }
    xdotool key Escape
    main_window_has_the_keyboard "After a test window"

    # File, Exit; no administrator password is set in the demo.
    choose_menu_item "$pid" f x
    wait_for_end "$pid" || { echo "File, Exit typed at the keyboard did not end the program." >&2; exit 1; }
' keyboard-focus "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/program.log" >&2 || true
    exit 1
}
echo "The main window had the keyboard after start-up, a dialog and a test."
