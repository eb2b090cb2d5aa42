# The steps the smoke tests share; sourced, by the scripts and on their displays.

smoke_directory=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

# True while process $1, started in the background by this shell, runs. Not
# kill -0: once a process has ended, a busy machine soon gives its number to
# another process, which kill -0 would take for it.
running() {
    jobs -pr | grep -qx "$1"
}

# Sends the signal of an optional first argument (default -TERM) to each process
# named that this shell started and that still runs; an ended one is left alone,
# as its number may be another test's process by now.
stop_running() {
    local signal=-TERM pid
    [[ ${1-} == -* ]] && { signal=$1; shift; }
    for pid in "$@"; do
        running "$pid" && kill "$signal" "$pid" 2>/dev/null
    done
    return 0
}

# A fresh program directory in a temporary folder, made the working directory;
# work names the folder, removed at the end. Its serial ports 1 (the tester's)
# and 2 (a badge reader's) are pseudo-terminals of its own, held open to the end,
# their devices in $work/ptys: without SerialPorts.txt port 1 is the machine's
# /dev/ttyS0, one for every program there, and a test beside another program that
# holds it would get the "Serial port problem" window in front, with the keyboard.
enter_fresh_program_directory() {
    work=$(mktemp -d)
    mkdir -p "$work/data" "$work/runtime"
    chmod 700 "$work/runtime"
    cd "$work/data"
    # English texts, and a lock directory of its own so a copy running elsewhere is no obstacle.
    export LC_ALL=C.UTF-8 LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
    unset QT_QPA_PLATFORM
    : >"$work/ptys"
    python3 -c '
import os, pty, signal
ends = [pty.openpty() for _ in range(2)]
print(" ".join(os.ttyname(slave) for _, slave in ends), flush=True)
signal.sigwait([signal.SIGTERM])
' >"$work/ptys" &
    ports_holder=$!
    trap 'stop_running "$ports_holder"; rm -rf "$work"' EXIT
    # As long as it takes: a machine busy many times over can take half a minute to
    # start Python. Until the line is whole: an unbuffered Python (PYTHONUNBUFFERED)
    # writes the line's end apart from its text.
    local tester reader
    until read -r tester reader <"$work/ptys"; do
        running "$ports_holder" || { echo "No pseudo-terminals for the serial ports." >&2; exit 1; }
        sleep 0.1
    done
    # The demo keeps a SerialPorts.txt it finds.
    printf "1 %s\n2 %s\n" "$tester" "$reader" >SerialPorts.txt
}

# Runs the command given on a virtual display of its own: Xvfb with the server
# arguments $1 takes the first free display number itself (-displayfd), so smoke
# tests side by side never race for one as xvfb-run --auto-servernum does; the
# server ends with the command, whose status is returned. The server never resets
# (-noreset): a server resets when its last client leaves and drops every
# connection still being set up, so a program starting just as an xdotool call
# ends would fail with "could not connect to display"; and it keeps its settings
# (the screen saver's) as a kiosk's server does while its session runs.
on_own_display() {
    local server_args=$1 number_file server status=0
    shift
    number_file=$(mktemp)
    # shellcheck disable=SC2086 # the server arguments are words
    Xvfb -displayfd 3 -nolisten tcp -noreset $server_args 3>"$number_file" 2>"$number_file.log" &
    server=$!
    for _ in $(seq 1 300); do
        [ -s "$number_file" ] && break
        running "$server" || break
        sleep 0.1
    done
    if [ -s "$number_file" ]; then
        DISPLAY=:$(head -n 1 "$number_file") "$@" || status=$?
    else
        echo "Xvfb did not start:" >&2
        cat "$number_file.log" >&2
        status=1
    fi
    stop_running "$server"
    wait "$server" 2>/dev/null || true
    rm -f "$number_file" "$number_file.log"
    return "$status"
}

