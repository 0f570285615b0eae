#!/bin/sh
# Replays as a player runs them: a recorded level replays to the recorded end bit for bit; a drive
# written step by step ends at the same place headless and in a real window (under a virtual X
# server, where frames come unevenly); a cut-off or foreign file is refused, naming itself, with
# exit status 2 and nothing run.
# usage: replay_cli_test.sh HAULAGE_BINARY
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
# The display stack's own leaks at exit are not the game's (see window_test.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0

fail() {
    echo "FAIL: $1"
    printf '%s\n' "$2" | tail -n 5
    failures=$((failures + 1))
}

# expect STATUS TEXT ARGS...: the run exits with STATUS and prints TEXT (stdout or stderr).
expect() {
    want_status="$1"; want_text="$2"; shift 2
    # The autopilot and a replay keep their settings in memory and take no data folder.
    case " $* " in
        *" --autopilot "* | *" --replay "*) out=$(timeout 120 "$bin" "$@" 2>&1) ;;
        *) out=$(timeout 120 "$bin" --data-dir "$data/settings" "$@" 2>&1) ;;
    esac
    status=$?
    if [ "$status" -ne "$want_status" ] || ! printf '%s\n' "$out" | grep -qF -- "$want_text"; then
        fail "haulage $* exited $status (wanted $want_status) without \"$want_text\":" "$out"
    fi
}

recorded="$data/recorded.replay"
expect 0 " steps in 1 attempts to " --mode parking --headless --seconds 4 --record "$recorded"
expect 0 "truck: the recorded pose, bit for bit" --headless --replay "$recorded"
expect 0 "trailer: the recorded pose, bit for bit" --headless --replay "$recorded"

# A drive written by hand on the recorded file's header: back under the trailer (it hitches), then
# off at full throttle on full left lock, a hitch press (it unhitches), and a coast.
scripted="$data/scripted.replay"
sed -n '1,/^attempt$/p' "$recorded" > "$scripted"
cat >> "$scripted" <<'STEPS'
125 0p+0 0p+0 0p+0 arrows 0 0
150 -1p+0 0p+0 0p+0 arrows 0 0
150 1p+0 0p+0 -1p+0 wheel 0 0
1 0p+0 0p+0 0p+0 wheel 0 1
50 0p+0 0p+0 1.8p-1 wheel 1 0
steps 476
STEPS
headless=$("$bin" --headless --replay "$scripted" 2>&1)
[ $? -eq 0 ] || fail "the scripted drive did not replay headless" "$headless"
headless_end=$(printf '%s\n' "$headless" | grep "ended at")
[ "$(printf '%s\n' "$headless_end" | wc -l)" -eq 2 ] || fail "the headless replay names no end of truck and trailer" "$headless"
if command -v xvfb-run >/dev/null 2>&1; then
    window=$(xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --screensize 1280x720 --replay "$scripted" 2>&1)
    [ $? -eq 0 ] || fail "the scripted drive did not replay in a window" "$window"
    window_end=$(printf '%s\n' "$window" | grep "ended at")
    [ "$window_end" = "$headless_end" ] ||
        fail "in a window the rig ended elsewhere than headless" "headless: $headless_end
window: $window_end"
else
    fail "xvfb-run is not installed (scripts/setup --dev installs xvfb and xauth)" ""
fi

# The autopilot drives through the same driving input: its run records and replays as a player's.
piloted="$data/piloted.replay"
expect 0 "recorded " --autopilot --mode parking --level 1 --record "$piloted"
expect 0 "truck: the recorded pose, bit for bit" --headless --replay "$piloted"
expect 2 "--autopilot records one level" --autopilot --mode parking --record "$data/all.replay"
expect 2 "--replay drives the level its file names" --autopilot --replay "$piloted"

head -c 300 "$recorded" > "$data/cut.replay"
expect 2 "cut.replay: the file is cut off inside its last line" --headless --replay "$data/cut.replay"
sed '$d' "$recorded" > "$data/short.replay"
expect 2 "short.replay: the file ends after line" --headless --replay "$data/short.replay"
sed 's/^scene Playground .*/scene Playground 123abc/' "$recorded" > "$data/foreign.replay"
expect 2 "foreign.replay: recorded in another build of the scene Playground" --headless --replay "$data/foreign.replay"
expect 2 "missing.replay: cannot be opened" --headless --replay "$data/missing.replay"
# Files that once hung the run, filled its memory or gave a reason naming nothing.
mkfifo "$data/pipe.replay"
mkdir "$data/folder.replay"
expect 2 "pipe.replay: is a named pipe, not a file" --headless --replay "$data/pipe.replay"
expect 2 "folder.replay: is a folder, not a file" --headless --replay "$data/folder.replay"
expect 2 "/dev/zero: is a character device, not a file" --headless --replay /dev/zero
head -c 17000000 /dev/zero > "$data/huge.replay"
expect 2 "huge.replay: is 17000000 bytes, larger than a replay file may be" --headless --replay "$data/huge.replay"
# A run of 2^64-1 steps would replay for ever; with a run of 2 its sum wraps to the closing count.
sed '/^attempt$/q' "$recorded" > "$data/endless.replay"
printf '18446744073709551615 0p+0 0p+0 0p+0 arrows 0 0\n2 0p+0 0p+0 0p+0 arrows 0 0\nsteps 1\n' >> "$data/endless.replay"
expect 2 "endless.replay: line 10: the steps come to more than 180000" --headless --replay "$data/endless.replay"
# A damaged line's bytes are shown escaped: an escape sequence never reaches the terminal.
sed 's/^mode .*/mode \x1b]0;owned\x07\x1b[2J/' "$recorded" > "$data/escape.replay"
expect 2 'line 3: the mode is offroad or parking, not "\x1b]0;owned\x07\x1b[2J"' --headless --replay "$data/escape.replay"
if printf '%s' "$out" | grep -q "$(printf '\033')"; then fail "a replay error wrote a raw escape byte" "$out"; fi
# A recording that cannot be written whole is an error: a full disk, a pipe nobody reads.
expect 1 "/dev/full: cannot be written (No space left on device)" --mode parking --headless --seconds 1 \
    --record /dev/full
mkfifo "$data/unread.replay"
expect 1 "unread.replay: cannot be opened for writing" --mode parking --headless --seconds 1 \
    --record "$data/unread.replay"
expect 2 "--replay --headless runs to the replay's last step: it takes no --seconds" --headless --replay "$recorded" \
    --seconds 1
expect 2 "--replay keeps its settings in memory" --headless --replay "$recorded" --data-dir "$data/settings"
expect 2 "--replay drives the level its file names" --headless --replay "$recorded" --mode offroad
expect 2 "--record and --replay cannot be used together" --headless --replay "$recorded" --record "$data/x"
expect 0 "  --record " --help
expect 0 "  --replay " --help

[ "$failures" -eq 0 ] && echo "all replay cases passed"
[ "$failures" -eq 0 ]
