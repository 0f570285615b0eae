#!/bin/sh
# Every level of both modes driven to its end by the autopilot with the longest rig, through the
# garage's hand-over and the real physics: each must be completed, and the game seconds each takes
# must rise from level 1 to 16 (a dip of a tenth below the slowest level before it is allowed, and
# level 16 takes at least three times as long as level 1). Then the autopilot's own command-line
# mistakes. A level that fails names itself, its rig and why.
# usage: autopilot_levels_test.sh HAULAGE_BINARY
set -u
bin="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0

"$bin" --autopilot >"$out" 2>/dev/null
status=$?
cat "$out"
if [ "$status" -ne 0 ]; then
    echo "FAIL: haulage --autopilot exited $status"
    failures=$((failures + 1))
fi
grep -E '^(offroad|parking) level' "$out" | grep -v ' completed ' | sed 's/^/FAIL: /'
for mode in offroad parking; do
    count=$(grep -cE "^$mode level .* completed " "$out")
    if [ "$count" -ne 16 ]; then
        echo "FAIL: $count of 16 $mode levels completed"
        failures=$((failures + 1))
    fi
    # The difficulty curve: the seconds column follows the result column.
    curve=$(grep -E "^$mode level " "$out" | awk '{for (i = 1; i <= NF; i++) if ($i == "s") {print $(i - 1); break}}' |
        awk -v mode="$mode" '
            NR == 1 { first = $1 }
            { if ($1 < 0.9 * slowest) printf "level %d takes %.1f s, well under the %.1f s of a level before it\n", NR, $1, slowest
              if ($1 > slowest) slowest = $1; last = $1 }
            END { if (NR != 16) print "the table has " NR " levels"
                  else if (last < 3 * first) printf "level 16 takes %.1f s, under three times level 1 (%.1f s)\n", last, first }')
    if [ -n "$curve" ]; then
        printf '%s\n' "$curve" | sed "s/^/FAIL: $mode /"
        failures=$((failures + 1))
    fi
done

# expect STATUS TEXT ARGS...: the run exits with STATUS and prints TEXT (stdout or stderr).
expect() {
    want_status="$1"; want_text="$2"; shift 2
    said=$("$bin" "$@" 2>&1)
    got=$?
    if [ "$got" -ne "$want_status" ] || ! printf '%s\n' "$said" | grep -qF -- "$want_text"; then
        echo "FAIL: haulage $* exited $got (wanted $want_status) without \"$want_text\":"
        printf '%s\n' "$said" | tail -n 5
        failures=$((failures + 1))
    fi
}

expect 0 "parking level  5  truck 1 solo  completed" --autopilot --mode parking --level 5 --truck 1
expect 0 "offroad level  2  truck 0 trailer 4  completed" --autopilot --mode offroad --level 2 --truck 0 --trailer 4
expect 2 "there is no truck 9" --autopilot --mode parking --level 3 --truck 9
expect 2 "--level all needs --autopilot" --mode offroad --level all
expect 2 "it takes no --data-dir" --autopilot --data-dir "${TMPDIR:-/tmp}"
expect 2 "--level is 1 to 16, not 0" --autopilot --level 0
expect 2 "it takes no --list-..., --seconds" --autopilot --seconds 5

[ "$failures" -eq 0 ] && echo "every level completed by the autopilot, on a rising curve"
[ "$failures" -eq 0 ]
