#!/bin/sh
# With no home folder (HOME unset, an account without one) and no XDG directory, the game says
# where it cannot write and plays on settings kept in memory; it writes nothing into the folder it
# was started in. Runs as an account unknown to the system, which needs root to become.
# usage: no_home_test.sh HAULAGE_BINARY
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ "$(id -u)" -eq 0 ] || { echo "SKIP: becoming an account without a home needs root"; exit 77; }
command -v setpriv >/dev/null || { echo "FAIL: setpriv (util-linux) is missing"; exit 1; }
# The account reaches nothing of ours unless it is open to all: the build tree may sit in a folder
# only root can enter (a fresh clone under mktemp's), so the binary and the game's files are copied
# into one it can read.
src=$(cat "$(dirname "$bin")/haulage-source-tree")
here=$(mktemp -d)
tree=$(mktemp -d)
trap 'rm -rf "$here" "$tree"' EXIT
chmod 777 "$here"
chmod 755 "$tree"
cp -R "$src/scenes" "$src/assets" "$src/po" "$tree/"
cp "$bin" "$tree/haulage"
chmod -R a+rX "$tree"
failures=0
for run in "--headless --seconds 1" "--mode offroad --headless --seconds 2"; do
    # shellcheck disable=SC2086
    out=$(cd "$here" && env -i PATH=/usr/bin:/bin HAULAGE_ROOT="$tree" \
        setpriv --reuid 64321 --regid 64321 --clear-groups "$tree/haulage" $run 2>&1)
    status=$?
    for said in "no XDG_DATA_HOME: the settings cannot be saved; playing on settings kept in memory" \
        "no XDG_STATE_HOME: the log file is not kept"; do
        printf '%s\n' "$out" | grep -qF "$said" || {
            echo "FAIL: haulage $run without a home did not say \"$said\":"; printf '%s\n' "$out" | tail -n 5
            failures=$((failures + 1))
        }
    done
    [ "$status" -eq 0 ] || { echo "FAIL: haulage $run without a home exited $status"; failures=$((failures + 1)); }
    left=$(ls -A "$here")
    [ -z "$left" ] || { echo "FAIL: haulage $run wrote into its working folder: $left"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "without a home the game plays on settings in memory and writes nowhere"
exit $((failures > 0))
