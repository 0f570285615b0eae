# Sourced by the tests that open the real window (window_test.sh, window_sound_test.sh,
# looks_test.sh) after they set bin, src and out: a virtual X server with Mesa's software renderer, a
# data directory of the run's own in $data, and OUT_DIR made. Without xvfb-run the test fails, as a
# window that cannot be tried is not a window that works.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "FAIL: xvfb-run is not installed (scripts/setup installs xvfb and xauth)"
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
