#!/usr/bin/env python3
"""Writes the interface's pictures (assets/textures/ui/<name>.png): the faces that buttons, cards and
banners are sliced from, the frame and tick that show a button's state, and the icons and pictures
the two scenes put on them, each painted from vector shapes by tools/vector_paint.py.

Faces are white so that each widget's tint colours them; icons are white too where they sit on a
tinted face, and in their own colours where they are a thing (the coin, the lock, the tick). A
picture is painted at the size it shows at 1920 x 1080 or larger.

    tools/make_ui_pictures.py          write the pictures
    tools/make_ui_pictures.py --check  fail if a scene names a picture painted nowhere here, or a
                                       committed picture differs from what its painter paints now
"""

import json
import math
import pathlib
import sys

from vector_paint import (Picture, arc, capsule, circle, cut, meet, polygon, rgb, ring, rounded_box, union,
    vertical)

WHITE = (1, 1, 1, 1)
INK = (0.08, 0.09, 0.11, 1)


def face(size=96, radius=30, bevel=True):
    """A rounded face whose outer quarter on each side is its corners and edges, for slicing: a
    light top over a shade at the bottom edge, so it stands off the screen."""
    p = Picture(size, size)
    half = size / 2
    if bevel:
        p.paint(rounded_box(half, half, half - 1, half - 1, radius), (0.6, 0.6, 0.62, 1))
        p.paint(rounded_box(half, half - 2, half - 1, half - 3, radius - 1),
                vertical((1, 1, 1, 1), (0.84, 0.84, 0.86, 1), 0, size))
    else:
        p.paint(rounded_box(half, half, half - 1, half - 1, radius),
                vertical((1, 1, 1, 1), (0.9, 0.9, 0.92, 1), 0, size))
    return p


def outline(size=96, radius=30, width=6):
    p = Picture(size, size)
    half = size / 2
    p.paint(ring(rounded_box(half, half, half - 1 - width / 2, half - 1 - width / 2, radius - width / 2), width),
            WHITE)
    return p


def scaled(size, width=None):
    """A picture of `size` pixels (or width x size) drawn in units of a hundredth of its height."""
    p = Picture(width or size, size)
    return p, size / 100


def lock():
    p, k = scaled(96)
    p.paint(ring(arc(50 * k, 40 * k, 20 * k, 1, 270, 90), 9 * k), (0.72, 0.74, 0.78, 1))
    p.paint(rounded_box(50 * k, 64 * k, 33 * k, 27 * k, 8 * k), (0.45, 0.3, 0.04, 1))
    p.paint(rounded_box(50 * k, 63 * k, 30 * k, 24 * k, 6 * k), vertical(rgb("ffd54a"), rgb("e09a12"), 40 * k, 88 * k))
    p.paint(union(circle(50 * k, 58 * k, 7 * k), capsule(50 * k, 60 * k, 50 * k, 74 * k, 3.5 * k)), (0.3, 0.2, 0.03, 1))
    return p


def tick(size=96):
    p, k = scaled(size)
    p.paint(circle(50 * k, 50 * k, 48 * k), (0.05, 0.3, 0.1, 1))
    p.paint(circle(50 * k, 50 * k, 44 * k), vertical(rgb("4cd964"), rgb("1f9a3c"), 6 * k, 94 * k))
    check = union(capsule(28 * k, 52 * k, 43 * k, 67 * k, 7 * k), capsule(43 * k, 67 * k, 73 * k, 35 * k, 7 * k))
    p.paint(check, WHITE)
    return p


def coin():
    p, k = scaled(120)
    p.paint(circle(50 * k, 50 * k, 48 * k), rgb("9a6200"))
    p.paint(circle(50 * k, 49 * k, 45 * k), vertical(rgb("ffe27a"), rgb("e8a400"), 5 * k, 95 * k))
    p.paint(ring(circle(50 * k, 49 * k, 35 * k), 4 * k), rgb("b87a00"))
    star = [(50 + (26 if i % 2 == 0 else 11) * math.sin(math.radians(36 * i)),
             49 - (26 if i % 2 == 0 else 11) * math.cos(math.radians(36 * i))) for i in range(10)]
    p.paint(polygon([(x * k, y * k) for x, y in star]), rgb("c98800"))
    p.paint(circle(34 * k, 28 * k, 9 * k), (1, 1, 1, 0.35))
    return p


def loading_ring():
    p, k = scaled(200)
    p.paint(ring(circle(50 * k, 50 * k, 40 * k), 13 * k), vertical(rgb("ffe08a"), rgb("ff9a1a"), 5 * k, 95 * k))
    return p


