#!/bin/sh
# What a distribution checks before it ships the game: the licence, the desktop file and the
# AppStream metainfo as their validators read them, the metainfo's screenshots in the tree, the
# icon's sizes drawn from its SVG, and a manual page that names every option --help lists.
# usage: packaging_test.sh HAULAGE_BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
id=io.github.haulage.Haulage
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

grep -q "^MIT License" "$src/LICENSE" 2>/dev/null || fail "LICENSE is not the MIT licence"
for tool in desktop-file-validate appstreamcli rsvg-convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup --dev installs it)"
done
out=$(desktop-file-validate "$src/packaging/$id.desktop" 2>&1) || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$src/packaging/$id.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
python3 "$src/tools/make_icon.py" --check || fail "the icons are not what tools/make_icon.py draws"

# Each screenshot the metainfo names by its file in the repository is there.
for url in $(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$src/packaging/$id.metainfo.xml"); do
    [ -s "$src/packaging/screenshots/${url##*/}" ] || fail "the metainfo's screenshot ${url##*/} is not in packaging/screenshots"
done

# The manual writes an option as roff does, every '-' escaped, and a longer option's name does not
# count for a shorter one (--list-levels is no --level).
missing=$("$bin" --help | python3 -c '
import re, sys
page = open(sys.argv[1]).read()
options = sorted({m.group(1) for m in re.finditer(r"^  (-[-a-z]*)", sys.stdin.read(), re.M)})
if not options:
    print("--help lists no option")
for option in options:
    roff = re.escape(option.replace("-", "\\-"))
    if not re.search(roff + r"(?![a-z]|\\-)", page):
        print(option)
' "$src/packaging/haulage.6")
[ -z "$missing" ] || fail "the manual page haulage.6 lacks" $missing
if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$src/packaging/haulage.6" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "haulage.6 draws warnings: $warnings"
fi
[ "$failures" -eq 0 ] && echo "the desktop files, icons and manual page are ready to ship"
exit $((failures > 0))
