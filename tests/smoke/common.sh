# The steps the smoke tests share; sourced, by the scripts and inside xvfb-run.

# A fresh program directory in a temporary folder, made the working directory;
# work names the folder, removed at the end.
enter_fresh_program_directory() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/data" "$work/runtime"
    chmod 700 "$work/runtime"
    cd "$work/data"
    # English texts, and a lock directory of its own so a copy running elsewhere is no obstacle.
    export LC_ALL=C.UTF-8 LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
    unset QT_QPA_PLATFORM
}

# Waits for the main window of the program running as process $1, by its title;
# window names it. False when the program ends first or after 30 seconds
# (generous: a machine busy with builds can take many seconds to start a program).
wait_for_main_window() {
    window=
    for _ in $(seq 1 300); do
        window=$(xdotool search --name "^ ESD PROTECTION TEST LOG\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && return 0
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits until the main window is the only window of process $1 in sight (the
# title screen closes itself after 5 seconds); false after 30 seconds.
wait_until_only_the_main_window_shows() {
    for _ in $(seq 1 300); do
        [ "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l)" -eq 1 ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 30 seconds for process $1 to end; false when it still runs.
wait_for_end() {
    for _ in $(seq 1 300); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# The first run of program $1 in the fresh directory makes it a demo (log in
# $work/first.log); once its main window shows it is ended by SIGTERM. False when
# no main window showed.
make_demo_directory() {
    "$1" --demo-if-empty >"$work/first.log" 2>&1 &
    local first=$!
    wait_for_main_window "$first" || { echo "The demo run showed no main window." >&2; return 1; }
    kill -TERM "$first"
    wait_for_end "$first" || { echo "SIGTERM did not end the demo run." >&2; kill -KILL "$first"; return 1; }
}
