#!/usr/bin/env bash
# Repeats chosen ctest entries beside other load and counts how each run ends:
#   repeat-tests.sh [-n RUNS] [-c COPIES] [-l suite|cpu|none] [-o DIR] BUILD_DIR ENTRY...
# ENTRY is the exact name of a ctest entry (`ctest --test-dir BUILD_DIR -N` lists
# them). The entries run side by side, each RUNS times (default 200) one run after
# the other; with -c, each entry's runs are shared among COPIES (default 1) such
# rows of runs side by side, for entries too long for their runs in a row. Copies
# of an entry must share nothing: each test process here has its own directories,
# ports and database tables. The load beside them: "suite" (the default) runs the
# rest of the suite over and over with -j of twice the cores; "cpu" keeps twice
# the cores busy with loops; "none" adds nothing. The output of every failed or
# skipped run stays in DIR (default: a new directory under /tmp) as
# <entry>.<run>.log (a "/" of the name made "_"), each run's end in runs.txt as it
# comes and the load averages seen meanwhile in load.txt; the figures go to
# standard output. A skipped run (such as a PostgreSQL entry without the test
# server: run this script through tools/run-tests.sh) counts as no pass. Exit
# status 0 when every run of every entry passed.
set -euo pipefail

usage() {
    sed -n '2,17s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

runs=200
copies=1
load=suite
out=
while getopts "n:c:l:o:h" option; do
    case $option in
        n) runs=$OPTARG ;;
        c) copies=$OPTARG ;;
        l) load=$OPTARG ;;
        o) out=$OPTARG ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
[[ $copies =~ ^[1-9][0-9]*$ ]] && [ "$copies" -le "$runs" ] || usage
case $load in suite | cpu | none) ;; *) usage ;; esac
build=$1
shift
entries=("$@")
out=${out:-$(mktemp -d "${TMPDIR:-/tmp}/tolvane-repeat.XXXXXX")}
mkdir -p "$out"

# A ctest regular expression that matches the one name.
exact() {
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.^$*+?(){}|]/\\&/g')"
}

listed=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
for entry in "${entries[@]}"; do
    grep -qxF -- "$entry" <<<"$listed" || { echo "repeat-tests.sh: no ctest entry is named $entry" >&2; exit 2; }
done

cores=$(nproc)
started=()
stop_started() {
    for pid in "${started[@]}"; do
        kill -- "-$pid" 2>/dev/null || true
    done
}
trap stop_started EXIT

# Each started in a session of its own, so that it ends with everything it started.
start() {
    setsid "$@" &
    started+=("$!")
}

case $load in
    suite)
        others=
        for entry in "${entries[@]}"; do
            others+="${others:+|}$(exact "$entry")"
        done
        start bash -c 'while :; do ctest --test-dir "$1" -j "$2" -E "$3" >/dev/null 2>&1; done' load \
            "$build" "$((2 * cores))" "$others"
        load_text="the rest of the suite in a loop, ctest -j $((2 * cores))"
        ;;
    cpu)
        for _ in $(seq $((2 * cores))); do
            start bash -c 'while :; do :; done'
        done
        load_text="$((2 * cores)) busy loops"
        ;;
    none) load_text="none" ;;
esac
start bash -c 'while :; do echo "$(date -u +%H:%M:%S) $(cut -d" " -f1-3 /proc/loadavg)" >>"$1"; sleep 30; done' \
    sample "$out/load.txt"
uptime_before=$(uptime)

# The files of an entry are named after it; a parameterised case's name holds a "/".
file_name() {
    printf '%s' "${1//\//_}"
}

# One copy's share of an entry's runs (runs copy, copy + copies, ...): a line
# "<passes> <failures> <skips>" in <out>/<file name>.<copy>.count at the end.
repeat_entry() {
    local entry=$1 copy=$2 pattern file passes=0 failures=0 skips=0 run log
    pattern=$(exact "$entry")
    file=$(file_name "$entry")
    for run in $(seq "$copy" "$copies" "$runs"); do
        log="$out/$file.$run.log"
        if ! ctest --test-dir "$build" -R "$pattern" --no-tests=error --output-on-failure >"$log" 2>&1; then
            failures=$((failures + 1))
            echo "$(date -u +%H:%M:%S) $entry $run FAILED" >>"$out/runs.txt"
        elif grep -q '(Skipped)$' "$log"; then
            skips=$((skips + 1))
            echo "$(date -u +%H:%M:%S) $entry $run SKIPPED" >>"$out/runs.txt"
        else
            passes=$((passes + 1))
            rm -f "$log"
            echo "$(date -u +%H:%M:%S) $entry $run passed" >>"$out/runs.txt"
        fi
    done
    echo "$passes $failures $skips" >"$out/$file.$copy.count"
}

begin=$(date +%s)
workers=()
for entry in "${entries[@]}"; do
    for copy in $(seq "$copies"); do
        repeat_entry "$entry" "$copy" &
        workers+=("$!")
    done
done
wait "${workers[@]}"
seconds=$(($(date +%s) - begin))
uptime_after=$(uptime)
stop_started
trap - EXIT

echo "runs of each entry: $runs in $copies row(s) side by side, the entries side by side; load beside them: $load_text; $cores cores"
echo "uptime before: $uptime_before"
echo "uptime after:  $uptime_after"
awk '{ n++; sum += $2; if (n == 1 || $2 < low) low = $2; if ($2 > high) high = $2 }
     END { if (n) printf "1-minute load average over %d samples: %.2f to %.2f, mean %.2f\n", n, low, high, sum / n }' \
    "$out/load.txt"
echo "wall time: ${seconds} s; failing outputs and load samples in $out"
status=0
for entry in "${entries[@]}"; do
    read -r passes failures skips < <(awk '{ p += $1; f += $2; s += $3 } END { print p, f, s }' "$out/$(file_name "$entry")".*.count)
    echo "$entry: $passes of $runs passed, $failures failed, $skips skipped"
    [ "$passes" -eq "$runs" ] || status=1
done
exit $status
