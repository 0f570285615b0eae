#!/bin/sh
# What the driving scene tells the player, in the real window under a virtual X server with Mesa's
# software renderer: the level's name on the in-play layer, the notice that the trailer hitched and
# the dashboard's R while backing under it, the failed panel naming the cone line the truck drove
# into, and the badge pointing to a bay behind the camera with its distance. Each run taps the
# tutorial away first. The screenshots stay in OUT_DIR for a person to look at, and are checked for
# what must be on them.
# usage: window_feedback_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.png

# Times are seconds of the game's own clock. The hitch instruction is down from the 6th second, so
# the banner's place is empty until the truck, backing from 6.5 s, hitches about a second later.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    "$0" --data-dir "$1/hitch" --unlock-all --screensize 1280x720 --mode offroad --level 1 --seconds 8.2 \
        --click 200,230@2.5 --key down@6.5-8.2 --screenshot "$2/standing.png@6.3" \
        --screenshot "$2/hitched.png@8" &&
    "$0" --data-dir "$1/fail" --unlock-all --screensize 1280x720 --mode offroad --level 1 --seconds 14 \
        --click 200,230@2.5 --key up@3-14 --key right@4-7 --screenshot "$2/failed.png" &&
    "$0" --data-dir "$1/behind" --unlock-all --screensize 1280x720 --mode parking --level 5 --seconds 5 \
        --click 200,230@3 --screenshot "$2/target_behind.png"' "$bin" "$data" "$out"
require_screenshots $? "$out/standing" "$out/hitched" "$out/failed" "$out/target_behind"
# Standing after the opening: the level's name beside the pause button, the gear mark (N), and the
# hitch banner's place clear.
check "$out/standing.png" varied marks 220 50 520 130 marks 1060 925 1140 1005
# Backing: hitched, the notice's words in the banner's place, the gear mark changed (to R).
check "$out/hitched.png" marks 580 170 1340 260 marks 1060 925 1140 1005
compare differ "$out/hitched.png" "$out/standing.png" 580 170 1340 260 12 \
    differ "$out/hitched.png" "$out/standing.png" 1060 925 1140 1005 8
# Steered into the cone line: the failed panel's card with its title and the reason below it.
check "$out/failed.png" colour 580 440 740 740 1e232e marks 620 330 1300 390 marks 760 220 1160 300
# The bay behind the camera (standing off to the rig's side while the trailer waits): the badge at
# the bottom of its band, right of the middle, its arrow's widest step in yellow
# and the metres beside it.
check "$out/target_behind.png" colour 1462 507 1502 513 ffd933 marks 1512 495 1642 565
[ $failures -eq 0 ] || exit 1
echo "screenshots in $out"
