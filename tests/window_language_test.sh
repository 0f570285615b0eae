#!/bin/sh
# The interface in the language asked for: headless, the garage's texts as the screen shows them
# with --lang de, with the environment's Russian (LANG) and its list (LANGUAGE), and in English for a
# code without a catalogue (said in a warning); in the real window under a virtual X server, the
# garage and a level in German and in Russian beside English, the screenshots kept in OUT_DIR for a
# person to look at (no text cut off) and checked for words where the English had others.
# usage: window_language_test.sh HAULAGE_BINARY SOURCE_DIR OUT_DIR
set -u
bin="$1"
src="$2"
out="$3"
. "$src/tests/window_env.sh"
rm -f "$out"/*.png
unset LANGUAGE LC_ALL LC_MESSAGES LANG

# What the headless screen shows after the splash: each expected line must be there.
shows() {
    name="$1"; shift
    expected="$1"; shift
    report=$("$@" --headless --seconds 7 --data-dir "$data/$name" 2>&1)
    printf '%s\n' "$report" | grep -qF -- "$expected" || {
        echo "FAIL: $name does not show $expected:"
        printf '%s\n' "$report"
        failures=$((failures + 1))
    }
}
shows german '/Canvas/MainPanel/PlayBtn/Label: "Spielen"' "$bin" --lang de
shows german-settings '/Canvas/MainPanel/SettingBtn/Label: "Einstellungen"' "$bin" --lang de_DE.UTF-8
shows russian '/Canvas/MainPanel/PlayBtn/Label: "Играть"' env LANG=ru_RU.UTF-8 "$bin"
shows list '/Canvas/MainPanel/PlayBtn/Label: "Oyna"' env LANGUAGE=xx:tr LANG=fr_FR.UTF-8 "$bin"
shows command-line-first '/Canvas/MainPanel/PlayBtn/Label: "Jogar"' env LANG=ru_RU.UTF-8 "$bin" --lang pt_BR
shows english '/Canvas/MainPanel/PlayBtn/Label: "Play"' env LANG=C.UTF-8 "$bin"
shows unknown 'no translation for --lang xx' "$bin" --lang xx
shows unknown-english '/Canvas/MainPanel/PlayBtn/Label: "Play"' "$bin" --lang xx

# The garage's main page, its truck page (past the house-ad pop-up) and a level's opening, per language.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    for language in en de ru; do
        "$0" --data-dir "$1/window-$language" --lang $language --screenshot "$2/main_$language.png@6.5" \
            --click 160,273@7 --click 1013,133@12 --screenshot "$2/trucks_$language.png@13" --seconds 13.5 &&
        "$0" --data-dir "$1/level-$language" --lang $language --unlock-all --mode parking --level 1 \
            --seconds 4 --screenshot "$2/level_$language.png" || exit 1
    done' "$bin" "$data" "$out"
require_screenshots $? "$out/main_en" "$out/main_de" "$out/main_ru" "$out/trucks_en" "$out/trucks_de" \
    "$out/trucks_ru" "$out/level_en" "$out/level_de" "$out/level_ru"
for language in de ru; do
    # The Play and Settings buttons' labels, the truck page's title and its card, the level's goal
    # and the driving buttons' labels.
    check "$out/main_$language.png" marks 60 360 420 460 marks 60 550 420 620
    compare differ "$out/main_$language.png" "$out/main_en.png" 60 360 420 460 6 \
        differ "$out/trucks_$language.png" "$out/trucks_en.png" 600 120 1320 190 6 \
        differ "$out/trucks_$language.png" "$out/trucks_en.png" 250 400 650 580 6 \
        differ "$out/level_$language.png" "$out/level_en.png" 580 50 1340 130 6 \
        differ "$out/level_$language.png" "$out/level_en.png" 1440 860 1600 1020 6
done
[ $failures -eq 0 ] || exit 1
echo "the garage and a level speak German and Russian"
