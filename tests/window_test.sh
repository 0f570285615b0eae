#!/bin/sh
# The real window under a virtual X server with Mesa's software renderer. One run walks the game as
# a player would, by clicks and keys through the window's own event queue: the main page, Play to
# the showroom (closing the house ad that greets it), truck, trailer, cargo, mode and level 1, the
# level in play, the pause panel and back, then driving by the keyboard (back under the trailer,
# ahead, coasting and braking to a stop in the green zone) to the level-complete panel. Other runs draw the same level at the
# three quality levels (shadows from 2 on), the driver's view of the camera button, the rewarded
# video and its close control, and the menu and level by night with fog. Every
# screenshot is kept in OUT_DIR for a person to look at, and checked for what must be on it. Needs
# xvfb-run (scripts/setup --dev installs it): without it the test fails, as a window that cannot be tried
# is not a window that works.
# usage: window_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.png

# Times are seconds of the game's own clock, so a slow machine reaches the same page, only later.
# Window pixels at 1280 x 720 are two thirds of the interface's 1920 x 1080.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    "$0" --data-dir "$1/walk" --screensize 1280x720 --seconds 60 \
        --screenshot "$2/menu.png@8" --click 160,273@8.2 --click 1013,133@13 \
        --screenshot "$2/showroom.png@13.5" --click 1120,620@14 --click 1120,620@15 --click 227,533@16 \
        --click 1120,653@16.5 --click 380,367@17 --click 160,273@17.5 --screenshot "$2/loading.png@21" \
        --click 200,230@29 --screenshot "$2/level.png@30" --click 73,73@30.5 --screenshot "$2/pause.png@33.5" \
        --click 640,280@34 --key down@35-37.5 --key up@38-42 --key down@51.1-52.1 --screenshot "$2/complete.png" &&
    for q in 0 2 4; do
        "$0" --data-dir "$1/quality" --screensize 1280x720 --quality $q --mode offroad --level 1 --seconds 6 \
            --screenshot "$2/level_q$q.png" || exit 1
    done &&
    "$0" --data-dir "$1/quality" --screensize 1280x720 --mode offroad --level 1 --seconds 6 --click 200,230@3 \
        --click 1207,73@4 --screenshot "$2/cab.png" &&
    "$0" --data-dir "$1/video" --screensize 1280x720 --seconds 12.5 --click 1120,660@8 \
        --screenshot "$2/video.png@11" --click 1190,54@11.5 --screenshot "$2/video_closed.png" &&
    "$0" --data-dir "$1/night" --screensize 1280x720 --seconds 12 --click 160,390@8 --click 633,310@8.5 \
        --click 633,417@9 --key tab@9.2 --screenshot "$2/settings.png@9.6" --click 100,660@10 \
        --screenshot "$2/night.png" &&
    "$0" --data-dir "$1/night" --screensize 1280x720 --mode offroad --level 1 --seconds 6 \
        --screenshot "$2/night_level.png"' "$bin" "$data" "$out"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the window runs ended with status $status"
    exit 1
fi

# The main page: the garage's concrete floor in the day's light behind the translucent backdrop, the
# green Play button on the left clear of the truck, the Settings button's dark frame, the title's
# letters.
check "$out/menu.png" varied \
    colour 55 345 120 475 29853d \
    colour 70 531 410 535 1f293a \
    colour 700 900 1200 1000 909093 \
    marks 560 110 1360 200
# Play opens the showroom, whose house ad is closed once its countdown frees the close control: the
# Play button gone, the Select button green, the truck's card and price in text.
check "$out/showroom.png" varied \
    not 55 345 120 475 29853d \
    colour 1500 880 1560 990 29853d \
    marks 260 430 640 580 \
    marks 1200 760 1560 830
# The level chosen through truck, trailer, cargo and mode pages: the loading screen counts.
check "$out/loading.png" \
    colour 100 100 500 400 000000 \
    marks 860 660 1060 740
# The level in play, the tutorial tapped away: the day sky above (a cloud passing or not), the
# ground below, the goal's banner text, the blue pause button, and the cab's red side: the truck's
# model, let go with the menu's scene after the showroom drew it, was read again for the level (a
# model not there is drawn as a grey box).
check "$out/level.png" varied \
    sky 300 0 390 30 85b3eb \
    not 0 700 300 1000 85b3eb \
    marks 580 50 1340 120 \
    colour 50 50 80 170 245799 \
    colour 858 445 895 478 aa1e19
# The pause button's panel: its card, the title, the green Resume button.
check "$out/pause.png" varied \
    colour 580 200 700 300 20252e \
    marks 560 210 1360 310 \
    colour 780 370 850 470 29853d
# Driven by the keyboard into the green zone: the level-complete panel with its reward and the
# green Next button where Resume was not.
check "$out/complete.png" varied \
    colour 580 200 700 300 20252e \
    marks 560 210 1360 310 \
    marks 960 330 1260 410 \
    colour 780 450 850 550 29853d \
    not 780 370 850 420 29853d
# Quality 2 draws the light's shadows, which quality 0 does not: the ground beside the rig and the
# cones is darker in many places; quality 4 (edges smoothed, softer shadows) too.
check "$out/level_q2.png" varied darker "$out/level_q0.png" 0 540 1920 1080 1
check "$out/level_q4.png" varied darker "$out/level_q0.png" 0 540 1920 1080 1 \
    sky 300 0 390 30 85b3eb
# The camera button's first press: the driver's view from the cab, its dashboard across the bottom
# where the chase camera shows the load, and the road ahead through its windows.
check "$out/cab.png" varied \
    colour 560 940 640 1060 2b2724 \
    not 300 500 1500 700 85b3eb \
    not 300 500 1500 700 ad2020
# Watch video: the stand-in video over the whole screen, its title and its close control; a click on
# that control ends it and the main page is back.
check "$out/video.png" varied \
    not 55 345 120 475 29853d \
    marks 0 324 1920 464 \
    marks 1758 32 1888 162
check "$out/video_closed.png" varied \
    colour 55 345 120 475 29853d
# Settings, Fog on, Night on, Back: the main page again, under the night sky, and the button now
# under the pointer (Rate us, where Back was) lit and framed in white.
check "$out/night.png" varied \
    colour 55 345 120 475 29853d \
    colour 700 900 1200 1000 696970 \
    colour 60 680 400 760 5c5e68 \
    colour 42 925 45 975 eaeef4
# The settings page with fog and night just switched on: each setting's button in force lit with a
# green frame and a tick (Fog On), the other framed dark as at rest (Fog Off); the keyboard's focus
# (Tab: Sound Off, the first button that can be pressed) ringed in amber outside its button, which
# neither a chosen button nor the pointer's shows.
check "$out/settings.png" varied \
    colour 1134 290 1139 320 f2b81f \
    not 791 290 797 320 f2b81f \
    colour 940 413 1000 416 8bfd9a \
    colour 1250 413 1300 415 1f2b41 \
    colour 1062 425 1070 432 45cf5e \
    not 1250 413 1300 415 8bfd9a
# The same level with the night and fog stored by the menu: the night sky, and the hills lost in it.
check "$out/night_level.png" varied \
    colour 1425 0 1545 30 050817 \
    colour 1500 200 1800 240 050817
[ $failures -eq 0 ] || exit 1
echo "screenshots in $out"
