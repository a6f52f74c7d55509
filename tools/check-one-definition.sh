#!/bin/sh
# Fails when two of the given static libraries define the same global symbol
# (code, data, read-only data, bss: strong definitions; inline functions and
# templates are weak and may repeat). Such a symbol makes a program that links
# both take whichever the linker meets first.
#
#   tools/check-one-definition.sh libzu_core.a libzu_gui.a ...
set -eu

nm_tool=${NM:-nm}
list=$(mktemp)
trap 'rm -f "$list"' EXIT

for library in "$@"; do
    name=$(basename "$library")
    "$nm_tool" --defined-only "$library" 2>/dev/null \
        | awk -v library="$name" 'NF == 3 && $2 ~ /^[TDBRGSC]$/ { print $3, library }' \
        | sort -u
done >"$list"

twice=$(awk '{ print $1 }' "$list" | sort | uniq -d)
if [ -n "$twice" ]; then
    echo "Defined in more than one library:"
    for symbol in $twice; do
        printf '  %s:' "$(echo "$symbol" | c++filt)"
        awk -v symbol="$symbol" '$1 == symbol { printf " %s", $2 }' "$list"
        echo
    done
    exit 1
fi

echo "$(awk '{ print $1 }' "$list" | sort -u | wc -l) global symbols in $# libraries, each defined once"
