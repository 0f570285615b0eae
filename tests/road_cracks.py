#!/usr/bin/env python3
"""Searches screenshots of a level in play for what shows through a road: a thin run of sky- or
grass-coloured pixels with road on both sides of it (a crack at a joint, a wedge between two pieces,
a seam the ground shows through), and sky anywhere in the picture's lower half, where the ground
hides it. The interface's own corners and bars are left out.

usage: road_cracks.py track|lane FILE...  names every picture with a find and where; exit status 1
                                         if any. The roads are the off-road dirt tracks or the lot's
                                         lanes with their painted lines.
       road_cracks.py --self-test        a crack, a wedge and a hole planted in a painted road are
                                         found, and a clean road, its cones and the grass beside it
                                         are not
"""
import sys

from check_screenshot import read_png

# The widest run (in pixels) across which a road on both sides counts as one road with a crack, and
# how much road it takes on each side: a fence's rails or a cone's stripes are no road.
WIDEST_CRACK = 6
SOLID = 4
SHORTEST = 5
# Where the interface draws over the scene, in its reference pixels (1920 x 1080, y down): the top
# bars (and the far distance below them, where a strip of grass between two stretches of road,
# between a bank's earth face and the track, or between a fence's posts and the lot, narrows to a
# few pixels), the wheel button, the arrows, the dashboard, the pedals.
INTERFACE = [(0, 0, 1920, 480), (30, 550, 230, 680), (50, 810, 530, 1030), (750, 890, 1170, 1080),
             (1410, 570, 1890, 1050)]


def sky(p):
    """The day sky's light blue, at its palest at the horizon, which is all that can show below it;
    not a parked car's darker blue (its roof lit by the sky's own light) or the water's."""
    r, g, b = p
    return b >= 215 and r > 115 and b > r + 60 and g > r + 25


def grass(p):
    """The grass by its hue: not a tree's darker leaves, nor the target's green over a lane."""
    r, g, b = p
    return r > 45 and 1.6 * r <= g <= 2.15 * r and 0.7 * r <= b <= 1.0 * r


def track(p):
    """The dirt of a track, by its hue, which a fence's darker, redder wood does not share."""
    r, g, b = p
    return 60 < r < 215 and 0.78 * r <= g <= 0.95 * r and 0.5 * r <= b <= 0.75 * r


def lane(p):
    """A lane's asphalt (not the black of a shadow's core or a cone's foot), or a line painted on it."""
    r, g, b = p
    asphalt = max(p) - min(p) < 16 and 25 < max(p) < 115
    paint = min(p) > 200 or (r > 200 and g > 180 and b < 90)
    return asphalt or paint


ROADS = {"track": track, "lane": lane}


def shown(width, height):
    """For each pixel, whether the scene shows there (not under the interface)."""
    sx, sy = width / 1920, height / 1080
    mask = [[True] * width for _ in range(height)]
    for x0, y0, x1, y1 in INTERFACE:
        for y in range(int(y0 * sy), min(height, int(y1 * sy) + 1)):
            row = mask[y]
            for x in range(int(x0 * sx), min(width, int(x1 * sx) + 1)):
                row[x] = False
    return mask


def runs_between_road(line, through, is_road):
    """Start and length of each run of `through` pixels no longer than WIDEST_CRACK with SOLID road
    pixels right before and after it."""
    found = []
    n = len(line)
    k = 0
    while k < n:
        if not through[k]:
            k += 1
            continue
        start = k
        while k < n and through[k]:
            k += 1
        if (k - start <= WIDEST_CRACK and start >= SOLID and k + SOLID <= n and all(is_road[start - SOLID:start])
                and all(is_road[k:k + SOLID])):
            found.append((start, k - start))
    return found


def components(pixels):
    """The 8-connected groups of a set of (x, y) pixels."""
    left, groups = set(pixels), []
    while left:
        todo, group = [left.pop()], []
        while todo:
            x, y = todo.pop()
            group.append((x, y))
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    q = (x + dx, y + dy)
                    if q in left:
                        left.remove(q)
                        todo.append(q)
        groups.append(group)
    return groups


