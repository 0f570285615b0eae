#!/bin/sh
# The app's ways with the desktop, in the real window under a virtual X server: a link button hands
# its link to the desktop's opener (a fake xdg-open on PATH that writes down what it was given), a
# store app's link as the store's web page; the back key in a level pauses it as its pause button
# does, and so does the window losing the focus (to another X window, or pushed into its queue by
# --focus-out); the back key in the garage quits at once. A run prints nothing but warnings and
# errors: the diagnostic lines (the system's own, and ALSA's on a machine without a sound card) go to
# the log file in $XDG_STATE_HOME/haulage/, and to the terminal only with --verbose. Screenshots
# stay in OUT_DIR. Needs xvfb-run, as the other window tests do.
# usage: window_app_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.png "$out"/*.txt

# The fake opener: one line per link, then it ends at once as xdg-open does.
mkdir -p "$data/bin"
cat > "$data/bin/xdg-open" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$*" >> "$OPENED"
SCRIPT
chmod +x "$data/bin/xdg-open"
export OPENED="$out/opened.txt"
export XDG_STATE_HOME="$data/state"
log="$XDG_STATE_HOME/haulage/haulage.log"

# Window pixels at 1280 x 720 are two thirds of the interface's 1920 x 1080: the main page's Privacy
# policy button is at 1120,580 and its Rate us button at 127,633. The garage runs have no --seconds:
# only the back key's quit ends them. The level runs share a data folder whose first run taps the
# tutorial away, so that the pause panel is all that shows over the level.
PATH="$data/bin:$PATH" xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    "$0" --data-dir "$1/links" --screensize 1280x720 --seconds 5 --click 1120,580@3 --click 127,633@3.5 \
        --screenshot "$2/links.png" >/dev/null 2>"$2/links_stderr.txt" || exit 1
    "$0" --data-dir "$1/menu" --screensize 1280x720 --key escape@3 >"$2/menu_stdout.txt" \
        2>"$2/menu_stderr.txt" || exit 1
    "$0" --data-dir "$1/menu" --screensize 1280x720 --key escape@3 --verbose >/dev/null \
        2>"$2/verbose_stderr.txt" || exit 1
    "$0" --data-dir "$1/play" --screensize 1280x720 --mode offroad --level 1 --seconds 3 --click 640,436@2.5 \
        >/dev/null 2>&1 &&
    "$0" --data-dir "$1/play" --screensize 1280x720 --mode offroad --level 1 --seconds 7 --focus-out 4 \
        --screenshot "$2/focus_paused.png" >/dev/null 2>&1 &&
    "$0" --data-dir "$1/play" --screensize 1280x720 --mode offroad --level 1 --seconds 7 --key escape@4 \
        --screenshot "$2/escape_paused.png" >/dev/null 2>&1 &&
    "$0" --data-dir "$1/play" --screensize 1280x720 --mode offroad --level 1 --seconds 7 \
        --screenshot "$2/not_paused.png" >/dev/null 2>&1 &&
    { python3 "$3/tests/take_focus.py" Haulage 6 & focuser=$!; } &&
    "$0" --data-dir "$1/play" --screensize 1280x720 --mode offroad --level 1 --seconds 12 \
        --screenshot "$2/x_focus_paused.png" >/dev/null 2>&1 && wait $focuser' "$bin" "$data" "$out" "$src"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the window runs ended with status $status"
    exit 1
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Both links reached the opener, each as its one argument, the store app's link as its web page.
expected="https://haulage-games.example.com/privacy
https://play.google.com/store/apps/details?id=com.haulage.garage"
[ "$(cat "$OPENED" 2>/dev/null)" = "$expected" ] ||
    fail "the opener was given '$(cat "$OPENED" 2>/dev/null)', not the privacy and rating pages"

# The back key in the garage quits at once: the run ends long before any --seconds, printing
# nothing on stdout, and on stderr at most the warning that the machine has no sound device.
[ -s "$out/menu_stdout.txt" ] && fail "the garage run printed on stdout: $(cat "$out/menu_stdout.txt")"
unexpected=$(grep -v '^audio: no sound device can be opened: .*; the game runs silent$' "$out/menu_stderr.txt")
[ -n "$unexpected" ] && fail "the garage run printed more than warnings on stderr: $unexpected"
# The diagnostic lines went to the log file instead: the showroom's truck number, ALSA's search
# for a card, a level's "In".
grep -q '^[0-9-]* [0-9:]* 0$' "$log" || fail "the log file $log has no diagnostic line 0"
grep -q '^[0-9-]* [0-9:]* In$' "$log" || fail "the log file has no diagnostic line In from the level"
grep -q '^[0-9-]* [0-9:]* warning: audio: ' "$log" || fail "the log file has no warning of the sound device"
# --verbose prints them as well.
grep -qx '0' "$out/verbose_stderr.txt" || fail "--verbose did not print the diagnostic line 0"

check() {
    python3 "$src/tests/check_screenshot.py" "$@" || failures=$((failures + 1))
}
# The focus lost (pushed into the window's queue, or taken by another X window 6 s after the game's
# window showed), or the back key, in play: the pause panel's card, title and green Resume button.
for shot in focus_paused x_focus_paused escape_paused; do
    check "$out/$shot.png" varied \
        colour 580 200 700 300 20252e \
        marks 560 210 1360 310 \
        colour 780 370 850 470 29853d
done
# Without either, the level plays on: the sky where the panel's card would be, no Resume button.
check "$out/not_paused.png" varied \
    not 580 200 700 300 20252e \
    not 780 370 850 470 29853d
[ $failures -eq 0 ] || exit 1
echo "screenshots in $out"
