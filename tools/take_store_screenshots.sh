#!/bin/sh
# Takes the pictures the AppStream metainfo shows in software centres (packaging/screenshots/), in
# the real window under Xvfb at 1280x720: the garage's showroom (before its house-ad offer opens)
# and a parking level in play. Run it after a change the player would see there and commit them.
# usage: tools/take_store_screenshots.sh HAULAGE_BINARY
set -eu
bin="$1"
out="$(cd "$(dirname "$0")/.." && pwd)/packaging/screenshots"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 XDG_STATE_HOME="$data/state"
mkdir -p "$out"
run() { xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --screensize 1280x720 "$@"; }
run --data-dir "$data/garage" --seconds 9.1 --click 160,273@8.2 --screenshot "$out/garage.png"
run --data-dir "$data/level" --mode parking --level 3 --truck 4 --trailer 2 --unlock-all --quality 2 \
    --seconds 9 --click 200,230@6 --key down@6.5-8.5 --screenshot "$out/level.png"
echo "wrote $out/garage.png and $out/level.png"
