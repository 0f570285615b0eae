#!/bin/sh
# Two copies of the game on one data folder: each would write its own balance back whole over the
# other's, so the second is refused, naming the folder and the first; once the first is killed the
# folder is free again.
# usage: second_instance_test.sh HAULAGE_BINARY
set -u
bin="$1"
data=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$data"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# A headless run of many game seconds lasts long enough to be met by the others.
"$bin" --headless --seconds 100000 --data-dir "$data" >/dev/null 2>&1 &
first=$!
tries=0
until [ "$(cat "$data/instance.lock" 2>/dev/null)" = "$first" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "the first instance never held $data"
    kill -0 "$first" 2>/dev/null || fail "the first instance ended early"
    sleep 0.1
done

for second in "--headless --seconds 1" "--mode offroad --headless --seconds 1" "--list-trucks"; do
    # shellcheck disable=SC2086
    out=$("$bin" --data-dir "$data" $second 2>&1)
    status=$?
    [ "$status" -eq 2 ] || fail "haulage $second beside a running one exited $status: $out"
    printf '%s\n' "$out" | grep -qF "the data folder $data is in use by another running instance (process $first)" ||
        fail "haulage $second was refused without naming the folder and the first: $out"
done

kill -9 "$first"
wait "$first" 2>/dev/null
first=
out=$("$bin" --data-dir "$data" --list-trucks 2>&1) || fail "the folder stayed locked after a kill: $out"
echo "PASS: a second instance is refused; a killed one lets go of the folder"
