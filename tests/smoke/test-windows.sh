#!/usr/bin/env bash
# The test's windows on a bare virtual display (no window manager, as a kiosk
# started by xinit), read back from the X server's stacking order and keyboard
# focus: after a failed test the button prompt stays above the main window, for
# the retest and for the next test; a test started while the help window is open
# comes up above it; after a mouse click on Simulate and the pass, the keyboard
# goes back to the main window.
# usage: test-windows.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: test-windows.sh PROGRAM}")

here=$(dirname "$(realpath "$0")")
source "$here/common.sh"
enter_fresh_program_directory

on_own_display "-screen 0 1024x768x24" bash -c '
    set -u
    program=$1 work=$2
    source "$3/common.sh"
    start_the_demo_to_its_main_window "$program" || exit 1
    fail() { echo "$*" >&2; echo "Stacking, top first: $(stacking_names)" >&2; exit 1; }
    wait_for_keyboard_at "$main" || fail "The main window has not the keyboard after start-up."

    # The simulator'"'"'s wrist box and Simulate button, at their places in the window.
    simulator_click() {
        local simulator
        simulator=$(shown_window "Simulate Test Button Press") || fail "No simulator."
        click_in_window "$simulator" "$1" "$2"
    }
    set_wrist_reading() {
        simulator_click 116 30
        xdotool key --delay 20 ctrl+a
        xdotool type --delay 10 "$1"
    }
    click_simulate() { simulator_click 258 118; }
    test_window() { shown_window " ESD Protection Test Results"; }
    prompt() { shown_window "Press Button"; }
    start_test() {
        # The names list takes no Enter within 0.1 s of a test window closing.
        sleep 0.2
        xdotool key Return
        wait_until test_window || fail "$1: Enter in the names list opened no test window."
        wait_until prompt || fail "$1: no button prompt."
    }
    end_test() {
        xdotool key Escape
        wait_until_test_windows_close "$1"
    }
    no_test_window() { ! test_window && ! prompt && ! shown_window "Simulate Test Button Press"; }
    wait_until_test_windows_close() {
        wait_until no_test_window || fail "$1: the test windows did not close."
        wait_for_keyboard_at "$main" || fail "$1: the keyboard is at $(xdotool getwindowfocus 2>/dev/null), not the main window."
    }

    # A pass by a mouse click on Simulate (the readings the demo offers pass), the simulator
    # not in front before: the test window closes after its stay and the keyboard is
    # back at the main window.
    start_test "Passed test"
    click_simulate
    wait_until_test_windows_close "After a click on Simulate and the pass"

    # A failed test: the pictures come up, the prompt comes back for the retest, above the main window.
    start_test "First test"
    set_wrist_reading 0.3
    click_simulate
    wait_until shown_window "Results" || fail "A failed test showed no result pictures."
    wait_until prompt || fail "The button prompt did not come back for the retest."
    above "$(prompt)" "$main" || fail "After a failed test the button prompt is below the main window."
    above "$(shown_window "Results")" "$(prompt)" || fail "The button prompt is above the result pictures."
    end_test "After the failed test"

    # The next test: the prompt shows above the main window again.
    start_test "Second test"
    above "$(prompt)" "$main" || fail "In the test after a failed one the button prompt is below the main window."
    end_test "After the second test"

    # Help, Simple operation Help stays open; a test started meanwhile comes up above it.
    choose_menu_item "$pid" h h
    wait_until shown_window "Help.txt" || fail "Help opened no help window."
    help=$(shown_window "Help.txt")
    xdotool windowfocus "$main"
    wait_for_keyboard_at "$main" || fail "The main window did not take the keyboard beside the help window."
    start_test "Test beside the help window"
    above "$(test_window)" "$help" || fail "The test window opened below the help window."
    above "$(prompt)" "$help" || fail "The button prompt opened below the help window."
    end_test "After the test beside the help window"
    xdotool windowfocus "$help"
    wait_for_keyboard_at "$help" || fail "The help window did not take the keyboard."
    xdotool key Escape
    wait_until_only_the_main_window_shows "$pid" || fail "Escape did not close the help window."
    wait_for_keyboard_at "$main" || fail "The main window has not the keyboard after the help window."

' test-windows "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/program.log" >&2 || true
    exit 1
}
echo "The test windows kept their order above the main window and the help window, and the keyboard came back."
