#!/bin/sh
# The Debian packages as a player gets them: both unpacked into a temporary root with dpkg -x, the
# game run from there (no HAULAGE_ROOT, no source tree) headless into the menu and a level, and
# the binary in /usr/games with its data in /usr/share/games/haulage.
# usage: package_test.sh PACKAGE_DIR   (where scripts/package deb left the .deb files)
set -u
dir="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for package in haulage haulage-data; do
    deb=$(ls "$dir/${package}"_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || fail "no $package package in $dir"
    dpkg -x "$deb" "$root" || fail "dpkg -x $deb failed"
done
[ "$(dpkg-deb -f "$(ls "$dir"/haulage-data_*.deb)" Architecture)" = all ] || fail "haulage-data is not Architecture: all"
for f in usr/games/haulage usr/share/games/haulage/scenes/build.json usr/share/games/haulage/assets/sounds/horn.wav \
    usr/share/applications/io.github.haulage.Haulage.desktop usr/share/man/man6/haulage.6.gz; do
    [ -e "$root/$f" ] || fail "the packages lack /$f"
done
cd "$root" || fail "no root"
out=$(env -u HAULAGE_ROOT XDG_STATE_HOME="$root/state" "$root/usr/games/haulage" --mode parking --level 2 --unlock-all \
    --headless --seconds 2 --data-dir "$root/data" 2>&1) || fail "the packaged game did not run: $out"
echo "$out" | grep -q "Driving: parking level 2" || fail "the packaged game did not reach the level: $out"
echo "the packaged game runs from its packages' files"