def spinner():
    p, k = scaled(200)
    p.paint(ring(circle(50 * k, 50 * k, 40 * k), 12 * k), (1, 1, 1, 0.2))
    p.paint(arc(50 * k, 50 * k, 40 * k, 12 * k, 0, 280), vertical(rgb("ffffff"), rgb("ffc94a"), 5 * k, 95 * k))
    return p


def failed():
    p, k = scaled(160)
    p.paint(circle(50 * k, 50 * k, 48 * k), rgb("5a0a08"))
    p.paint(circle(50 * k, 50 * k, 44 * k), vertical(rgb("ff5a4a"), rgb("c21d12"), 6 * k, 94 * k))
    p.paint(union(capsule(33 * k, 33 * k, 67 * k, 67 * k, 7 * k), capsule(67 * k, 33 * k, 33 * k, 67 * k, 7 * k)), WHITE)
    return p


def star_points(cx, cy, outer, inner, k):
    return [((cx + (outer if i % 2 == 0 else inner) * math.sin(math.radians(36 * i))) * k,
             (cy - (outer if i % 2 == 0 else inner) * math.cos(math.radians(36 * i))) * k) for i in range(10)]


def complete():
    p, k = scaled(160)
    p.paint(polygon(star_points(50, 54, 48, 21, k)), rgb("8a5a00"))
    p.paint(polygon(star_points(50, 54, 42, 18, k)), vertical(rgb("fff07a"), rgb("f0a800"), 10 * k, 90 * k))
    return p


def pause():
    p, k = scaled(180)
    p.paint(union(rounded_box(35 * k, 50 * k, 9 * k, 30 * k, 4 * k), rounded_box(65 * k, 50 * k, 9 * k, 30 * k, 4 * k)),
            WHITE)
    return p


def camera():
    p, k = scaled(180)
    body = union(rounded_box(50 * k, 56 * k, 38 * k, 26 * k, 7 * k), rounded_box(50 * k, 28 * k, 14 * k, 8 * k, 3 * k))
    p.paint(cut(body, circle(50 * k, 57 * k, 17 * k)), WHITE)
    p.paint(circle(50 * k, 57 * k, 10 * k), WHITE)
    p.paint(circle(76 * k, 40 * k, 3.5 * k), (0.2, 0.2, 0.2, 1))
    return p


def horn():
    """An air horn: a trumpet flaring to the right on its mount, its blast in lines beside it."""
    p, k = scaled(180)
    p.paint(polygon([(12 * k, 44 * k), (40 * k, 40 * k), (66 * k, 24 * k), (66 * k, 76 * k), (40 * k, 60 * k),
                     (12 * k, 56 * k)]), WHITE)
    p.paint(rounded_box(22 * k, 66 * k, 6 * k, 12 * k, 2 * k), WHITE)
    for y0, y1 in ((34, 24), (50, 50), (66, 76)):
        p.paint(capsule(76 * k, y0 * k, 90 * k, y1 * k, 3.5 * k), WHITE)
    return p


def chevron(pointing):
    p, k = scaled(180)
    s = 1 if pointing == "right" else -1
    p.paint(union(capsule((50 - 12 * s) * k, 22 * k, (50 + 14 * s) * k, 50 * k, 9 * k),
                  capsule((50 + 14 * s) * k, 50 * k, (50 - 12 * s) * k, 78 * k, 9 * k)), WHITE)
    return p


def arrows():
    p, k = scaled(180)
    for s, x in ((-1, 30), (1, 70)):
        p.paint(union(capsule((x - 9 * s) * k, 30 * k, (x + 9 * s) * k, 50 * k, 7 * k),
                      capsule((x + 9 * s) * k, 50 * k, (x - 9 * s) * k, 70 * k, 7 * k)), WHITE)
    return p


def wheel_glyph():
    p, k = scaled(180)
    p.paint(ring(circle(50 * k, 50 * k, 34 * k), 10 * k), WHITE)
    p.paint(union(capsule(18 * k, 50 * k, 82 * k, 50 * k, 5 * k), capsule(50 * k, 50 * k, 50 * k, 84 * k, 5 * k),
                  circle(50 * k, 50 * k, 11 * k)), WHITE)
    return p


def sound():
    p, k = scaled(180)
    p.paint(polygon([(16 * k, 38 * k), (32 * k, 38 * k), (54 * k, 18 * k), (54 * k, 82 * k), (32 * k, 62 * k),
                     (16 * k, 62 * k)]), WHITE)
    for r in (14, 26, 38):
        p.paint(arc(54 * k, 50 * k, r * k, 6 * k, 55, 125), WHITE)
    return p


