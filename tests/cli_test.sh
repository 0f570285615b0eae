#!/bin/sh
# The command line as a player meets it: a quick start lands in the chosen level, the locks and the
# garage's ownership hold unless practising, and every mistake is named with exit status 2.
# usage: cli_test.sh HAULAGE_BINARY
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

# expect STATUS TEXT ARGS...: the run exits with STATUS and prints TEXT (stdout or stderr).
expect() {
    want_status="$1"; want_text="$2"; shift 2
    out=$("$bin" --data-dir "$data" "$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want_status" ] || ! printf '%s\n' "$out" | grep -qF -- "$want_text"; then
        echo "FAIL: haulage $* exited $status (wanted $want_status) without \"$want_text\":"
        printf '%s\n' "$out" | tail -n 5
        failures=$((failures + 1))
    fi
}

expect 0 "Driving: offroad level 1, truck 0, trailer 0" --mode offroad --headless --seconds 2
expect 2 "level 3 is locked" --mode parking --level 3 --headless --seconds 2
expect 0 "Driving: parking level 3" --mode parking --level 3 --unlock-all --headless --seconds 2
expect 2 "truck 3 is not bought yet" --mode offroad --truck 3 --headless --seconds 2
expect 0 "Driving: offroad level 1, truck 5, trailer 4" --mode offroad --truck 5 --trailer 4 --unlock-all --headless --seconds 2
expect 2 "there is no truck 9" --mode offroad --truck 9 --unlock-all --headless
expect 2 "there is no cargo 7" --mode offroad --cargo 7 --headless
expect 2 "--level is 1 to 16, not 17" --mode offroad --level 17
expect 2 "--mode is offroad or parking, not beach" --mode beach
expect 2 "need --mode" --level 2
expect 2 "--truck needs a number, not two" --mode offroad --truck two
expect 2 "--quality is 0, 2 or 4" --quality 3
expect 2 "--screensize is WIDTHxHEIGHT" --screensize 12
expect 2 "unknown option --bogus" --bogus
expect 2 "--click is X,Y@SECONDS" --click 640,360
expect 0 "offroad: 1 2(locked)" --list-levels
expect 0 "truck 5  Titan X" --list-trucks
expect 0 "trailer 3  Container      price   4500  for sale" --list-trailers
expect 0 "cargo 3  Transformer" --list-trailers
for option in --headless --seconds --data-dir --icon-feed --popup-feed --mode --level --truck --trailer \
    --cargo --unlock-all --autopilot --list-trucks --list-trailers --list-levels --fullscreen --windowed --screensize \
    --quality --screenshot --click --scenario --version --help; do
    expect 0 "  $option " --help
done

[ "$failures" -eq 0 ] && echo "all command-line cases passed"
[ "$failures" -eq 0 ]
