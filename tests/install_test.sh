#!/bin/sh
# Installs the build into a fresh prefix and runs the installed game from another directory with
# no HAULAGE_ROOT: it must find its own share/haulage, and with that gone it must say where it
# looked instead of falling back on the source tree it was built from.
# usage: install_test.sh BUILD_DIR
set -u
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/haulage share/haulage/scenes/build.json share/haulage/scenes/Playground.json \
    share/haulage/assets/houseads/icon_feed.xml share/applications/haulage.desktop \
    share/icons/hicolor/128x128/apps/haulage.png; do
    [ -e "$prefix/$f" ] || fail "the install lacks $f"
done

cd "$prefix" || fail "no prefix"
unset HAULAGE_ROOT
out=$(env -u HAULAGE_ROOT "$prefix/bin/haulage" --headless --seconds 2 --data-dir "$prefix/data" 2>&1) ||
    fail "the installed game did not run: $out"
echo "$out" | grep -q "Scene: MainMenu" || fail "the installed game did not reach the menu: $out"
out=$(env -u HAULAGE_ROOT "$prefix/bin/haulage" --mode offroad --headless --seconds 2 --data-dir "$prefix/data" 2>&1) ||
    fail "the installed game did not start a level: $out"
echo "$out" | grep -q "Driving: offroad level 1" || fail "the installed game did not reach the level: $out"
# Its translations are installed with it.
out=$(env -u HAULAGE_ROOT "$prefix/bin/haulage" --lang fr --headless --seconds 6 --data-dir "$prefix/data" 2>&1) ||
    fail "the installed game did not run in French: $out"
echo "$out" | grep -q 'PlayBtn/Label: "Jouer"' || fail "the installed game does not speak French: $out"

mv "$prefix/share/haulage" "$prefix/share/elsewhere"
out=$(env -u HAULAGE_ROOT "$prefix/bin/haulage" --headless --seconds 1 --data-dir "$prefix/data" 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "the installed game ran without its files (it read the source tree): $out"
echo "$out" | grep -q "share/haulage" || fail "the error does not name where it looked: $out"
echo "$out" | grep -q "HAULAGE_ROOT" || fail "the error does not say how to point at the files: $out"
echo "installed copy runs from its prefix"