def search(picture, road):
    """The finds in one picture: (x, y, what), what being "crack" or "sky".

    road tells a road's pixel. A crack is a line of pixels each with road close on both sides across it, at least SHORTEST
    pixels long: where a road's edge bends, a pixel or two of grass can have road on both sides
    along a row or a column, but only for a pixel or two. A hole has road round it both ways."""
    width, height, rows = picture
    mask = shown(width, height)
    kind = [[(2 if sky(p) else 1 if grass(p) else 3 if road(p) else 0) if m else 0
             for p, m in zip(row, mrow)] for row, mrow in zip(rows, mask)]
    finds = []
    for y in range(height // 2, height):
        for x in range(width):
            if kind[y][x] == 2:
                finds.append((x, y, "sky"))
    across_rows, across_columns = set(), set()
    for y in range(height):
        line = kind[y]
        for start, length in runs_between_road(line, [c in (1, 2) for c in line], [c == 3 for c in line]):
            across_rows.update((x, y) for x in range(start, start + length))
    for x in range(width):
        column = [kind[y][x] for y in range(height)]
        for start, length in runs_between_road(column, [c in (1, 2) for c in column], [c == 3 for c in column]):
            across_columns.update((x, y) for y in range(start, start + length))
    for pixels, axis in ((across_columns, 0), (across_rows, 1)):
        for group in components(pixels):
            extent = max(p[axis] for p in group) - min(p[axis] for p in group) + 1
            if extent >= SHORTEST:
                finds.append(min(group) + ("crack",))
    for x, y in across_rows & across_columns:
        finds.append((x, y, "crack"))
    return finds


def report(path, finds):
    cracks = [f for f in finds if f[2] == "crack"]
    skies = [f for f in finds if f[2] == "sky"]
    parts = []
    if cracks:
        parts.append("%d cracks across a road, the first at %s" % (len(cracks), ", ".join(
            "(%d, %d)" % f[:2] for f in cracks[:5])))
    if skies:
        parts.append("%d sky pixels below the horizon, the first at %s" % (len(skies), ", ".join(
            "(%d, %d)" % f[:2] for f in skies[:5])))
    print("%s: %s" % (path, "; ".join(parts)))


def painted(width, height, paint):
    """A picture of grass with a dirt road down its middle, changed by paint(rows)."""
    grass_p, road_p, sky_p = (80, 150, 65), (140, 115, 80), (140, 180, 235)
    rows = [[sky_p if y < height // 4 else road_p if width // 3 <= x < 2 * width // 3 else grass_p
             for x in range(width)] for y in range(height)]
    paint(rows, grass_p, sky_p)
    return width, height, rows


def self_test():
    w, h = 192, 108

    def nothing(rows, grass_p, sky_p):
        # A cone on the road's edge and its orange beside the grass: no crack.
        for y in range(60, 66):
            for x in range(62, 66):
                rows[y][x] = (240, 110, 20)

    def crack(rows, grass_p, sky_p):
        for x in range(w // 3, 2 * w // 3):
            rows[85][x] = grass_p

    def wedge(rows, grass_p, sky_p):
        for y in range(72, 76):
            for x in range(w // 3, w // 3 + 3 + (y - 72)):
                rows[y][x] = grass_p

    def hole(rows, grass_p, sky_p):
        rows[60][100] = sky_p

    cases = [("a clean road", nothing, set()), ("a crack across the road", crack, {"crack"}),
             ("a wedge of grass into the road's edge", wedge, {"crack"}), ("a hole to the sky", hole, {"crack", "sky"})]
    failed = 0
    for name, paint, want in cases:
        got = {f[2] for f in search(painted(w, h, paint), track)}
        if got != want:
            print("FAIL: %s: found %s, expected %s" % (name, sorted(got) or "nothing", sorted(want) or "nothing"))
            failed += 1
    print("self-test: %s" % ("failed" if failed else "every planted fault found, nothing on a clean road"))
    return 1 if failed else 0


def main(args):
    if args == ["--self-test"]:
        return self_test()
    if len(args) < 2 or args[0] not in ROADS:
        print(__doc__)
        return 2
    status = 0
    road = ROADS[args[0]]
    for path in args[1:]:
        finds = search(read_png(path), road)
        if finds:
            report(path, finds)
            status = 1
    if status == 0:
        print("no road cracks and no sky below the horizon in %d pictures" % (len(args) - 1))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
