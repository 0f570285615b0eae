#!/bin/sh
# Installs the build into a fresh prefix, in the layout it was configured with (bin/ and
# share/haulage, or Debian's games/ and share/games/haulage), and runs the installed game from
# another directory with no HAULAGE_ROOT: it must find its own data folder, and with that gone it
# must say where it looked instead of falling back on the source tree it was built from. The
# installed binary holds no path of the build machine.
# usage: install_test.sh BUILD_DIR
set -u
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
bindir=$(cached CMAKE_INSTALL_BINDIR)
# GNUInstallDirs keeps an empty data folder in the cache for its default, the data root.
datadir=$(cached CMAKE_INSTALL_DATADIR)
datadir=${datadir:-share}
[ -n "$bindir" ] || fail "$build/CMakeCache.txt names no install folders"
id=io.github.haulage.Haulage

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in "$bindir/haulage" "$datadir/haulage/scenes/build.json" "$datadir/haulage/scenes/Playground.json" \
    "$datadir/haulage/assets/houseads/icon_feed.xml" "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg" \
    "share/icons/hicolor/16x16/apps/$id.png" "share/icons/hicolor/512x512/apps/$id.png" \
    "share/man/man6/haulage.6"; do
    [ -e "$prefix/$f" ] || fail "the install lacks $f"
done

# Two builds in two folders make the same binary only when neither folder is written into it. The
# sanitizers' reports name the sources by the paths they were compiled from, which a binary of the
# sanitizer build (never shipped) keeps.
[ "$(cached HAULAGE_SANITIZE)" = ON ] || for tree in "$(cached CMAKE_HOME_DIRECTORY)" "$(cd "$build" && pwd)"; do
    ! grep -qaF "$tree" "$prefix/$bindir/haulage" || fail "the installed binary holds the build path $tree"
done

cd "$prefix" || fail "no prefix"
game="$prefix/$bindir/haulage"
out=$(env -u HAULAGE_ROOT "$game" --headless --seconds 2 --data-dir "$prefix/data" 2>&1) ||
    fail "the installed game did not run: $out"
echo "$out" | grep -q "Scene: MainMenu" || fail "the installed game did not reach the menu: $out"
out=$(env -u HAULAGE_ROOT "$game" --mode offroad --headless --seconds 2 --data-dir "$prefix/data" 2>&1) ||
    fail "the installed game did not start a level: $out"
echo "$out" | grep -q "Driving: offroad level 1" || fail "the installed game did not reach the level: $out"
# Its translations are installed with it.
out=$(env -u HAULAGE_ROOT "$game" --lang fr --headless --seconds 6 --data-dir "$prefix/data" 2>&1) ||
    fail "the installed game did not run in French: $out"
echo "$out" | grep -q 'PlayBtn/Label: "Jouer"' || fail "the installed game does not speak French: $out"

mv "$prefix/$datadir/haulage" "$prefix/$datadir/elsewhere"
out=$(env -u HAULAGE_ROOT "$game" --headless --seconds 1 --data-dir "$prefix/data" 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "the installed game ran without its files (it read the source tree): $out"
echo "$out" | grep -qF "$datadir/haulage" || fail "the error does not name where it looked: $out"
echo "$out" | grep -q "HAULAGE_ROOT" || fail "the error does not say how to point at the files: $out"
echo "installed copy ($bindir, $datadir) runs from its prefix"
