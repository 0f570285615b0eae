#!/bin/sh
# The showroom in the real window under a virtual X server with Mesa's software renderer, at each
# screen size the game supports: the main page, the truck page on the tallest truck and the trailer
# page on the longest trailer, walked by the keyboard's focus (Tab and Enter), which finds the
# buttons wherever the layout puts them. The screenshots are kept in OUT_DIR for a person to look at;
# at the 16:9 sizes, where the interface's reference pixels map straight onto the window, the cards'
# text and the Play button are checked where they stand.
# usage: showroom_window_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/showroom_*.png

sizes="1280x720 1024x768 1920x1080 2560x1080"
# Times are the game's own clock. No house ad comes in: both feeds are missing. On the main page the
# first Tab reaches Play; on the truck page the left arrow (from the first truck to the last, the
# tallest) and Select, the third; on the trailer page the left arrow again, twice: from the first
# trailer to the last and on to the longest.
status=0
for size in $sizes; do
    xvfb-run -a -s "-screen 0 ${size}x24" sh -c '
        bin=$0; data=$1; out=$2; size=$3
        feeds="--icon-feed file:none.xml --popup-feed file:none.xml"
        "$bin" --data-dir "$data/truck$size" --screensize $size $feeds --seconds 11 \
            --screenshot "$out/showroom_main_$size.png@8" --key tab@8.2 --key enter@8.4 \
            --key tab@8.6 --key enter@8.8 --screenshot "$out/showroom_truck_$size.png" 2>/dev/null &&
        "$bin" --data-dir "$data/trailer$size" --screensize $size $feeds --seconds 12 \
            --key tab@8 --key enter@8.2 --key tab@8.4 --key tab@8.6 --key tab@8.8 --key enter@9 \
            --key tab@9.2 --key enter@9.4 --key enter@9.6 --screenshot "$out/showroom_trailer_$size.png" \
            2>/dev/null' "$bin" "$data" "$out" "$size" &
done
for size in $sizes; do
    wait || status=1
done
shots=""
for size in $sizes; do
    shots="$shots $out/showroom_main_$size $out/showroom_truck_$size $out/showroom_trailer_$size"
done
# shellcheck disable=SC2086
require_screenshots $status $shots

for size in $sizes; do
    check "$out/showroom_main_$size.png" varied
    check "$out/showroom_truck_$size.png" varied
    check "$out/showroom_trailer_$size.png" varied
done
# The main page's green Play button on the left; each page's card beside the vehicle: its name on
# top, three lines of figures below.
for size in 1280x720 1920x1080; do
    check "$out/showroom_main_$size.png" colour 55 345 120 475 29853d
    for page in truck trailer; do
        check "$out/showroom_${page}_$size.png" marks 300 320 600 380 marks 260 400 560 580
    done
done
# The truck page's card and the trailer page's differ: another name, other figures.
compare differ "$out/showroom_truck_1920x1080.png" "$out/showroom_trailer_1920x1080.png" 240 300 660 600 6
[ $failures -eq 0 ] || exit 1
echo "screenshots in $out"
