#!/bin/sh
# Seconds an incremental build takes after the edits a developer makes most: one game source
# changed (target haulage), and the component header every component includes changed (target
# haulage, then the whole build with the tests and benchmarks). Each case is timed ROUNDS times
# (default 3) from an up-to-date tree and its median printed beside every run. A case whose build
# did not recompile the touched file's object (or, for the header, fewer objects than include it),
# or left work for a second build, fails loudly: a figure is never of a build that did nothing.
# Prints the figures and asserts none of them.
# usage: bench/build_times.sh [BUILD_DIR]   (default build/plain, a ninja build: scripts/build plain)
set -u
cd "$(dirname "$0")/.."
dir="${1:-build/plain}"
rounds="${ROUNDS:-3}"
[ -f "$dir/build.ninja" ] || { echo "FAIL: no ninja build in $dir (scripts/build plain)"; exit 1; }
command -v ninja >/dev/null 2>&1 || { echo "FAIL: ninja is not installed"; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# The objects a ninja run printed as built, one a line.
built_objects() {
    sed -n 's/.*Building CXX object \(.*\.o\)$/\1/p' "$1"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Touches file $1, builds target $2 and prints the seconds and the objects built; $3 is the object
# that must be among them (a pattern matched against ninja's lines), $4 the least number of them. A
# second build must find nothing left to do.
timed_build() {
    file=$1 target=$2 object=$3 least=$4
    touch "$file"
    start=$(date +%s.%N)
    ninja -C "$dir" "$target" >"$log" 2>&1 || { cat "$log"; fail "the build of $target failed after touching $file"; }
    end=$(date +%s.%N)
    built_objects "$log" | grep -q -- "$object" || fail "touching $file did not rebuild $object for $target"
    count=$(built_objects "$log" | grep -c .)
    [ "$count" -ge "$least" ] || fail "touching $file rebuilt only $count objects for $target"
    ninja -C "$dir" "$target" >"$log" 2>&1 || fail "the second build of $target failed"
    [ "$(built_objects "$log" | grep -c .)" -eq 0 ] || fail "$target still had work after its build"
    echo "$start $end $count" | awk '{ printf "%.2f %d\n", $2 - $1, $3 }'
}

# One case: label $1, then timed_build's arguments; prints each run and the median.
run_case() {
    label=$1
    shift
    times=""
    objects=0
    i=0
    while [ "$i" -lt "$rounds" ]; do
        result=$(timed_build "$@") || { echo "$result"; exit 1; }
        times="$times ${result% *}"
        objects=${result#* }
        i=$((i + 1))
    done
    printf '%-48s median %6.2f s  (%d objects; runs:%s)\n' "$label" \
        "$(echo "$times" | tr ' ' '\n' | grep . | median)" "$objects" "$times"
}

ninja -C "$dir" all >/dev/null || fail "the build in $dir does not build"
echo "incremental builds in $dir, $rounds runs each, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_case "game/drive/play_handler.cpp, target haulage" game/drive/play_handler.cpp haulage play_handler.cpp.o 1
run_case "engine/core/component.h, target haulage" engine/core/component.h haulage component.cpp.o 50
run_case "engine/core/component.h, everything" engine/core/component.h all haulage_tests.dir 100
