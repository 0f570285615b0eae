#!/bin/sh
# The real window under a virtual X server with Mesa's software renderer: the menu's main page, the
# showroom a click on Play opens, the main page after clicks that turn night and fog on, and a level
# in play by day and by night are drawn, saved as screenshots (kept in OUT_DIR for a person to look
# at) and checked for what must be on them. Needs xvfb-run (scripts/setup installs it): without it the
# test fails, as a window that cannot be tried is not a window that works.
# usage: window_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "FAIL: xvfb-run is not installed (scripts/setup installs xvfb and xauth)"
    exit 1
fi
mkdir -p "$out"
rm -f "$out/menu.png" "$out/showroom.png" "$out/night.png" "$out/level.png" "$out/night_level.png"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
# Under AddressSanitizer the leaks found at exit are the display stack's own (D-Bus's connection,
# and blocks of Mesa's driver, which is unloaded before LeakSanitizer can name its frames): leak
# checking is off for these runs, every other check stays on. The headless tests check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Seconds of the game's own clock, so a slow machine reaches the same page, only later.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    "$0" --data-dir "$1/menu" --screensize 1280x720 --seconds 8 --screenshot "$2/menu.png" &&
    "$0" --data-dir "$1/click" --screensize 1280x720 --seconds 10 --click 640,333@8 \
        --screenshot "$2/showroom.png" &&
    "$0" --data-dir "$1/night" --screensize 1280x720 --seconds 12 --click 640,450@8 --click 633,310@8.5 \
        --click 633,417@9 --click 100,660@10 --screenshot "$2/night.png" &&
    "$0" --data-dir "$1/night" --screensize 1280x720 --mode offroad --level 1 --seconds 6 \
        --screenshot "$2/night_level.png" &&
    "$0" --data-dir "$1/level" --screensize 1280x720 --quality 4 --mode offroad --level 1 --seconds 6 \
        --screenshot "$2/level.png"' "$bin" "$data" "$out"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the window runs ended with status $status"
    exit 1
fi

failures=0
check() {
    python3 "$src/tests/check_screenshot.py" "$@" || failures=$((failures + 1))
}
# The main page: the garage's floor in the day's light behind the translucent backdrop, the Play
# button white, the Settings button in its dark frame (Play's may be lit: the X server's pointer
# starts over it), the title's letters.
check "$out/menu.png" varied \
    colour 775 430 840 570 ffffff \
    colour 760 620 1160 623 353538 \
    colour 700 900 1200 1000 c0c2ca \
    marks 560 110 1360 200
# A click on Play (through the window's own event queue and the interface's hit test) opens the
# showroom, under the house ad that greets it: the Play button is gone, the arrow buttons dimmed.
check "$out/showroom.png" varied \
    not 775 430 840 570 ffffff \
    colour 1730 490 1770 610 404040
# Settings, Fog on, Night on, Back: the main page again, the garage in the night's light, and the
# button now under the pointer (Rate us, where Back was) framed in the highlight colour.
check "$out/night.png" varied \
    colour 775 430 840 570 ffffff \
    colour 700 900 1200 1000 767885 \
    colour 45 901 335 906 f2b81f
# A level in play at the top quality (drawn multisampled off screen, then resolved onto the
# window): the day sky above, the hills far off, the ground below, and the start notice's
# text.
check "$out/level.png" varied \
    colour 1425 0 1545 30 85b3eb \
    colour 1500 200 1800 240 213f1e \
    not 0 700 300 1000 85b3eb \
    marks 820 620 1100 690
# The same level with the night and fog stored by the menu: the night sky, and the hills lost in it.
check "$out/night_level.png" varied \
    colour 1425 0 1545 30 050817 \
    colour 1500 200 1800 240 050817
[ $failures -eq 0 ] || exit 1
echo "screenshots in $out"
