"""Model files for the window's renderer: unit shapes placed, turned, sized and coloured in a
model's own metres, baked by the engine into one mesh that draws in one call (engine/render/
model_file.h describes the format). The scene scripts build the game's trucks, trailers, cargos,
props and level dressing with this and write them under assets/models/."""

import json
import math
import pathlib

MODELS = pathlib.Path(__file__).resolve().parent.parent / "assets" / "models"


def _r(x):
    v = round(float(x), 3)
    return 0.0 if v == 0 else v


def round_sides(width):
    """Sides enough for a round part of this width to look round where it is seen: a software
    renderer pays for every triangle, and a bolt or a far mountain needs few."""
    for limit, sides in ((0.12, 5), (0.3, 6), (0.8, 10), (3.0, 12), (12.0, 16)):
        if width < limit:
            return sides
    return 8


class Model:
    def __init__(self, colours=None):
        self.colours = dict(colours or {})
        self.parts = []

    def add(self, shape, at, size, colour, turn=None, sides=None):
        assert colour in self.colours or not isinstance(colour, str), "no colour named " + str(colour)
        part = {"shape": shape, "at": [_r(c) for c in at], "size": [_r(c) for c in size]}
        if turn is not None and any(abs(a) > 1e-9 for a in turn):
            part["turn"] = [_r(a) for a in turn]
        if shape in ("cylinder", "cone", "sphere"):
            sides = sides or round_sides(max(size[0], size[2]))
            if sides != 16:
                part["sides"] = sides
        part["colour"] = colour if isinstance(colour, str) else [_r(c) for c in colour]
        self.parts.append(part)
        return self

    def polygon(self, y, points, colour, turn=None, origin=(0.0, 0.0)):
        """A flat convex polygon at height y, its corners as (x, z) pairs; turned (degrees, about its
        corner at origin) into another plane when a turn is given."""
        assert colour in self.colours or not isinstance(colour, str), "no colour named " + str(colour)
        part = {"shape": "polygon", "at": [_r(origin[0]), _r(y), _r(origin[1])],
                "points": [[_r(x), _r(z)] for x, z in points]}
        if turn is not None and any(abs(a) > 1e-9 for a in turn):
            part["turn"] = [_r(a) for a in turn]
        part["colour"] = colour if isinstance(colour, str) else [_r(c) for c in colour]
        self.parts.append(part)
        return self

    def box(self, at, size, colour, turn=None):
        return self.add("box", at, size, colour, turn)

    def top(self):
        """The height the model's highest part reaches: a quarter turn about x or z stands a part's
        depth or width up; the other turns used keep its height upright."""
        def half_height(part):
            turn = part.get("turn", [0, 0, 0])
            if part["shape"] == "polygon":
                return 0
            if abs(abs(turn[0]) - 90) < 1e-6:
                return part["size"][2] / 2
            if abs(abs(turn[2]) - 90) < 1e-6:
                return part["size"][0] / 2
            return part["size"][1] / 2
        return max(p["at"][1] + half_height(p) for p in self.parts)

    def rod_z(self, at, radius, length, colour, shape="cylinder", sides=None):
        """A round bar along z (a cylinder's axis is y)."""
        return self.add(shape, at, [radius * 2, length, radius * 2], colour, [90, 0, 0], sides)

    def rod_x(self, at, radius, length, colour, sides=None):
        return self.add("cylinder", at, [radius * 2, length, radius * 2], colour, [0, 0, 90], sides)

    def bar(self, a, b, thickness, colour, shape="box"):
        """A straight bar from point a to point b (x-z heading and pitch worked out here)."""
        dx, dy, dz = (b[i] - a[i] for i in range(3))
        length = math.sqrt(dx * dx + dy * dy + dz * dz)
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        mid = [(a[i] + b[i]) / 2 for i in range(3)]
        if shape == "cylinder":
            return self.add("cylinder", mid, [thickness, length, thickness], colour, [pitch + 90, yaw, 0])
        return self.add(shape, mid, [thickness, thickness, length], colour, [pitch, yaw, 0])

    def mirror_x(self, fn):
        """Calls fn(side) for the left (-1) and right (+1) side."""
        for side in (-1, 1):
            fn(side)
        return self

    def split(self, colour):
        """Takes the parts of this colour out into a model of their own, which it returns."""
        out = Model(self.colours)
        out.parts = [p for p in self.parts if p["colour"] == colour]
        self.parts = [p for p in self.parts if p["colour"] != colour]
        return out

    def text(self):
        lines = ['  ' + json.dumps(p, separators=(", ", ": ")) for p in self.parts]
        colours = json.dumps({k: [_r(c) for c in v] for k, v in sorted(self.colours.items())},
                             separators=(", ", ": "))
        return '{"colours": %s,\n "parts": [\n%s\n ]}\n' % (colours, ",\n".join(lines))


def write_all(models, check, root=MODELS):
    """Writes {name: Model} as root/name.json; with check, only reports the files that differ.
    Returns the names of those that differ (written or not)."""
    stale = []
    for name, m in sorted(models.items()):
        path = root / (name + ".json")
        body = m.text()
        if path.exists() and path.read_text() == body:
            continue
        stale.append(name)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(body)
    return stale


def stale_files(models, folder, root=MODELS):
    """Model files in root/folder that no model of this set writes any more."""
    want = {n for n in models if n.startswith(folder + "/")}
    have = {str(p.relative_to(root).with_suffix("")) for p in (root / folder).glob("**/*.json")}
    return sorted(have - want)
