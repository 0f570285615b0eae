#!/bin/sh
# The command line as a player meets it: a quick start lands in the chosen level, the locks and the
# garage's ownership hold unless practising, and every mistake is named with exit status 2.
# usage: cli_test.sh HAULAGE_BINARY
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

# expect STATUS TEXT ARGS...: the run on the test's data folder exits with STATUS and prints TEXT
# (stdout or stderr). expect_run does the same with ARGS alone.
expect() {
    want_status="$1"; want_text="$2"; shift 2
    expect_run "$want_status" "$want_text" --data-dir "$data" "$@"
}
expect_run() {
    want_status="$1"; want_text="$2"; shift 2
    out=$(timeout 60 "$bin" "$@" 2>&1)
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
# A mistake is one line and a pointer to --help, on standard error alone.
out=$(timeout 10 "$bin" --level=0 --mode=offroad 2>"$data/stderr")
status=$?
if [ "$status" -ne 2 ] || [ -n "$out" ] || [ "$(cat "$data/stderr")" != "haulage: --level is 1 to 16, not 0
try 'haulage --help'" ]; then
    echo "FAIL: a usage error exited $status, printed \"$out\" and on stderr:"; cat "$data/stderr"
    failures=$((failures + 1))
fi
expect 2 "--click is X,Y@SECONDS" --click 640,360
# Values that would make a run endless, end at once or write the player's own data folder.
for seconds in nan inf 1e309 -1; do
    expect 2 "--seconds is a number of seconds from 0 to 1000000, not $seconds" --headless --seconds "$seconds"
done
expect 2 "--click is X,Y@SECONDS" --click nan,10@1
expect_run 2 "--data-dir needs a value, not an empty one" --data-dir "" --headless --seconds 1
# Options a run would pass over without a word.
expect 2 "--headless runs without a window: it takes no --screenshot" --headless --screenshot "$data/shot.png"
for option in --quality=2 --fullscreen --windowed --screensize=1600x900 --key=up@1 --timings; do
    expect_run 2 "--autopilot runs without a window: it takes no ${option%%=*}" --autopilot \
        $(printf '%s' "$option" | tr = ' ')
done
expect 2 "--replay keeps its settings in memory and stores nothing: it takes no --data-dir" --replay "$data/x.replay"
# What is not a script with commands in it fails; it never passes.
mkdir -p "$data/folder.scn"
: > "$data/empty.scn"
mkfifo "$data/pipe.scn"
expect_run 1 "FAIL $data/folder.scn:0: the script is a folder, not a file" --scenario "$data/folder.scn"
expect_run 1 "FAIL $data/pipe.scn:0: the script is a named pipe, not a file" --scenario "$data/pipe.scn"
expect_run 1 "FAIL /dev/null:0: the script is a character device, not a file" --scenario /dev/null
expect_run 1 "FAIL $data/empty.scn:0: the script runs no command" --scenario "$data/empty.scn"
# In a real window: a screenshot on a full disk is an error, and a window larger than the display
# opens at the display's size (a 16384 x 16384 one once took minutes for a second's run).
if command -v xvfb-run >/dev/null 2>&1; then
    export LIBGL_ALWAYS_SOFTWARE=1
    # The display stack's own leaks at exit are not the game's (see window_test.sh).
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    out=$(timeout 60 xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$data" --seconds 0.5 \
        --screenshot /dev/full 2>&1)
    status=$?
    # xvfb-run's own status stands in for the game's when it fails to clean up after itself.
    [ "$status" -ne 0 ] && [ "$status" -ne 124 ] && printf '%s\n' "$out" | grep -qF "the screenshot /dev/full cannot be written" || {
        echo "FAIL: a screenshot on a full device exited $status:"; printf '%s\n' "$out" | tail -n 5
        failures=$((failures + 1))
    }
    out=$(timeout 60 xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$data" --screensize 16384x16384 \
        --seconds 1 --screenshot "$data/big.png" 2>&1)
    status=$?
    size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
        "$data/big.png" 2>/dev/null)
    [ "$status" -ne 124 ] && printf '%s\n' "$out" | grep -qF "window: 16384x16384 is larger than the display's usable" &&
        [ "$size" != "16384 16384" ] && [ -n "$size" ] || {
        echo "FAIL: a window larger than the display exited $status, its picture $size:"
        printf '%s\n' "$out" | tail -n 5
        failures=$((failures + 1))
    }
else
    echo "FAIL: xvfb-run is not installed (scripts/setup --dev installs xvfb and xauth)"
    failures=$((failures + 1))
fi
expect 0 "offroad: 1 2(locked)" --list-levels
expect 0 "truck 5  Titan X" --list-trucks
expect 0 "trailer 3  Container      price   4500  for sale" --list-trailers
expect 0 "cargo 3  Transformer" --list-trailers
for option in --headless --seconds --data-dir --icon-feed --popup-feed --mode --level --truck --trailer \
    --cargo --unlock-all --autopilot --list-trucks --list-trailers --list-levels --fullscreen --windowed --screensize \
    --quality --screenshot --click --scenario --version --help; do
    expect 0 "  $option " --help
done

# A driving scene that cannot be loaded: the quick start ends naming its file, where it would run on
# in the menu as if the level were being driven.
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$data/root/scenes"
cp "$src"/scenes/*.json "$data/root/scenes/"
ln -s "$src/assets" "$data/root/assets"
printf '{"broken' >"$data/root/scenes/Playground.json"
for run in "--data-dir $data/broken --mode offroad --headless --seconds 2" "--autopilot --mode parking --level 1"; do
    # shellcheck disable=SC2086
    out=$(HAULAGE_ROOT="$data/root" "$bin" $run 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || ! printf '%s\n' "$out" | grep -qF "the level cannot start: $data/root/scenes/Playground.json"; then
        echo "FAIL: haulage $run into a broken driving scene exited $status without naming it:"
        printf '%s\n' "$out" | tail -n 3
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] && echo "all command-line cases passed"
[ "$failures" -eq 0 ]