def fog():
    p, k = scaled(180)
    cloud = union(circle(38 * k, 40 * k, 16 * k), circle(58 * k, 34 * k, 20 * k), circle(74 * k, 44 * k, 12 * k),
                  rounded_box(55 * k, 48 * k, 28 * k, 8 * k, 8 * k))
    p.paint(cloud, WHITE)
    for y, x0, x1 in ((66, 16, 70), (78, 28, 86), (90, 12, 62)):
        p.paint(capsule(x0 * k, y * k, x1 * k, y * k, 4 * k), WHITE)
    return p


def night():
    p, k = scaled(180)
    p.paint(cut(circle(46 * k, 54 * k, 34 * k), circle(64 * k, 40 * k, 30 * k)), WHITE)
    for cx, cy, r in ((72, 66, 9), (82, 26, 6)):
        p.paint(polygon(star_points(cx, cy, r, r * 0.42, k)), WHITE)
    return p


def graphics():
    p, k = scaled(180)
    p.paint(ring(rounded_box(50 * k, 50 * k, 38 * k, 32 * k, 8 * k), 7 * k), WHITE)
    frame_inside = rounded_box(50 * k, 50 * k, 34 * k, 28 * k, 5 * k)
    p.paint(meet(polygon([(14 * k, 80 * k), (40 * k, 42 * k), (58 * k, 66 * k), (68 * k, 54 * k), (88 * k, 80 * k)]),
                 frame_inside), WHITE)
    p.paint(circle(68 * k, 34 * k, 7 * k), WHITE)
    return p


def steering_wheel():
    p, k = scaled(340)
    rim = ring(circle(50 * k, 50 * k, 43 * k), 11 * k)
    p.paint(rim, vertical(rgb("4a4d55"), rgb("1d1f24"), 0, 100 * k))
    p.paint(ring(circle(50 * k, 50 * k, 47.5 * k), 1.2 * k), (0, 0, 0, 0.6))
    spokes = union(capsule(10 * k, 52 * k, 50 * k, 55 * k, 6 * k), capsule(90 * k, 52 * k, 50 * k, 55 * k, 6 * k),
                   capsule(50 * k, 55 * k, 50 * k, 90 * k, 6 * k))
    p.paint(spokes, rgb("2a2c32"))
    p.paint(ring(circle(50 * k, 50 * k, 43 * k), 3 * k), (1, 1, 1, 0.12))
    return p


def steering_hub():
    p, k = scaled(100)
    p.paint(circle(50 * k, 50 * k, 48 * k), rgb("111216"))
    p.paint(circle(50 * k, 50 * k, 44 * k), vertical(rgb("3c3f47"), rgb("1c1d22"), 6 * k, 94 * k))
    p.paint(ring(circle(50 * k, 50 * k, 26 * k), 4 * k), (1, 1, 1, 0.5))
    return p


def hills_road():
    """The off-road mode: a dirt track winding over green hills under a morning sky, a truck on it."""
    w, h = 580, 300
    p = Picture(w, h)
    p.paint(rounded_box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 18), vertical(rgb("8fd0ff"), rgb("e8f6ff"), 0, h * 0.6))
    p.paint(circle(460, 70, 34), rgb("fff3b0"))
    frame = rounded_box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 18)
    far = polygon([(0, 170), (90, 120), (180, 150), (300, 100), (420, 150), (520, 115), (580, 140), (580, 300), (0, 300)])
    p.paint(meet(far, frame), rgb("6aa864"))
    near = polygon([(0, 210), (140, 170), (260, 200), (400, 165), (580, 205), (580, 300), (0, 300)])
    p.paint(meet(near, frame), vertical(rgb("4f9a3e"), rgb("2f6e28"), 160, 300))
    track = polygon([(330, 180), (350, 180), (300, 230), (420, 300), (250, 300), (240, 232)])
    p.paint(meet(track, frame), rgb("b58a55"))
    for cx, cy, r in ((80, 188, 20), (120, 196, 14), (500, 190, 22)):
        p.paint(circle(cx, cy, r), rgb("2e6a2a"))
    truck_at(p, 262, 232, 1.0, rgb("e8473c"))
    return p


