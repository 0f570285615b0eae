#!/bin/sh
# The desktop's settings in the real window under a virtual X server, kept from run to run: a run
# walks the garage's settings to the "More settings" page, turns full screen on and binds the
# throttle to the space bar on the driving keys page; the next run opens full screen (its
# --screensize notwithstanding) and drives with the space bar; a run with --windowed is a window for
# that run only. Screenshots stay in OUT_DIR.
# usage: window_settings_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.png
store="$data/player/settings.sqlite"
stored() {
    python3 -c 'import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select * from prefs where key = ?", (sys.argv[2],)).fetchone()
print("" if row is None else (row[1] if row[1] is not None else row[2]))' "$store" "$1"
}
expect_stored() {
    got=$(stored "$1")
    [ "$got" = "$2" ] || { echo "FAIL: the store holds $1 = \"$got\", not \"$2\""; failures=$((failures + 1)); }
}
size() {
    python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"
}
run() { timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$data/player" "$@"; }

# At 1280x720 the interface is two thirds of its 1920 x 1080 layout: Settings, More settings, full
# screen On, Driving keys, then the throttle's button and the space bar.
run --screensize 1280x720 --seconds 12.5 --click 160,390@8.2 --click 1120,660@9 --click 633,203@9.5 \
    --screenshot "$out/more_settings.png@10" --click 747,523@10.5 --click 747,173@11 --key space@11.5 \
    --screenshot "$out/driving_keys.png"
status=$?
run --screensize 800x600 --mode parking --level 1 --seconds 9 --click 200,230@4 \
    --screenshot "$out/standing.png@5" --key space@5-9 --screenshot "$out/driving.png"
status=$((status + $?))
run --windowed --screensize 800x600 --seconds 2 --screenshot "$out/windowed.png"
require_screenshots $((status + $?)) "$out/more_settings" "$out/driving_keys" "$out/standing" "$out/driving" \
    "$out/windowed"

expect_stored Fullscreen 1
expect_stored KeyThrottle Space
# The space bar's old action takes the throttle's old key: one key, one action.
expect_stored KeyHandbrake Up
check "$out/driving_keys.png" marks 800 220 1440 320
[ "$(size "$out/driving.png")" = 1280x720 ] || {
    echo "FAIL: the run after full screen was chosen opened at $(size "$out/driving.png"), not full screen"
    failures=$((failures + 1))
}
# Drawn over the whole screen, not in a corner the size the window was asked for.
check "$out/driving.png" not 0 0 1920 150 000000
# Standing, the dashboard reads 0; driven by the space bar it reads a speed.
compare differ "$out/standing.png" "$out/driving.png" 780 900 1140 1060 6
[ "$(size "$out/windowed.png")" = 800x600 ] || {
    echo "FAIL: --windowed opened at $(size "$out/windowed.png"), not as the 800x600 window asked for"
    failures=$((failures + 1))
}
expect_stored Fullscreen 1
[ "$failures" -eq 0 ] && echo "the desktop's settings are kept and used: screenshots in $out"
exit $((failures > 0))
