#!/bin/sh
# The game's data tree with odd things where its files belong: a named pipe in place of a texture, a
# sound, a house-ad feed or the driving scene, a texture linked to /dev/zero, a folder named as the
# font. Each once hung the game or stalled it for many seconds; now each is named in a log line or
# an error and the run goes on to its end (or stops at once naming the file).
# usage: data_tree_test.sh HAULAGE_BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0

fail() {
    echo "FAIL: $1"
    printf '%s\n' "$2" | tail -n 8
    failures=$((failures + 1))
}

# A data tree of links to the game's own files.
tree() {
    mkdir -p "$1"
    cp -rs "$src/scenes" "$1/scenes"
    cp -rs "$src/assets" "$1/assets"
}

# run ROOT TEXT... -- ARGS: the game on ROOT ends within a minute and prints every TEXT.
run() {
    root="$1"; shift
    texts=""
    while [ "$1" != "--" ]; do texts="$texts
$1"; shift; done
    shift
    out=$(HAULAGE_ROOT="$root" timeout 60 "$@" 2>&1)
    status=$?
    [ "$status" -eq 124 ] && { fail "haulage $* on an odd data tree did not end within a minute" "$out"; return; }
    printf '%s\n' "$texts" | while IFS= read -r text; do
        [ -z "$text" ] || printf '%s\n' "$out" | grep -qF -- "$text" || echo "$text"
    done > "$work/missing"
    [ -s "$work/missing" ] && fail "haulage $* (exit $status) did not name: $(cat "$work/missing")" "$out"
}

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "FAIL: xvfb-run is not installed (scripts/setup --dev installs xvfb and xauth)"
    exit 1
fi

odd="$work/odd"
tree "$odd"
rm "$odd/assets/textures/garage/concrete.png" "$odd/assets/sounds/click.wav" "$odd/assets/houseads/icon_feed.xml"
mkfifo "$odd/assets/textures/garage/concrete.png" "$odd/assets/sounds/click.wav" \
    "$odd/assets/houseads/icon_feed.xml"
run "$odd" "garage/concrete.png: is a named pipe, not a file" "sounds/click.wav: is a named pipe, not a file" \
    "a file link names a plain file, not a folder, pipe or device" \
    "window: " -- env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --seconds 3 --verbose
rm "$odd/assets/textures/garage/concrete.png"
ln -s /dev/zero "$odd/assets/textures/garage/concrete.png"
run "$odd" "garage/concrete.png: is a character device, not a file" "window: " -- \
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --seconds 2

scene="$work/scene"
tree "$scene"
rm "$scene/scenes/Playground.json"
mkfifo "$scene/scenes/Playground.json"
run "$scene" "Playground.json: is a named pipe, not a file" -- \
    "$bin" --data-dir "$work/data" --headless --mode offroad --seconds 3

# fontconfig, which is asked first, is given no fonts, so that the game's own copy is tried.
font="$work/font"
tree "$font"
mkdir -p "$font/assets/fonts/DejaVuSans.ttf"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/no-fonts.conf"
export FONTCONFIG_FILE="$work/no-fonts.conf"
run "$font" "DejaVuSans.ttf: is a folder, not a file" -- \
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --seconds 2
unset FONTCONFIG_FILE

[ "$failures" -eq 0 ] && echo "all data-tree cases passed"
[ "$failures" -eq 0 ]
