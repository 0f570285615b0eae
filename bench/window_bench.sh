#!/bin/sh
# Frames per second of a level in play in the real window at 1280 x 720, at each quality level, and
# the seconds from the program's start to the menu's first drawn frame and to its first accepted
# click; under Xvfb with Mesa's software renderer on two threads (LP_NUM_THREADS=2), as a machine
# without a graphics card runs the game. Prints the figures and asserts none of them; fails loudly
# when a run did not do its work (no window, no frames, no click taken).
# usage: bench/window_bench.sh [HAULAGE_BINARY]   (default build/release/app/haulage, else plain)
set -u
cd "$(dirname "$0")/.."
bin="${1:-}"
if [ -z "$bin" ]; then
    bin=build/release/app/haulage
    [ -x "$bin" ] || bin=build/plain/app/haulage
fi
[ -x "$bin" ] || { echo "FAIL: no haulage binary at $bin (scripts/build release)"; exit 1; }
command -v xvfb-run >/dev/null 2>&1 || { echo "FAIL: xvfb-run is not installed"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2

window() {
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$data/d" --screensize 1280x720 "$@" 2>/dev/null
}

# The frames the run printed, and its wall seconds: "window: N frames in T s, ...".
frames_and_seconds() {
    sed -n 's/^window: \([0-9]*\) frames in \([0-9.]*\) s.*/\1 \2/p'
}

echo "binary: $bin"
echo "level in play (off-road level 1, default rig), 1280 x 720, LP_NUM_THREADS=2:"
for q in 0 2 4; do
    # Two runs that differ only in length: their difference is the steady rate, without the start,
    # the scene load and the opening seconds.
    short=$(window --quality $q --mode offroad --level 1 --seconds 4 | frames_and_seconds)
    long=$(window --quality $q --mode offroad --level 1 --seconds 14 | frames_and_seconds)
    if [ -z "$short" ] || [ -z "$long" ]; then
        echo "FAIL: quality $q: a window run printed no frame count"
        exit 1
    fi
    echo "$short $long" | awk -v q=$q '{
        frames = $3 - $1; seconds = $4 - $2;
        if (frames <= 0 || seconds <= 0) { print "FAIL: quality " q ": no frames drawn"; exit 1 }
        printf "  quality %d: %.1f frames per second (%d frames in %.1f s)\n", q, frames / seconds, frames, seconds }' ||
        exit 1
done

echo "start-up (a click on Play queued before the first frame), five runs:"
drawn=""
clicked=""
for i in 1 2 3 4 5; do
    rm -rf "$data/d"
    out=$(window --seconds 1 --timings --click 640,333@0)
    d=$(echo "$out" | sed -n 's/^timings: first frame drawn \([0-9.]*\) s.*/\1/p')
    c=$(echo "$out" | sed -n 's/^timings: first click taken \([0-9.]*\) s.*/\1/p')
    if [ -z "$d" ] || [ -z "$c" ]; then
        echo "FAIL: run $i printed no start-up timings (no frame drawn or no click taken)"
        exit 1
    fi
    drawn="$drawn $d"
    clicked="$clicked $c"
done
median() { echo "$@" | tr ' ' '\n' | grep . | sort -n | sed -n 3p; }
echo "  menu's first frame drawn: median $(median $drawn) s (runs:$drawn)"
echo "  first click accepted:     median $(median $clicked) s (runs:$clicked)"
