#!/bin/sh
# Parking needs a stop. Every level of both modes driven through its target without stopping, at
# 15 km/h or more, by the autopilot with the longest rig: none may be completed, and each must be
# driven right through (a level failed on the way proves nothing). Then every rig, trucks 0 to 5
# with every trailer they take and the two that take none, both ways round: stopping, it completes
# every level; driving through, it completes none.
# usage: autopilot_no_stop_test.sh HAULAGE_BINARY
set -u
bin="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0

# check_through OUTPUT STATUS: every level driven through, none slower than 15 km/h in the target.
check_through() {
    said="$1"; status="$2"; rig="$3"
    if [ "$status" -ne 0 ]; then
        echo "FAIL: haulage --autopilot --no-stop $rig exited $status"
        failures=$((failures + 1))
    fi
    printf '%s\n' "$said" | grep -E '^(offroad|parking) level' | grep -v '  through  ' | sed 's/^/FAIL: /'
    count=$(printf '%s\n' "$said" | grep -cE '^(offroad|parking) level .*  through  ')
    if [ "$count" -ne 32 ]; then
        echo "FAIL: $rig: $count of 32 levels driven through"
        failures=$((failures + 1))
    fi
    slow=$(printf '%s\n' "$said" | grep -E '^(offroad|parking) level' |
        awk '{for (i = 1; i <= NF; i++) if ($i == "km/h" && $(i - 1) < 15) print}')
    if [ -n "$slow" ]; then
        printf '%s\n' "$slow" | sed 's/^/FAIL: under 15 km\/h: /'
        failures=$((failures + 1))
    fi
}

"$bin" --autopilot --no-stop >"$out" 2>/dev/null
status=$?
cat "$out"
check_through "$(cat "$out")" "$status" "(the longest rig)"

# The rigs run side by side, each both ways into files of its own, and are judged in order.
rigs="0,0 0,1 0,2 0,3 0,4 1 2 3,0 3,1 3,2 3,3 3,4 4,0 4,1 4,2 4,3 4,4 5,0 5,1 5,2 5,3 5,4"
runs=$(mktemp -d)
trap 'rm -f "$out"; rm -rf "$runs"' EXIT
options_of() {
    case "$1" in
        *,*) echo "--truck ${1%,*} --trailer ${1#*,}" ;;
        *) echo "--truck $1" ;;
    esac
}
for rig in $rigs; do
    options=$(options_of "$rig")
    ("$bin" --autopilot $options >"$runs/$rig.stop" 2>/dev/null; echo $? >"$runs/$rig.stop.status") &
    ("$bin" --autopilot --no-stop $options >"$runs/$rig.through" 2>/dev/null; echo $? >"$runs/$rig.through.status") &
done
wait
for rig in $rigs; do
    options=$(options_of "$rig")
    status=$(cat "$runs/$rig.stop.status")
    count=$(grep -cE '^(offroad|parking) level .* completed ' "$runs/$rig.stop")
    if [ "$status" -ne 0 ] || [ "$count" -ne 32 ]; then
        echo "FAIL: haulage --autopilot $options exited $status with $count of 32 levels completed"
        grep -E '^(offroad|parking) level' "$runs/$rig.stop" | grep -v ' completed ' | sed 's/^/FAIL: /'
        failures=$((failures + 1))
    fi
    check_through "$(cat "$runs/$rig.through")" "$(cat "$runs/$rig.through.status")" "$options"
done

expect_refused() {
    said=$("$bin" "$@" 2>&1)
    got=$?
    if [ "$got" -ne 2 ] || ! printf '%s\n' "$said" | grep -qF -- "--no-stop needs --autopilot"; then
        echo "FAIL: haulage $* exited $got without naming --no-stop"
        failures=$((failures + 1))
    fi
}
expect_refused --no-stop
expect_refused --no-stop --mode offroad --level 1

[ "$failures" -eq 0 ] && echo "every rig completes every level by stopping, and none by driving through"
[ "$failures" -eq 0 ]
