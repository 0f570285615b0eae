#!/usr/bin/env python3
"""Writes the materials' textures (assets/textures/<name>.png), each drawn here from tileable noise
and simple shapes with nothing but the standard library.

A material multiplies its texture by its colour, so most textures are light grey detail (grain,
planks, tread) that takes the colour of whichever material uses it; the few materials that have no
colour of their own (the flag, the neon sign, the showroom's floor, trailer steel and cargo) get
coloured textures. Sprite sheets are frames laid left to right and rows top to bottom, the order
the sheet animation steps through. Run it after changing a painter and commit the pictures with it;
a texture a scene names must have a painter here (the scene check test says which are missing).
"""

import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_house_ad_pictures import png  # noqa: E402


class Noise:
    """Value noise that repeats every `period` cells, so a texture made of it tiles without seams."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.cells = [[rng.random() for _ in range(period)] for _ in range(period)]

    def at(self, u, v):
        """u, v in cells (any real number; the pattern repeats every period)."""
        x0, y0 = math.floor(u), math.floor(v)
        fx, fy = u - x0, v - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        p = self.period
        c = self.cells
        a = c[y0 % p][x0 % p] + (c[y0 % p][(x0 + 1) % p] - c[y0 % p][x0 % p]) * fx
        b = c[(y0 + 1) % p][x0 % p] + (c[(y0 + 1) % p][(x0 + 1) % p] - c[(y0 + 1) % p][x0 % p]) * fx
        return a + (b - a) * fy


def fbm(seed, size, base=4, octaves=4):
    """A function (x, y) -> 0..1 of fractal noise tiling over a picture of `size` pixels."""
    layers = [Noise(seed * 31 + i, base << i) for i in range(octaves)]

    def value(x, y):
        total, weight, amp = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer.at(x / size * layer.period, y / size * layer.period) * amp
            weight += amp
            amp *= 0.5
        return total / weight

    return value


def grey(v):
    g = max(0, min(255, int(v * 255)))
    return (g, g, g)


def tinted(colour, v):
    return tuple(max(0, min(255, int(c * v))) for c in colour)


def speckled(seed, size, low, high, base=4):
    """Grain from `low` to `high` brightness: dirt, gravel, concrete, asphalt."""
    n = fbm(seed, size, base)
    rng = random.Random(seed)
    specks = {(rng.randrange(size), rng.randrange(size)): rng.uniform(-0.15, 0.15) for _ in range(size * size // 12)}
    return size, size, lambda x, y: grey(low + (high - low) * n(x, y) + specks.get((x, y), 0))


def grass(seed, size):
    n = fbm(seed, size, 4)
    blades = fbm(seed + 1, size, 16, 2)
    return size, size, lambda x, y: grey(0.72 + 0.22 * n(x, y) + 0.18 * (blades(x, y) - 0.5))


def planks(seed, size, count, gap=0.06, along_x=True):
    """Boards side by side with a dark gap between them and a grain along each."""
    grain = fbm(seed, size, 2, 3)
    rng = random.Random(seed)
    shades = [rng.uniform(0.8, 1.0) for _ in range(count)]

    def pixel(x, y):
        across, along = (y, x) if along_x else (x, y)
        board = across * count // size
        t = (across * count / size) % 1
        if t < gap:
            return grey(0.35)
        streak = 0.5 + 0.5 * math.sin(along / size * math.pi * 2 + grain(along, across) * 10 + board)
        return grey(shades[board] * (0.8 + 0.15 * streak))

    return size, size, pixel


def brushed(seed, size, low, high):
    """Metal: fine streaks along x."""
    rng = random.Random(seed)
    rows = [rng.uniform(0, 1) for _ in range(size)]
    n = fbm(seed, size, 2, 2)
    return size, size, lambda x, y: grey(low + (high - low) * (0.6 * rows[y] + 0.4 * n(x, y)))


def tread(size):
    def pixel(x, y):
        groove = (x + (y // 8) * 4) % 16 < 4 or y % 16 < 2
        return grey(0.55 if groove else 0.95)

    return size, size, pixel


def bricks(seed, size):
    rng = random.Random(seed)
    shade = {(r, c): rng.uniform(0.78, 1.0) for r in range(8) for c in range(8)}

    def pixel(x, y):
        row = y // 8
        shift = 8 if row % 2 else 0
        col = ((x + shift) % size) // 16
        if y % 8 == 0 or (x + shift) % 16 == 0:
            return grey(0.6)
        return grey(shade[(row % 8, col % 8)])

    return size, size, pixel


def stripes(size, count, low, high):
    """Diagonal bands, as on hazard markings."""
    return size, size, lambda x, y: grey(high if ((x + y) * count // size) % 2 == 0 else low)


def bands(size, count, low, high):
    """Rings around a round thing: light with darker bands along y."""
    return size, size, lambda x, y: grey(low if (y * count // size) % 4 == 0 else high)


def ripple_sheet(seed, frame, columns, rows):
    """Water ripples, one frame per phase of the rings' spread, so a played sheet moves."""
    rng = random.Random(seed)
    drops = [(rng.uniform(0, frame), rng.uniform(0, frame), rng.uniform(0, 1)) for _ in range(4)]
    count = columns * rows

    def pixel(x, y):
        col, row = x // frame, y // frame
        phase = (row * columns + col) / count
        fx, fy = x % frame, y % frame
        v = 0.8
        for dx, dy, offset in drops:
            # The nearest copy of the drop on the tiled plane, so rings cross the frame's edges.
            ddx = min(abs(fx - dx), frame - abs(fx - dx))
            ddy = min(abs(fy - dy), frame - abs(fy - dy))
            d = math.hypot(ddx, ddy) / frame
            r = ((phase + offset) % 1) * 0.6
            v += 0.25 * math.exp(-((d - r) * 30) ** 2) * (1 - r / 0.6)
        return grey(v)

    return frame * columns, frame * rows, pixel


