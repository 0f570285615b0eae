#!/bin/sh
# The chase camera measured by the autopilot on every level of both modes, with the longest rig
# (truck 5 with the container, also the tallest box) and with the curtain box behind the truck
# with the high sleeper cab: in each level the cab must be in sight in at least 95 % of the frames
# and the camera never inside a collider. A level that falls short names itself and its figures.
# usage: autopilot_camera_test.sh HAULAGE_BINARY
set -u
bin="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0

for rig in "--truck 5 --trailer 3" "--truck 3 --trailer 2"; do
    # shellcheck disable=SC2086
    "$bin" --autopilot --camera-report $rig >"$out" 2>/dev/null
    status=$?
    grep -E '^(offroad|parking) level|camera:' "$out"
    if [ "$status" -ne 0 ]; then
        echo "FAIL: haulage --autopilot --camera-report $rig exited $status"
        failures=$((failures + 1))
    fi
    count=$(grep -cE '^ +camera: ' "$out")
    if [ "$count" -ne 32 ]; then
        echo "FAIL: $rig: $count of 32 levels measured"
        failures=$((failures + 1))
    fi
    # The share and the count, checked here as well as by the run's own bar.
    grep -E '^ +camera: ' "$out" | awk -v rig="$rig" '
        { share = $5; inside = $14
          if (share < 95 || inside > 0) { printf "FAIL: %s: %s\n", rig, $0; bad = 1 } }
        END { exit bad }' || failures=$((failures + 1))
done

[ "$failures" -eq 0 ] && echo "the chase camera saw the cab and kept out of every collider on every level"
[ "$failures" -eq 0 ]