# Waits for the main window of the program running as process $1, by its title;
# window names it. False when the program ends first or after 30 seconds
# (generous: a machine busy with builds can take many seconds to start a program).
wait_for_main_window() {
    window=
    for _ in $(seq 1 300); do
        window=$(xdotool search --name "^ ESD PROTECTION TEST LOG\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && return 0
        running "$1" || return 1
        sleep 0.1
    done
    return 1
}

# Waits until the main window is the only window of process $1 in sight; false
# after 30 seconds.
wait_until_only_the_main_window_shows() {
    for _ in $(seq 1 300); do
        [ "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l)" -eq 1 ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts the log of the windows that show and hide on the display, in
# $work/windows.log; returns once every window made from then on is in it, false
# when the log ends first.
log_windows() {
    : >"$work/windows.log"
    "$smoke_directory/x-window-log.py" >"$work/windows.log" 2>/dev/null &
    local logger=$!
    until grep -qx watching "$work/windows.log"; do
        running "$logger" || return 1
        sleep 0.1
    done
}

# Waits until the start-up of the program running as process $1, started after
# log_windows, has shown its title screen and the title screen has closed itself
# (after 5 seconds), with the main window then the only one in sight; false when
# it did not show or close within 30 seconds each. The main window shows first and
# the title screen only after it: until then the main window alone in sight is no
# sign that start-up is over, and keys sent then reach the title screen, which
# closes at any key. The log has the title screen even when a busy machine let it
# come and go between two looks.
wait_for_the_title_screen_to_close() {
    local title="ISO-9000 ESD PROTECTION TEST LOG" id
    title_screen_logged() { grep -q "^shown [0-9]* $title\$" "$work/windows.log"; }
    wait_until title_screen_logged || { echo "The title screen did not show." >&2; return 1; }
    id=$(sed -n "s/^shown \([0-9]*\) $title\$/\1/p" "$work/windows.log" | head -n 1)
    wait_until grep -qx "hidden $id" "$work/windows.log" || { echo "The title screen did not close." >&2; return 1; }
    wait_until_only_the_main_window_shows "$1" || { echo "A window besides the main window shows after the title screen." >&2; return 1; }
}

# Starts the program $1 on the demo once the window log runs (its output in
# $work/program.log) and waits until its start-up is over: the main window shown
# and the title screen come and gone. Sets pid, and main to the main window. The
# program, and the processes named after it, are killed when the shell ends.
# False, with the reason on standard error, when start-up did not end.
start_the_demo_to_its_main_window() {
    log_windows || { echo "The window log did not start." >&2; return 1; }
    "$1" --demo-if-empty >"$work/program.log" 2>&1 &
    pid=$!
    shift
    trap "stop_running $pid $*" EXIT
    wait_for_main_window "$pid" || { echo "The main window did not appear." >&2; return 1; }
    main=$window
    wait_for_the_title_screen_to_close "$pid" ||
        { echo "Start-up did not end. Stacking, top first: $(stacking_names)" >&2; return 1; }
}

# Waits up to 30 seconds for process $1, started by this shell, to end; false when it still runs.
wait_for_end() {
    for _ in $(seq 1 300); do
        running "$1" || return 0
        sleep 0.1
    done
    return 1
}

# Runs the command given until it succeeds; false after 30 seconds.
wait_until() {
    for _ in $(seq 1 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Opens the menu of Alt+$2 in the program running as process $1 and, once its
# popup shows, types the keys that follow in it: keys typed before the popup
# shows (a busy machine) would go to the main window instead.
choose_menu_item() {
    local pid=$1 letter=$2 before shown_before
    shift 2
    before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
    shown_before=$(shown_and_keyboard)
    xdotool key "alt+$letter"
    more_windows_show() { [ "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l)" -gt "$2" ]; }
    wait_until more_windows_show "$pid" "$before" ||
        { echo "Alt+$letter opened no menu. Before it: $shown_before. Now: $(shown_and_keyboard)." >&2; return 1; }
    xdotool key --delay 50 "$@"
}

# The titles of the shown windows from the top and the title of the one with the keyboard.
shown_and_keyboard() {
    echo "shown, top first: $(stacking_names)keyboard at '$(xdotool getwindowfocus getwindowname 2>/dev/null)'"
}

# The shown window of the program titled exactly $1, printed; false when none shows.
shown_window() {
    local found
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && echo "$found"
}

# Waits up to 30 seconds for the keyboard to be at window $1.
wait_for_keyboard_at() {
    keyboard_at() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
    wait_until keyboard_at "$1"
}

# The top-level windows from the top of the stacking order down: a window
# manager's own list of its clients when it keeps one, else the X server's.
stacking_order() {
    local managed
    managed=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr -d ',')
    if [ -n "$managed" ]; then
        for id in $managed; do echo $((id)); done | tac
    else
        xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r id; do echo $((id)); done
    fi
}

# The titles of the stacking order's shown windows, from the top.
stacking_names() {
    for id in $(stacking_order); do
        xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && printf "'%s' " "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
    echo
}

# True when window $1 stands above window $2.
above() {
    [ -n "$1" ] && [ -n "$2" ] || return 1
    for id in $(stacking_order); do
        [ "$id" = "$1" ] && return 0
        [ "$id" = "$2" ] && return 1
    done
    return 1
}

# Clicks at $2,$3 pixels inside window $1, from the top left of its own area
# (inside a window manager's frame).
click_in_window() {
    local x y
    x=$(xwininfo -id "$1" | sed -n "s/.*Absolute upper-left X: *//p")
    y=$(xwininfo -id "$1" | sed -n "s/.*Absolute upper-left Y: *//p")
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# The first run of program $1 in the fresh directory makes it a demo (log in
# $work/first.log); once its main window shows it is ended by SIGTERM. False when
# no main window showed.
make_demo_directory() {
    "$1" --demo-if-empty >"$work/first.log" 2>&1 &
    local first=$!
    wait_for_main_window "$first" || { echo "The demo run showed no main window." >&2; return 1; }
    stop_running -TERM "$first"
    wait_for_end "$first" || { echo "SIGTERM did not end the demo run." >&2; stop_running -KILL "$first"; return 1; }
}
