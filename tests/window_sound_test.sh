#!/bin/sh
# The game's sound in a real window, through SDL's disk driver, which writes what the device would
# play to a file (CI has no sound card): the garage's music is heard; Sound off in the settings
# silences the device at once and holds in the next run of the app, in the driving scene too; and a
# level with the sound on is heard (its engine and ambience). Needs xvfb-run, as the window test.
# usage: window_sound_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.raw
export SDL_AUDIODRIVER=disk

# The menu: the splash for 5 s, then the music; then Settings and Sound off.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    SDL_DISKAUDIOFILE="$2/menu.raw" "$0" --data-dir "$1/on" --screensize 1280x720 --seconds 8 &&
    SDL_DISKAUDIOFILE="$2/sound_off.raw" "$0" --data-dir "$1/off" --screensize 1280x720 --seconds 12 \
        --click 160,390@7 --click 860,203@8 &&
    SDL_DISKAUDIOFILE="$2/level_off.raw" "$0" --data-dir "$1/off" --screensize 1280x720 \
        --mode offroad --level 1 --seconds 5 &&
    SDL_DISKAUDIOFILE="$2/level.raw" "$0" --data-dir "$1/on" --screensize 1280x720 \
        --mode offroad --level 1 --seconds 5' "$bin" "$data" "$out"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the window runs ended with status $status"
    exit 1
fi

failures=0
check() {
    python3 "$src/tests/check_sound.py" "$@" || failures=$((failures + 1))
}
# Times are seconds of the recording, which follows the device's clock, while the game's own clock
# slows down on a loaded machine: each check leaves room for the two to drift apart.
# The garage's music plays from the menu's start.
check "$out/menu.raw" heard 1 5 0.02
# Sound on until the click on Off at the game's 8th second, nothing in the last 2 of its 12.
check "$out/sound_off.raw" heard 1 5 0.02 silent -2 end
# The stored setting holds from the next start, through the menu into the level.
check "$out/level_off.raw" silent 0.5 end
# A level with sound: the engine idling and the wind.
check "$out/level.raw" heard 1 3.5 0.02
[ $failures -eq 0 ] || exit 1
echo "sound recordings in $out"
