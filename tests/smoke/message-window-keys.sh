#!/usr/bin/env bash
# One key, one action, on a bare virtual display: at start-up the tester port
# cannot be opened and the red "Serial port problem" window shows; a name typed
# there as a keyboard-wedge reader types it (10 ms a key) and Enter close that
# window and nothing more: no test starts behind it.
# usage: message-window-keys.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: message-window-keys.sh PROGRAM}")

here=$(dirname "$(realpath "$0")")
source "$here/common.sh"
enter_fresh_program_directory

on_own_display "-screen 0 1024x768x24" bash -c '
    set -u
    program=$1 work=$2
    source "$3/common.sh"
    fail() { echo "$*" >&2; echo "Shown, top first: $(stacking_names)" >&2; exit 1; }

    # A first run makes the demo directory; then the tester is a port that does not exist.
    make_demo_directory "$program" || exit 1
    sed -i "s/^[^,]*\(, *Simulation\)/ 0\1/" TOLVANE.INI
    echo "1 $work/no-such-port" >SerialPorts.txt

    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    trap "stop_running $pid" EXIT
    wait_for_main_window "$pid" || fail "The main window did not appear."
    main=$window
    wait_until shown_window "Serial port problem" || fail "The port problem window did not show."
    problem=$(shown_window "Serial port problem")
    wait_for_keyboard_at "$problem" || fail "The port problem window has not the keyboard."
    xdotool type --delay 10 "Lind"
    xdotool key --delay 10 Return
    gone() { ! xwininfo -id "$problem" 2>/dev/null | grep -q IsViewable; }
    wait_until gone || fail "Enter did not close the port problem window."
    wait_for_keyboard_at "$main" || fail "The main window has not the keyboard after the port problem window."

    # Help, About comes after anything the keys above started; once it shows, nothing else may.
    choose_menu_item "$pid" h a
    wait_until shown_window "ISO-9000 ESD PROTECTION TEST LOG" || fail "Help, About did not open."
    ! shown_window " ESD Protection Test Results" >/dev/null || fail "The keys at the port problem window started a test."
    ! shown_window "Press Button" >/dev/null || fail "The keys at the port problem window opened the button prompt."
    [ ! -s LOG.TXT ] || fail "The keys at the port problem window logged: $(cat LOG.TXT)"
' message-window-keys "$program" "$work" "$here" || {
    echo "Program output:" >&2
    cat "$work/first.log" "$work/program.log" >&2 2>/dev/null || true
    exit 1
}
echo "The name and Enter typed at the port problem window closed it and started nothing."
