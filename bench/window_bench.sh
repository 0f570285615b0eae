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

# The run's steady rate, from its closing line: "window: N frames in T s, ...; R per second over its
# last two thirds" (the start, the scene's load and the level's opening are behind by then).
steady_rate() {
    sed -n 's/^window: .*; \([0-9.]*\) per second over its last two thirds$/\1/p'
}

echo "binary: $bin"
echo "level in play (off-road level 1, default rig), 1280 x 720, LP_NUM_THREADS=2:"
for q in 0 2 4; do
    # The better of two runs: other work on a shared machine only ever slows a run down.
    rates=""
    for run in 1 2; do
        r=$(window --quality $q --mode offroad --level 1 --seconds 14 | steady_rate)
        if [ -z "$r" ] || [ "$r" = "0.0" ]; then
            echo "FAIL: quality $q: a window run drew no frames in its last two thirds"
            exit 1
        fi
        rates="$rates $r"
    done
    best=$(echo $rates | tr ' ' '\n' | sort -n | tail -1)
    echo "  quality $q: $best frames per second (runs:$rates)"
done

echo "start-up (a click on Play queued before the first frame), five runs:"
drawn=""
clicked=""
for i in 1 2 3 4 5; do
    rm -rf "$data/d"
    out=$(window --seconds 1 --timings --click 160,273@0)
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