def truck_at(p, x, y, s, paint):
    """A small truck seen from the side, its wheels standing on y."""
    p.paint(rounded_box(x + 40 * s, y - 34 * s, 40 * s, 18 * s, 3 * s), rgb("d9dde3"))
    p.paint(rounded_box(x - 12 * s, y - 30 * s, 16 * s, 22 * s, 4 * s), paint)
    p.paint(rounded_box(x - 14 * s, y - 40 * s, 9 * s, 7 * s, 2 * s), rgb("bfe6ff"))
    for wx in (x - 12 * s, x + 30 * s, x + 62 * s):
        p.paint(circle(wx, y - 6 * s, 8 * s), rgb("1b1c20"))
        p.paint(circle(wx, y - 6 * s, 3.5 * s), rgb("9aa0a8"))


def parking_lot():
    """The parking mode: bays on asphalt seen from above, one lit as the target, a P sign."""
    w, h = 580, 300
    p = Picture(w, h)
    frame = rounded_box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 18)
    p.paint(frame, vertical(rgb("5b5f66"), rgb("3b3e44"), 0, h))
    for i in range(7):
        x = 60 + i * 78
        p.paint(rounded_box(x, 90, 3, 60, 2), rgb("f2f2f2"))
        p.paint(rounded_box(x, 230, 3, 60, 2), rgb("f2f2f2"))
    p.paint(rounded_box(60 + 3.5 * 78, 230, 36, 56, 4), (0.3, 0.95, 0.4, 0.55))
    p.paint(ring(rounded_box(60 + 3.5 * 78, 230, 36, 56, 4), 4), rgb("5cff7a"))
    for bay, colour in ((0, "3a78d8"), (2, "e8c23a"), (5, "d84a3a")):
        cx = 60 + (bay + 0.5) * 78
        p.paint(rounded_box(cx, 88, 24, 46, 8), rgb(colour))
        p.paint(rounded_box(cx, 78, 18, 14, 4), rgb("bfe6ff", 0.9))
    p.paint(rounded_box(500, 230, 34, 34, 8), rgb("1f5fd0"))
    p.paint(ring(rounded_box(500, 230, 34, 34, 8), 4), WHITE)
    bowl = cut(ring(circle(500, 220, 10), 7), rounded_box(490, 220, 10, 20, 0))
    p.paint(union(rounded_box(488, 232, 4.5, 20, 2), bowl, capsule(488, 210, 500, 210, 3.5),
                  capsule(488, 230, 500, 230, 3.5)), WHITE)
    return p


def logs():
    p, k = scaled(220)
    for cx, cy in ((30, 70), (54, 70), (78, 70), (42, 48), (66, 48), (54, 27)):
        p.paint(circle(cx * k, cy * k, 12.5 * k), rgb("6b3f1d"))
        p.paint(circle(cx * k, cy * k, 10.5 * k), rgb("d9a760"))
        p.paint(ring(circle(cx * k, cy * k, 6 * k), 1.5 * k), rgb("a8763a"))
    return p


def crates():
    p, k = scaled(220)
    for cx, cy, s in ((32, 66, 20), (70, 66, 20), (51, 30, 17)):
        p.paint(rounded_box(cx * k, cy * k, s * k, s * k, 2 * k), rgb("7a4e1e"))
        p.paint(rounded_box(cx * k, cy * k, (s - 3) * k, (s - 3) * k, 1 * k), rgb("d49a52"))
        p.paint(union(capsule((cx - s + 4) * k, (cy - s + 4) * k, (cx + s - 4) * k, (cy + s - 4) * k, 2.2 * k),
                      rounded_box(cx * k, cy * k, (s - 3) * k, 1.6 * k, 0)), rgb("8a5a26"))
    return p


def pipes():
    p, k = scaled(220)
    for cx, cy in ((28, 68), (50, 68), (72, 68), (39, 49), (61, 49), (50, 30)):
        p.paint(circle(cx * k, cy * k, 10.5 * k), rgb("5d636c"))
        p.paint(circle(cx * k, cy * k, 9 * k), vertical(rgb("e4e8ee"), rgb("9aa2ad"), (cy - 9) * k, (cy + 9) * k))
        p.paint(circle(cx * k, cy * k, 5 * k), rgb("2a2e34"))
    return p


