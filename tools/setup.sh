#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tolvane, builds it, and then either starts the
# program in its data folder ("run") or runs every test ("test").
set -euo pipefail

usage() { echo "usage: $0 run|test" >&2; exit 2; }
[ $# -eq 1 ] || usage
mode=$1
case "$mode" in run|test) ;; *) usage ;; esac

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVANE_BUILD:-$repo/build}

install_missing_packages() {
    local wanted=() missing=() pkg
    mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$repo/tools/debian-packages.txt")
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# The run command builds the program alone; the test command builds everything,
# tests and benchmarks included, with warnings as errors.
build_project() {
    local werror=ON
    [ "$mode" = run ] && werror=OFF
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_WERROR="$werror"
    if [ "$mode" = run ]; then
        cmake --build "$build" --target tolvane
    else
        cmake --build "$build"
    fi
}

install_missing_packages
build_project

case "$mode" in
run)
    data=${TOLVANE_DATA:-$HOME/Tolvane}
    mkdir -p "$data"
    cd "$data"
    exec "$build/src/app/tolvane" --demo-if-empty
    ;;
test)
    exec "$repo/tools/run-tests.sh" "$build"
    ;;
esac
