#!/bin/sh
# Frames per second and resident memory of a level in play in the real window at 1280 x 720, at each
# quality level, and the seconds from the program's start to the splash screen's first frame, to the
# menu's own first frame (the splash waits its five seconds of game time) and to the first accepted
# click; under Xvfb with Mesa's software renderer on two threads (LP_NUM_THREADS=2), as a machine
# without a graphics card runs the game. Each drive is played as a player plays off-road level 1:
# the tutorial tapped away, backing under the trailer until it hitches, then ahead with the trailer
# in tow; a run whose rig did not end hitched (truck and trailer together in its --record) fails.
# Given two binaries (this build and a base to compare with) the runs alternate between them, so
# that a busy spell of a shared machine slows both alike. Prints the figures and asserts none of
# them; fails loudly when a run did not do its work (no window, no frames, no hitch, no click taken).
# usage: bench/window_bench.sh [HAULAGE_BINARY [BASE_BINARY]]
#        (default build/release/app/haulage, else plain; ROUNDS=N runs of each, default 3)
set -u
cd "$(dirname "$0")/.."
bin="${1:-}"
if [ -z "$bin" ]; then
    bin=build/release/app/haulage
    [ -x "$bin" ] || bin=build/plain/app/haulage
fi
base="${2:-}"
rounds="${ROUNDS:-3}"
for b in "$bin" $base; do
    [ -x "$b" ] || { echo "FAIL: no haulage binary at $b (scripts/build release)"; exit 1; }
done
command -v xvfb-run >/dev/null 2>&1 || { echo "FAIL: xvfb-run is not installed"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 XDG_STATE_HOME="$data/state"

# The drive, in seconds of the game's clock: the tutorial's card tapped away, backing from 3 s (the
# trailer hitches within about a second), ahead from 5.5 s to 9 s, coasting on to the end; the
# resident memory is read at 11 s of the wall's clock, while the rig rolls.
drive="--mode offroad --level 1 --seconds 14 --click 200,230@2.5 --key down@3-5 --key up@5.5-9"

# One drive of binary $1 at quality $2; prints the game's lines and "rss: N kB".
drive_once() {
    xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
        "$0" "$@" &
        pid=$!
        sleep 11
        sed -n "s/^VmRSS:[[:space:]]*\([0-9]*\) kB/rss: \1 kB/p" /proc/$pid/status
        wait $pid' "$1" --data-dir "$data/d" --screensize 1280x720 --quality "$2" $drive \
        --record "$data/drive.rec" 2>/dev/null
}

# The run's steady rate, from its closing line: "window: N frames in T s, ...; R per second over its
# last two thirds" (the start, the scene's load and the level's opening are behind by then).
steady_rate() {
    sed -n 's/^window: .*; \([0-9.]*\) per second over its last two thirds$/\1/p'
}

# Metres between the truck's and the trailer's end poses in the recording: a hitched rig keeps
# them a few metres apart, a trailer left behind stands where it started.
rig_gap() {
    python3 - "$data/drive.rec" <<'EOF'
import sys
poses = {}
for line in open(sys.argv[1]):
    part = line.split()
    if part[:1] == ["end"]:
        poses[part[1]] = [float.fromhex(v) for v in part[2:5]]
t, r = poses["truck"], poses["trailer"]
print("%.1f" % sum((a - b) ** 2 for a, b in zip(t, r)) ** 0.5)
EOF
}

best() { echo "$@" | tr ' ' '\n' | grep . | sort -n | tail -1; }
median() { echo "$@" | tr ' ' '\n' | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

echo "binary: $bin${base:+ (base: $base)}"
echo "driving off-road level 1 hitched, 1280 x 720, LP_NUM_THREADS=2, $rounds runs each, alternating:"
for round in $(seq "$rounds"); do
    for q in 0 2 4; do
        for b in "$bin" $base; do
            rm -rf "$data/d" "$data/drive.rec"
            out=$(drive_once "$b" $q)
            r=$(echo "$out" | steady_rate)
            rss=$(echo "$out" | sed -n 's/^rss: \([0-9]*\) kB/\1/p')
            if [ -z "$r" ] || [ "$r" = "0.0" ]; then
                echo "FAIL: quality $q ($b): a window run drew no frames in its last two thirds"
                exit 1
            fi
            [ -s "$data/drive.rec" ] || { echo "FAIL: quality $q ($b): the drive left no recording"; exit 1; }
            gap=$(rig_gap)
            if awk "BEGIN { exit !($gap > 12) }"; then
                echo "FAIL: quality $q ($b): the trailer did not come along (${gap} m from the truck)"
                exit 1
            fi
            key=$( [ "$b" = "$bin" ] && echo this || echo base)
            eval "fps_${key}_$q=\"\${fps_${key}_$q:-} $r\""
            eval "rss_${key}_$q=\"\${rss_${key}_$q:-} $((${rss:-0} / 1024))\""
        done
    done
done
for q in 0 2 4; do
    for key in this base; do
        [ "$key" = base ] && [ -z "$base" ] && continue
        eval "f=\$fps_${key}_$q; m=\$rss_${key}_$q"
        printf '  quality %s %-4s: best %5.1f frames per second (runs:%s); resident %s MB (median; runs:%s)\n' \
            $q $key "$(best $f)" "$f" "$(median $m)" "$m"
    done
done

echo "start-up (a click on Play queued before the first frame), five runs each:"
for i in 1 2 3 4 5; do
    for b in "$bin" $base; do
        rm -rf "$data/d"
        out=$(xvfb-run -a -s "-screen 0 1280x720x24" "$b" --data-dir "$data/d" --screensize 1280x720 \
            --seconds 6.5 --timings --click 160,273@0 2>/dev/null)
        s=$(echo "$out" | sed -n 's/^timings: first frame drawn \([0-9.]*\) s.*/\1/p')
        m=$(echo "$out" | sed -n "s/^timings: menu's first frame drawn \([0-9.]*\) s.*/\1/p")
        c=$(echo "$out" | sed -n 's/^timings: first click taken \([0-9.]*\) s.*/\1/p')
        if [ -z "$s" ] || [ -z "$c" ]; then
            echo "FAIL: run $i ($b) printed no start-up timings (no frame drawn or no click taken)"
            exit 1
        fi
        key=$( [ "$b" = "$bin" ] && echo this || echo base)
        eval "splash_$key=\"\${splash_$key:-} $s\"; menu_$key=\"\${menu_$key:-} ${m:-}\"; click_$key=\"\${click_$key:-} $c\""
    done
done
for key in this base; do
    [ "$key" = base ] && [ -z "$base" ] && continue
    eval "s=\$splash_$key; m=\$menu_$key; c=\$click_$key"
    echo "  $key: splash's first frame median $(median $s) s (runs:$s)"
    echo "  $key: menu's first frame   median $(median $m) s (runs:$m)"
    echo "  $key: first click accepted median $(median $c) s (runs:$c)"
done
