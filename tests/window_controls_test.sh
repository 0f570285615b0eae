#!/bin/sh
# The on-screen driving controls in the real window, under Xvfb with Mesa's software renderer. One
# run drives level 1 by the screen alone, as a player with a touch screen would: Enter closes the
# tutorial card, a finger holds the left arrow while the mouse holds the throttle, the control
# button is pressed twice (its first press of a run chooses the arrows already shown, the second
# the wheel), and a finger turns the wheel a quarter turn clockwise. The run's recording (--record)
# holds every physics step's driving, which must show the left arrow steering left with the
# throttle held in the same steps, then the wheel steering right. Besides, the menu's main page and
# the level in play (off-road and parking) at four screen sizes, for a person to look at, each
# checked to be drawn. Every screenshot is kept in OUT_DIR.
# usage: window_controls_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.png

# At 1280 x 720 a reference pixel is two thirds of a window pixel: the left arrow's centre (160, 920)
# is at 107,613, the throttle's (1770, 910) at 1180,607, the control button's (130, 615) at 87,410
# and the wheel's (240, 880) at 160,587, its rim 113 pixels out.
xvfb-run -a -s "-screen 0 2560x1080x24" sh -c '
    "$0" --data-dir "$1/drive" --screensize 1280x720 --mode offroad --level 1 --seconds 9 \
        --record "$2/controls.replay" --key enter@1 --screenshot "$2/controls_tutorial_closed.png@2" \
        --drag 1180,607-1180,607@3-3.6 --drag 1:107,613-107,613@3.1-3.5 --screenshot "$2/controls_arrows.png@3.3" \
        --click 87,410@5 --click 87,410@5.5 \
        --drag 2:160,500-246,587@6-7 --screenshot "$2/controls_wheel.png@6.9" &&
    for size in 1280x720 1024x768 1920x1080 2560x1080; do
        "$0" --data-dir "$1/menu$size" --screensize $size --seconds 7 --screenshot "$2/menu_$size.png" &&
        "$0" --data-dir "$1/offroad$size" --screensize $size --mode offroad --level 1 --seconds 5 \
            --screenshot "$2/offroad_$size.png" &&
        "$0" --data-dir "$1/parking$size" --screensize $size --mode parking --level 3 --unlock-all --seconds 5 \
            --screenshot "$2/parking_$size.png" || exit 1
    done' "$bin" "$data" "$out"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the window runs ended with status $status"
    exit 1
fi

failures=0
python3 - "$out/controls.replay" <<'PYTHON' || failures=$((failures + 1))
import sys

def number(text):
    sign = -1.0 if text.startswith("-") else 1.0
    return sign * float.fromhex("0x" + text.lstrip("-"))

steps = []
for line in open(sys.argv[1]):
    words = line.split()
    if len(words) == 7 and words[0].isdigit():
        steps.append((number(words[1]), number(words[3]), words[4]))
left_with_throttle = [s for s in steps if s[0] > 0 and s[1] < -0.5 and s[2] == "arrows"]
wheel_right = [s for s in steps if s[1] > 0.1 and s[2] == "wheel"]
faults = []
if not left_with_throttle:
    faults.append("no physics step steered left by the arrow with the throttle held")
if not wheel_right:
    faults.append("no physics step steered right by the on-screen wheel")
for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
PYTHON

check() {
    python3 "$src/tests/check_screenshot.py" "$@" || failures=$((failures + 1))
}
# A level's first start shows the tutorial card at the left, its lines and how to close it; Enter
# closed it.
check "$out/offroad_1280x720.png" \
    colour 44 260 58 470 1a1f29 \
    marks 60 330 620 440 \
    marks 60 455 620 500
check "$out/controls_tutorial_closed.png" varied \
    not 44 260 58 470 1a1f29
for size in 1280x720 1024x768 1920x1080 2560x1080; do
    check "$out/menu_$size.png" varied
    check "$out/offroad_$size.png" varied
    check "$out/parking_$size.png" varied
done
[ $failures -eq 0 ] || exit 1