def transformer():
    p, k = scaled(220)
    for x in range(22, 80, 8):
        p.paint(rounded_box(x * k, 56 * k, 2.2 * k, 28 * k, 1 * k), rgb("6f7782"))
    p.paint(rounded_box(50 * k, 56 * k, 24 * k, 30 * k, 3 * k), vertical(rgb("c7ced8"), rgb("8a939f"), 26 * k, 86 * k))
    for x in (38, 50, 62):
        p.paint(rounded_box(x * k, 20 * k, 3 * k, 7 * k, 1.5 * k), rgb("d9c9a0"))
    p.paint(polygon([(54 * k, 36 * k), (42 * k, 58 * k), (51 * k, 58 * k), (46 * k, 76 * k), (60 * k, 52 * k),
                     (51 * k, 52 * k)]), rgb("ffd23a"))
    return p


def tutorial():
    """The tutorial's picture: the truck backing under its trailer, then on to the green zone."""
    w, h = 560, 100
    p = Picture(w, h)
    p.paint(rounded_box(470, 50, 80, 40, 8), (0.3, 0.95, 0.4, 0.35))
    p.paint(ring(rounded_box(470, 50, 80, 40, 8), 4), rgb("5cff7a"))
    p.paint(rounded_box(110, 50, 90, 22, 4), rgb("c9ced6"))
    p.paint(rounded_box(110, 50, 86, 18, 3), rgb("9aa2ad"))
    p.paint(rounded_box(262, 50, 36, 26, 6), rgb("e8473c"))
    p.paint(rounded_box(288, 50, 9, 20, 3), rgb("bfe6ff"))
    p.paint(union(capsule(214, 14, 250, 14, 4), polygon([(204, 14), (218, 4), (218, 24)])), WHITE)
    p.paint(union(capsule(318, 50, 366, 50, 4), polygon([(378, 50), (362, 39), (362, 61)])), WHITE)
    return p


PICTURES = {
    "ui/button": lambda: face(),
    "ui/panel": lambda: face(bevel=False),
    "ui/outline": lambda: outline(),
    "ui/lock": lock,
    "ui/tick": tick,
    "ui/coin": coin,
    "ui/loading_ring": loading_ring,
    "ui/spinner": spinner,
    "ui/icon_failed": failed,
    "ui/icon_complete": complete,
    "ui/icon_pause": pause,
    "ui/icon_camera": camera,
    "ui/icon_horn": horn,
    "ui/icon_left": lambda: chevron("left"),
    "ui/icon_right": lambda: chevron("right"),
    "ui/icon_arrows": arrows,
    "ui/icon_wheel": wheel_glyph,
    "ui/icon_sound": sound,
    "ui/icon_fog": fog,
    "ui/icon_night": night,
    "ui/icon_graphics": graphics,
    "ui/steering_wheel": steering_wheel,
    "ui/steering_hub": steering_hub,
    "ui/mode_offroad": hills_road,
    "ui/mode_parking": parking_lot,
    "ui/cargo_0": logs,
    "ui/cargo_1": crates,
    "ui/cargo_2": pipes,
    "ui/cargo_3": transformer,
    "ui/tutorial": tutorial,
}


def named_by_scenes(root):
    """Every picture an image of a scene names (an empty name is a rectangle of its tint)."""
    names = {}

    def walk(node, scene):
        if isinstance(node, dict):
            if node.get("type") == "Image" and node.get("SpriteName"):
                names.setdefault(node["SpriteName"], scene)
            for value in node.values():
                walk(value, scene)
        elif isinstance(node, list):
            for value in node:
                walk(value, scene)

    for scene in sorted((root / "scenes").glob("*.json")):
        walk(json.loads(scene.read_text()), scene.name)
    return names


def problems(root, painters, pictures):
    """What keeps the scenes' pictures from being what their painters paint: a name painted nowhere,
    a picture missing from the folder, or one that differs from its painter's output."""
    found = []
    for name, scene in sorted(named_by_scenes(root).items()):
        if name not in painters:
            found.append("%s names the picture %s, which no painter in tools/make_ui_pictures.py paints" % (scene, name))
    for name in sorted(painters):
        path = pictures / (name + ".png")
        if not path.is_file():
            found.append("%s is missing: run tools/make_ui_pictures.py" % path.relative_to(root))
        elif path.read_bytes() != painters[name]().png():
            found.append("%s differs from what its painter paints: run tools/make_ui_pictures.py"
                         % path.relative_to(root))
    return found


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    pictures = root / "assets" / "textures"
    if sys.argv[1:] == ["--check"]:
        found = problems(root, PICTURES, pictures)
        for p in found:
            print("FAIL:", p)
        return 1 if found else 0
    for name, painter in sorted(PICTURES.items()):
        path = pictures / (name + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(painter().png())
        print("wrote", path.relative_to(root))
    return 0


if __name__ == "__main__":
    sys.exit(main())
