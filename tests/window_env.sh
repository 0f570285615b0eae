# Sourced by the tests that open the real window (window_test.sh, window_sound_test.sh,
# looks_test.sh, showroom_window_test.sh) after they set bin, src and out: a virtual X server with
# Mesa's software renderer, a data directory of the run's own in $data, OUT_DIR made, and the
# helpers that check the screenshots. Without xvfb-run the test fails, as a window that cannot be
# tried is not a window that works.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "FAIL: xvfb-run is not installed (scripts/setup --dev installs xvfb and xauth)"
    exit 1
fi
mkdir -p "$out"
data=$(mktemp -d)
export XDG_STATE_HOME="$data/state"
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
# Under AddressSanitizer the leaks found at exit are the display stack's own (D-Bus's connection,
# and blocks of Mesa's driver, which is unloaded before LeakSanitizer can name its frames): leak
# checking is off for these runs, every other check stays on. The headless tests check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# After the runs: each screenshot named (a path without .png) must be there, and the runs' status
# 0; else the test ends here.
require_screenshots() {
    runs=$1
    shift
    missing=0
    for f in "$@"; do
        [ -s "$f.png" ] || { echo "FAIL: no $f.png"; missing=1; }
    done
    if [ "$runs" -ne 0 ] || [ $missing -ne 0 ]; then
        echo "FAIL: the window runs ended with status $runs"
        exit 1
    fi
}
# The checks of the screenshots, counted in $failures.
failures=0
check() {
    python3 "$src/tests/check_screenshot.py" "$@" || failures=$((failures + 1))
}
compare() {
    python3 "$src/tests/compare_screenshots.py" "$@" || failures=$((failures + 1))
}
