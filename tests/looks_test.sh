#!/bin/sh
# The game's looks in the real window under a virtual X server with Mesa's software renderer: the
# showroom with each truck on its turntable, a level by day, by night and in fog, and the lot at night
# with its lamps lit. The screenshots are kept in OUT_DIR for a person to look at, and checked for what
# must differ between them: each truck its own picture, night darker than day, fog washing out the
# far hills, lamps glowing in the dark.
# usage: looks_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/showroom_truck*.png "$out"/level_*.png "$out"/lot_night.png

# Times are the game's own clock, so a slow machine takes the same pictures, only later. The house
# ad that greets the showroom is kept away by a feed that is not there. The turntable turns by game
# time: every showroom picture, taken at 11 s, shows its truck from the same side. In a level a tap
# at 3 s puts the tutorial picture away.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    bin=$0; data=$1; out=$2
    showroom() {
        clicks="" t=8.8 i=0
        while [ $i -lt $1 ]; do clicks="$clicks --click 1193,367@$t"; t=$(echo "$t + 0.3" | bc); i=$((i + 1)); done
        "$bin" --data-dir "$data/truck$1" --screensize 1280x720 --popup-feed file:none.xml --seconds 11 \
            --click 160,273@8 $clicks --screenshot "$out/showroom_truck$1.png" 2>/dev/null
    }
    settings() {
        "$bin" --data-dir "$data/$1" --screensize 1280x720 --popup-feed file:none.xml --seconds 10.5 \
            --click 160,390@8 $2 --click 100,660@10 2>/dev/null
    }
    level() {
        "$bin" --data-dir "$data/$1" --screensize 1280x720 --unlock-all --seconds 6 --click 200,230@3 \
            $3 --screenshot "$out/$2.png" 2>/dev/null
    }
    status=0
    { showroom 0 & showroom 1 & showroom 2 & wait; } || status=1
    { showroom 3 & showroom 4 & showroom 5 & wait; } || status=1
    mkdir -p "$data/day"
    { settings night "--click 633,417@8.5" & settings fog "--click 633,310@8.5" & wait; } || status=1
    { level day level_day "--mode offroad --level 1" & level night level_night "--mode offroad --level 1" &
      level fog level_fog "--mode offroad --level 1" & wait; } || status=1
    level night lot_night "--mode parking --level 3 --truck 1" || status=1
    exit $status' "$bin" "$data" "$out"
require_screenshots $? "$out"/showroom_truck0 "$out"/showroom_truck1 "$out"/showroom_truck2 \
    "$out"/showroom_truck3 "$out"/showroom_truck4 "$out"/showroom_truck5 "$out"/level_day "$out"/level_night \
    "$out"/level_fog "$out"/lot_night

# Each truck on the turntable with its price: not blank, the price written beside the buy or select
# button, and no two trucks the same picture (the same truck at the same time differs by about 1,
# two trucks by 12 or more).
turntable="850 250 1500 700"
pairs=""
for i in 0 1 2 3 4 5; do
    check "$out/showroom_truck$i.png" varied marks 1480 760 1720 830
    j=$((i + 1))
    while [ $j -le 5 ]; do
        pairs="$pairs differ $out/showroom_truck$i.png $out/showroom_truck$j.png $turntable 6"
        j=$((j + 1))
    done
done
# shellcheck disable=SC2086
compare $pairs
# The level by night is darker than by day in the view between the buttons; fog washes the far
# hills and woods either side of the notices out towards the sky (whose colour is taken between the
# top buttons): by day they stand 260 and more from it, in fog 40 or less.
view="240 280 1400 550"
sky="560 0 1360 35"
compare darker "$out/level_night.png" "$out/level_day.png" $view 0.5 \
    foggier "$out/level_fog.png" "$out/level_day.png" 0 190 540 260 $sky 0.3 \
    foggier "$out/level_fog.png" "$out/level_day.png" 1380 190 1920 260 $sky 0.3
# The lot at night: the skyline's windows glow over the dark, and so do the truck's tail lamps.
compare bright "$out/lot_night.png" 0 150 1920 420 150 0.003 \
    glows "$out/lot_night.png" 820 700 1100 880 ff1711 0.01
check "$out/lot_night.png" varied
[ $failures -eq 0 ] || exit 1
echo "screenshots in $out"
