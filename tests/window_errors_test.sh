#!/bin/sh
# A window that cannot be opened says why: OpenGL below 3.3 (Mesa told to offer 2.1 under Xvfb) and
# a video driver without OpenGL each end the run with exit status 1 and SDL's own reason, never an
# empty one.
# usage: window_errors_test.sh HAULAGE_BINARY
set -u
bin="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "FAIL: xvfb-run is not installed (scripts/setup --dev installs xvfb and xauth)"
    exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0

# expect WHAT COMMAND...: the run exits 1 with "WHAT: REASON (--headless ...)", REASON not empty.
expect() {
    what="$1"
    shift
    out=$("$@" --data-dir "$data" --seconds 1 2>&1)
    status=$?
    reason=$(printf '%s\n' "$out" | sed -n "s/^haulage: $what: \(.*\) (--headless runs without a window)\$/\1/p")
    if [ "$status" -ne 1 ] || [ -z "$(printf '%s' "$reason" | tr -d ' ')" ]; then
        echo "FAIL: $* exited $status without a reason after \"$what\":"
        printf '%s\n' "$out" | tail -n 3
        failures=$((failures + 1))
    fi
}

expect "no OpenGL 3.3 context can be made" env MESA_GL_VERSION_OVERRIDE=2.1 xvfb-run -a "$bin"
expect "no window can be opened" env SDL_VIDEODRIVER=dummy "$bin"

[ "$failures" -eq 0 ] && echo "PASS: each window that cannot be opened says why"
[ "$failures" -eq 0 ]
