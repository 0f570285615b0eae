#!/bin/sh
# The roads in play, frame after frame: the autopilot's drives of off-road levels 3, 9 and 16 and
# parking levels 8 and 16 (bends, raised ground, bridges, a U-turn and the lot's lanes) are recorded,
# replayed in the real window at 1280 x 720 with a screenshot every two seconds, and every screenshot
# is searched (tests/road_cracks.py) for sky or grass showing through a road: a crack at a joint, a
# wedge between two pieces, a hole to the sky. The screenshots stay in OUT_DIR.
# usage: road_crack_search.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.png "$out"/*.replay "$out"/*.status "$out"/*.log "$out"/*.txt
levels="offroad:3 offroad:9 offroad:16 parking:8 parking:16"

for level in $levels; do
    mode=${level%:*} n=${level#*:}
    if ! "$bin" --autopilot --mode "$mode" --level "$n" --record "$out/$mode$n.replay" >/dev/null 2>&1; then
        echo "FAIL: the autopilot did not complete $mode level $n"
        exit 1
    fi
done

# A replay ends its window run at its last step; the screenshots it did not live to take are not made.
for level in $levels; do
    mode=${level%:*} n=${level#*:}
    shots=""
    t=2
    while [ $t -le 200 ]; do shots="$shots --screenshot $out/$mode${n}_$t.png@$t"; t=$((t + 2)); done
    # shellcheck disable=SC2086  # one word an option
    { xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --screensize 1280x720 --replay "$out/$mode$n.replay" \
        $shots >"$out/$mode$n.log" 2>&1; echo $? >"$out/$mode$n.status"; } &
done
wait

for level in $levels; do
    mode=${level%:*} n=${level#*:}
    if [ "$(cat "$out/$mode$n.status")" != 0 ]; then
        echo "FAIL: the window replay of $mode level $n ended with status $(cat "$out/$mode$n.status"):"
        tail -n 3 "$out/$mode$n.log"
        failures=$((failures + 1))
    fi
    count=$(find "$out" -name "$mode${n}_*.png" | wc -l)
    if [ "$count" -lt 5 ]; then
        echo "FAIL: the window replay of $mode level $n saved $count screenshots"
        failures=$((failures + 1))
    fi
done
for level in $levels; do
    mode=${level%:*} n=${level#*:}
    road=track
    [ "$mode" = parking ] && road=lane
    # shellcheck disable=SC2046  # the file names have no spaces
    python3 "$src/tests/road_cracks.py" $road $(find "$out" -name "$mode${n}_*.png" | sort -V) >"$out/$mode$n.txt" &
done
wait
for level in $levels; do
    mode=${level%:*} n=${level#*:}
    sed "s/^/$mode level $n: /" "$out/$mode$n.txt"
    grep -q "^no road cracks" "$out/$mode$n.txt" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || { echo "FAIL: $failures checks"; exit 1; }
echo "PASS: no road shows the sky or the grass through it"
