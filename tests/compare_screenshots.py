#!/usr/bin/env python3
"""Checks screenshots of the game window against each other for what must differ between them.

usage: compare_screenshots.py CHECK...
Regions are in the interface's reference pixels (1920 x 1080, y down) whatever the picture's size.
  differ A B X0 Y0 X1 Y1 MIN       the pictures differ in the region: the mean difference of a
                                   pixel's channel between them (0 to 255) is at least MIN
  darker A B X0 Y0 X1 Y1 RATIO     the region of A is at most RATIO times as bright as B's on average
  foggier A B X0 Y0 X1 Y1 SX0 SY0 SX1 SY1 RATIO
                                   in the region, A is at most RATIO times as far from its own sky
                                   (the mean colour of the second region) as B is from B's: the
                                   distance washed out
  bright A X0 Y0 X1 Y1 LEVEL SHARE at least SHARE of the region's pixels are as bright as LEVEL (0 to
                                   255) or brighter: lamps glowing in the dark
  glows A X0 Y0 X1 Y1 RRGGBB SHARE at least SHARE of the region's pixels are this colour (within a
                                   tolerance): a lamp of that colour lit
Every failed check is named with its figures; the exit status is 1 when any failed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screenshot import read_png, region  # noqa: E402

_pictures = {}


def picture(path):
    if path not in _pictures:
        _pictures[path] = read_png(path)
    return _pictures[path]


def luminance(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def mean(values):
    values = list(values)
    return sum(values) / len(values)


def colour_distance(p, q):
    return sum(abs(a - b) for a, b in zip(p, q))


def main(args):
    failures = []
    while args:
        check = args.pop(0)
        if check == "differ":
            a, b, *box, least = args[:7]
            args = args[7:]
            pa, pb = (region(picture(f), box) for f in (a, b))
            apart = mean(colour_distance(p, q) for p, q in zip(pa, pb)) / 3
            if apart < float(least):
                failures.append("%s and %s look the same in %s (%.1f apart, at least %s wanted)" %
                                (a, b, " ".join(box), apart, least))
        elif check == "darker":
            a, b, *box, ratio = args[:7]
            args = args[7:]
            la, lb = (mean(luminance(p) for p in region(picture(f), box)) for f in (a, b))
            if la > float(ratio) * lb:
                failures.append("%s is not darker than %s in %s (%.0f against %.0f)" % (a, b, " ".join(box), la, lb))
        elif check == "foggier":
            a, b = args[:2]
            box, sky, ratio = args[2:6], args[6:10], float(args[10])
            args = args[11:]
            far = []
            for f in (a, b):
                sky_colour = [mean(p[i] for p in region(picture(f), sky)) for i in range(3)]
                far.append(mean(colour_distance(p, sky_colour) for p in region(picture(f), box)))
            if far[0] > ratio * far[1]:
                failures.append("%s is not washed out towards its sky in %s (%.0f from it, against %.0f in %s)" %
                                (a, " ".join(box), far[0], far[1], b))
        elif check == "bright":
            a, *box, level, share = args[:7]
            args = args[7:]
            pixels = region(picture(a), box)
            lit = sum(luminance(p) >= float(level) for p in pixels) / len(pixels)
            if lit < float(share):
                failures.append("%s: only %.2f%% of %s is as bright as %s" % (a, lit * 100, " ".join(box), level))
        elif check == "glows":
            a, *box, colour, share = args[:7]
            args = args[7:]
            want = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
            pixels = region(picture(a), box)
            lit = sum(all(abs(p[i] - want[i]) <= 40 for i in range(3)) for p in pixels) / len(pixels)
            if lit < float(share):
                failures.append("%s: only %.2f%% of %s is %s" % (a, lit * 100, " ".join(box), colour))
        else:
            raise SystemExit("unknown check " + check)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
