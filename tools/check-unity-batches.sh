#!/bin/sh
# Fails when a unity batch (a test suite's sources compiled as one, see
# cmake/ZuCompileTime.cmake) holds two sources that each define a function or
# an object of the same name in the same scope: a file-level helper, in an
# anonymous namespace, static or global. Compiled apart, each source calls its
# own; compiled as one, the two are overloads of each other and a call may
# take the other's. Reads the batches' objects through their debug
# information (-g), so that each definition is known by its source.
#
#   tools/check-unity-batches.sh <source folder> <list>
#
# <list>: one batch a line, its object and its sources below the source
# folder, "|"-separated (the build writes it: zu_unity_batches.txt).
set -eu

nm_tool=${NM:-nm}
source_root=${1%/}
list=$2

batches=0
faults=0
while IFS='|' read -r object members; do
    if [ -z "$object" ] || [ ! -f "$object" ]; then
        continue # a target this build did not make
    fi
    batches=$((batches + 1))
    # The members by their path below the source folder: an object that
    # ccache made in another checkout names that checkout's folder.
    sources=$(echo "$members" | tr '|' '\n')
    report=$("$nm_tool" -C -l --defined-only "$object" | awk -F '\t' -v sources="$sources" -v unit="$object" '
        BEGIN { n = split(sources, list, "\n"); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
        NF == 2 {
            file = $2; sub(/:[0-9]+$/, "", file)
            own = ""
            for (s in wanted) {
                if (length(file) >= length(s) + 1 && substr(file, length(file) - length(s)) == "/" s) { own = s; break }
            }
            if (own == "") next
            found[own] = 1
            name = $1; sub(/^[0-9a-f]+ [A-Za-z] /, "", name)
            gsub(/\(anonymous namespace\)/, "{anon}", name)
            sub(/ \[clone [^]]*\]$/, "", name)
            sub(/\(.*$/, "", name)                        # the parameters
            while (gsub(/<[^<>]*>/, "", name)) {}          # template arguments
            sub(/^.* /, "", name)                          # a return type
            if (name ~ /^_GLOBAL__|^__static_initialization|^__tcf_/) next
            if (!(name SUBSEP own in seen)) { seen[name SUBSEP own] = 1; where[name] = where[name] " " own; count[name]++ }
        }
        END {
            for (s in wanted) if (!(s in found)) { printf "%s: no definition of %s found (no debug information?)\n", unit, s; bad = 1 }
            for (name in count) if (count[name] > 1) { printf "%s: %s defined in%s\n", unit, name, where[name]; bad = 1 }
            exit bad
        }') || {
        echo "$report"
        faults=$((faults + 1))
    }
done <"$list"

if [ "$faults" -gt 0 ]; then
    echo "$faults of $batches unity batches hold sources that define the same name"
    exit 1
fi
echo "$batches unity batches, no name defined by two of a batch's sources"
