#!/usr/bin/env bash
# The program's windows under a real window manager (openbox on a virtual
# display): each frame offers no maximise where the window has no maximise box,
# a window the manager minimises anyway comes straight back (the main window
# too, which openbox minimises along with a dialog), a shaded window unrolls,
# and the scheduler and test windows stay above the main window when it is
# clicked.
# usage: window-manager.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: window-manager.sh PROGRAM}")

here=$(dirname "$(realpath "$0")")
source "$here/common.sh"
enter_fresh_program_directory

on_own_display "-screen 0 1280x1024x24" bash -c '
    set -u
    program=$1 work=$2 here=$3
    source "$here/common.sh"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    managed() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
    wait_until managed || { echo "openbox did not start." >&2; exit 1; }
    start_the_demo_to_its_main_window "$program" "$wm" || exit 1
    fail() { echo "$*" >&2; echo "Stacking, top first: $(stacking_names)" >&2; exit 1; }
    wait_for_keyboard_at "$main" || fail "The main window has not the keyboard after start-up."

    in_sight() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q "Normal" && xwininfo -id "$1" | grep -q IsViewable; }
    unshaded() { ! xprop -id "$1" _NET_WM_STATE | grep -q SHADED; }
    # The frame of window $1 (named $2): what the window manager allows and the
    # Motif hints, with neither minimise nor maximise named; minimised and
    # shaded, it comes back, and the main window with it.
    check_frame() {
        local allowed hints flags functions decorations
        allowed=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
        case "$allowed" in *MAXIMIZE*|*_RESIZE*) fail "$2: the frame allows $allowed";; esac
        hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed "s/.*= //")
        IFS=", " read -r flags functions decorations _ <<<"$hints"
        (( (flags & 3) == 3 && !(functions & 26) && !(decorations & 96) )) ||
            fail "$2: the Motif hints $hints name minimise, maximise or resizing"
        xdotool windowminimize "$1"
        wait_until in_sight "$1" || fail "$2 stayed minimised."
        wait_until in_sight "$main" || fail "Minimising $2 took the main window along."
        "$here/x-shade.py" "$1"
        wait_until unshaded "$1" || fail "$2 stayed shaded."
    }

    # General Configuration, a modal dialog; Escape is its Cancel.
    choose_menu_item "$pid" p Down Down Down Down Down Down Return
    wait_until shown_window "Configuration Window" || fail "General Configuration did not open."
    check_frame "$(shown_window "Configuration Window")" "General Configuration"
    xdotool key Escape
    wait_until_only_the_main_window_shows "$pid" || fail "General Configuration did not close."

    # The scheduler window, beside the main window: the main window clicked, it stays above.
    choose_menu_item "$pid" r g
    wait_until shown_window "Automatically generate and email reports" || fail "The scheduler window did not open."
    scheduler=$(shown_window "Automatically generate and email reports")
    check_frame "$scheduler" "The scheduler window"
    xdotool windowactivate "$main"
    wait_for_keyboard_at "$main" || fail "The main window did not take the keyboard."
    above "$scheduler" "$main" || fail "The scheduler window went behind the main window."
    # Its Cancel, at its place in the window.
    click_in_window "$scheduler" 496 376
    wait_until_only_the_main_window_shows "$pid" || fail "The scheduler window did not close."

    # A test for each of its windows (the test window, the button prompt and the
    # simulator) and one for their order: the program ends a test by itself after 30
    # seconds at the most, less than the checks of all three frames take on a busy machine.
    start_test() {
        wait_for_keyboard_at "$main" || fail "$1: the main window has not the keyboard."
        # The names list takes no Enter within 0.1 s of a test window closing.
        sleep 0.2
        xdotool key Return
        wait_until shown_window " ESD Protection Test Results" || fail "$1: Enter in the names list opened no test window."
        test_window=$(shown_window " ESD Protection Test Results")
    }
    end_test() {
        xdotool windowactivate "$test_window"
        wait_for_keyboard_at "$test_window" || fail "$1: the test window did not take the keyboard."
        xdotool key Escape
        wait_until_only_the_main_window_shows "$pid" || fail "$1: Escape did not end the test."
    }
    for name in " ESD Protection Test Results" "Press Button" "Simulate Test Button Press"; do
        start_test "\"$name\""
        wait_until shown_window "$name" || fail "\"$name\" did not open."
        check_frame "$(shown_window "$name")" "\"$name\""
        end_test "\"$name\""
    done
    start_test "The order of the windows"
    xdotool windowactivate "$main"
    above "$test_window" "$main" || fail "The test window went behind the main window."
    end_test "The order of the windows"
' window-manager "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/program.log" >&2 || true
    exit 1
}
echo "Under openbox every window came back from minimising and shading, and none went behind the main window."
