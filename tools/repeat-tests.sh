#!/usr/bin/env bash
# Repeats chosen ctest entries beside other load and counts how each run ends:
#   repeat-tests.sh [-n RUNS] [-l suite|cpu|none] [-o DIR] BUILD_DIR ENTRY...
# ENTRY is the exact name of a ctest entry (`ctest --test-dir BUILD_DIR -N` lists
# them). The entries run side by side, each RUNS times (default 200) one run after
# the other. The load beside them: "suite" (the default) runs the rest of the
# suite over and over with -j of twice the cores; "cpu" keeps twice the cores busy
# with loops; "none" adds nothing. The output of every failed run stays in DIR
# (default: a new directory under /tmp) as <entry>.<run>.log, each run's end in
# runs.txt as it comes and the load averages seen meanwhile in load.txt; the
# figures go to standard output. Exit status 0 when every run of every entry passed.
set -euo pipefail

usage() {
    sed -n '2,11s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

runs=200
load=suite
out=
while getopts "n:l:o:h" option; do
    case $option in
        n) runs=$OPTARG ;;
        l) load=$OPTARG ;;
        o) out=$OPTARG ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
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

# One entry's runs: a line "<passes> <failures>" in <out>/<entry>.count at the end.
repeat_entry() {
    local entry=$1 pattern passes=0 failures=0 run log
    pattern=$(exact "$entry")
    for run in $(seq "$runs"); do
        log="$out/$entry.$run.log"
        if ctest --test-dir "$build" -R "$pattern" --no-tests=error --output-on-failure >"$log" 2>&1; then
            passes=$((passes + 1))
            rm -f "$log"
            echo "$(date -u +%H:%M:%S) $entry $run passed" >>"$out/runs.txt"
        else
            failures=$((failures + 1))
            echo "$(date -u +%H:%M:%S) $entry $run FAILED" >>"$out/runs.txt"
        fi
    done
    echo "$passes $failures" >"$out/$entry.count"
}

begin=$(date +%s)
workers=()
for entry in "${entries[@]}"; do
    repeat_entry "$entry" &
    workers+=("$!")
done
wait "${workers[@]}"
seconds=$(($(date +%s) - begin))
uptime_after=$(uptime)
stop_started
trap - EXIT

echo "runs of each entry: $runs, side by side; load beside them: $load_text; $cores cores"
echo "uptime before: $uptime_before"
echo "uptime after:  $uptime_after"
awk '{ n++; sum += $2; if (n == 1 || $2 < low) low = $2; if ($2 > high) high = $2 }
     END { if (n) printf "1-minute load average over %d samples: %.2f to %.2f, mean %.2f\n", n, low, high, sum / n }' \
    "$out/load.txt"
echo "wall time: ${seconds} s; failing outputs and load samples in $out"
status=0
for entry in "${entries[@]}"; do
    read -r passes failures <"$out/$entry.count"
    echo "$entry: $passes of $runs passed, $failures failed"
    [ "$failures" -eq 0 ] || status=1
done
exit $status