def flag_sheet(frame, columns, rows):
    """A red and white flag that waves: each frame shifts the wave along the cloth."""
    count = columns * rows

    def pixel(x, y):
        col, row = x // frame, y // frame
        phase = (row * columns + col) / count * 2 * math.pi
        u, v = (x % frame) / frame, (y % frame) / frame
        wave = 0.12 * u * math.sin(u * 6 - phase)
        shade = 0.85 + 0.15 * math.cos(u * 6 - phase)
        colour = (220, 40, 40) if int((v + wave) * 4) % 2 == 0 else (240, 240, 240)
        return tinted(colour, shade)

    return frame * columns, frame * rows, pixel


def neon_sheet(frame_w, frame_h, columns, rows):
    """The garage sign's neon tube: a bar of light that runs across, then the whole sign blinks."""
    count = columns * rows

    def pixel(x, y):
        index = (y // frame_h) * columns + x // frame_w
        u, v = (x % frame_w) / frame_w, (y % frame_h) / frame_h
        border = u < 0.06 or u > 0.94 or v < 0.1 or v > 0.9
        lit = u < (index + 1) / (count - 2) if index < count - 2 else index == count - 2
        if border:
            return (255, 60, 160) if lit or index == count - 2 else (90, 20, 60)
        glow = 1 - abs(v - 0.5) * 2
        return tinted((40, 230, 255), 0.25 + 0.75 * glow) if lit else (20, 30, 40)

    return frame_w * columns, frame_h * rows, pixel


def coloured(painter, colour):
    w, h, pixel = painter
    return w, h, lambda x, y: tinted(colour, pixel(x, y)[0] / 255)


def target(size):
    """A grid over the target zone, so its edges read against the ground."""
    return size, size, lambda x, y: grey(1.0 if x < 3 or y < 3 or x >= size - 3 or y >= size - 3 else 0.75)


def crate(seed, size):
    w, h, board = planks(seed, size, 4)

    def pixel(x, y):
        edge = x < 5 or y < 5 or x >= size - 5 or y >= size - 5 or abs(x - y) < 3
        return grey(0.55) if edge else board(x, y)

    return w, h, pixel


def timber(seed, size):
    """Log ends and bark: rings around the middle."""
    n = fbm(seed, size, 4, 2)

    def pixel(x, y):
        d = math.hypot(x - size / 2, y - size / 2) / size
        return grey(0.75 + 0.2 * math.sin(d * 60 + n(x, y) * 4))

    return size, size, pixel


def cargo_atlas(seed, size):
    """The showroom's cargo, one material for all: warm wood grain."""
    return coloured(planks(seed, size, 4), (200, 150, 90))


def car(size):
    """A parked car seen from any side: a body with a window band."""
    def pixel(x, y):
        if size * 0.25 < y < size * 0.5 and size * 0.1 < x < size * 0.9:
            return grey(0.45)
        return grey(0.95)

    return size, size, pixel


TEXTURES = {
    "ground/asphalt": lambda: speckled(1, 128, 0.7, 1.0, 8),
    "ground/dirt": lambda: speckled(2, 128, 0.72, 1.0),
    "ground/gravel": lambda: speckled(3, 128, 0.6, 1.0, 16),
    "ground/grass": lambda: grass(4, 128),
    "ground/track": lambda: speckled(5, 128, 0.75, 1.0, 2),
    "ground/concrete": lambda: speckled(6, 128, 0.82, 1.0, 8),
    "ground/planks": lambda: planks(7, 64, 4),
    "ground/mud": lambda: speckled(9, 64, 0.6, 1.0, 2),
    "ground/water_sheet": lambda: ripple_sheet(10, 32, 4, 4),
    "props/flag_sheet": lambda: flag_sheet(32, 4, 2),
    "props/cone": lambda: bands(64, 8, 0.95, 0.8),
    "props/rock": lambda: speckled(11, 64, 0.6, 1.0, 4),
    "props/stripe": lambda: stripes(64, 4, 0.25, 1.0),
    "props/bark": lambda: planks(12, 64, 8, 0.15, along_x=False),
    "props/leaves": lambda: speckled(13, 64, 0.55, 1.0, 16),
    "props/target": lambda: target(64),
    "props/line": lambda: speckled(14, 64, 0.85, 1.0, 8),
    "props/car": lambda: car(64),
    "props/wall": lambda: bricks(15, 128),
    "props/barrel": lambda: bands(64, 16, 0.6, 1.0),
    "props/hitch": lambda: stripes(64, 4, 0.3, 1.0),
    "cargo/crate": lambda: crate(16, 64),
    "cargo/timber": lambda: timber(17, 64),
    "cargo/pipes": lambda: brushed(18, 64, 0.7, 1.0),
    "cargo/transformer": lambda: brushed(19, 64, 0.75, 1.0),
    "cargo/atlas": lambda: cargo_atlas(20, 64),
    "vehicles/steel": lambda: brushed(21, 64, 0.75, 1.0),
    "vehicles/chrome": lambda: brushed(22, 64, 0.85, 1.0),
    "vehicles/glass": lambda: speckled(23, 32, 0.9, 1.0, 2),
    "vehicles/rubber": lambda: tread(64),
    "vehicles/interior": lambda: speckled(24, 64, 0.8, 1.0, 16),
    "trucks/paint": lambda: brushed(25, 64, 0.9, 1.0),
    "trailers/steel": lambda: coloured(brushed(26, 64, 0.75, 1.0), (150, 155, 165)),
    "garage/concrete": lambda: coloured(speckled(27, 128, 0.8, 1.0, 8), (150, 150, 145)),
    "garage/neon_sheet": lambda: neon_sheet(64, 32, 4, 2),
}


def named_by_scenes(root):
    """The textures the scenes' materials name, but the skies (drawn as a colour of the sky)."""
    names = set()

    def walk(node):
        if isinstance(node, dict):
            if node.get("type") == "Material" and node.get("MainTexture"):
                names.add(node["MainTexture"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for scene in sorted((root / "scenes").glob("*.json")):
        walk(json.loads(scene.read_text()))
    return {n for n in names if not n.startswith("sky/")}


def check(root):
    """Every texture a scene names has a painter here and its picture in assets/textures."""
    problems = []
    for name in sorted(named_by_scenes(root)):
        if name not in TEXTURES:
            problems.append("%s is named by a scene but has no painter in tools/make_textures.py" % name)
        elif not (root / "assets" / "textures" / (name + ".png")).is_file():
            problems.append("assets/textures/%s.png is missing: run tools/make_textures.py" % name)
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    if sys.argv[1:] == ["--check"]:
        return check(root)
    out = root / "assets" / "textures"
    for name, painter in sorted(TEXTURES.items()):
        width, height, pixel = painter()
        path = out / (name + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(width, height, pixel))
        print("wrote", path.relative_to(root))
    return 0


if __name__ == "__main__":
    sys.exit(main())
