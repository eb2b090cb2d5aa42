#!/usr/bin/env bash
# Formats every C++ file of src/ tests/ bench/ fuzz/ with .clang-format (clang-format 14):
#   tools/format.sh           formats the files in place
#   tools/format.sh --check   changes nothing; lists the files that differ (exit 1 when any does)
# Hand-aligned tables stand between "// clang-format off" and "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
    --check) check=true ;;
    "") ;;
    *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac

clang_format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$clang_format" ]; then
    echo "format.sh: clang-format 14 is not installed (apt-get install clang-format)" >&2
    exit 2
fi

mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                     'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')

if ! $check; then
    "$clang_format" -i --style=file "${files[@]}"
    exit 0
fi

# A few clang-format processes side by side, a batch of files each.
differing=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 16 -P 4 bash -c \
        'for file; do "$0" --style=file "$file" | cmp -s - "$file" || echo "$file"; done' "$clang_format" |
    sort)
[ -z "$differing" ] && exit 0
echo "$differing"
exit 1
