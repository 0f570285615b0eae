"""Model files for the window's renderer: unit shapes placed, turned, sized and coloured in a
model's own metres (tools/model_shapes.py makes their triangles, rounding the edges a part asks
to have bevelled), shaded by the occlusion of the model's own parts (tools/model_occlusion.py) and
written as one glTF binary mesh (tools/glb_file.py) that the engine draws in one call. The scene
scripts build the game's trucks, trailers, cargos, props and level dressing with this and write
them under assets/models/; a .glb made elsewhere (Blender's) in its place is drawn the same way."""

import math
import pathlib

from glb_file import glb_bytes
from model_occlusion import Occluder, light, seen
from model_shapes import part_surface, place, turn_matrix

MODELS = pathlib.Path(__file__).resolve().parent.parent / "assets" / "models"


def _r(x):
    v = round(float(x), 3)
    return 0.0 if v == 0 else v


def round_sides(width):
    """Sides enough for a round part of this width to look round where it is seen: a software
    renderer pays for every triangle, and a bolt or a far mountain needs few. The parts seen up
    close and turning (wheels, tanks) ask for more themselves."""
    for limit, sides in ((0.12, 5), (0.3, 6), (0.8, 10), (3.0, 12), (12.0, 16)):
        if width < limit:
            return sides
    return 8


SOLID = ("box", "wedge", "cylinder", "cone", "sphere")
ROUND = ("cylinder", "cone", "sphere")


class Model:
    def __init__(self, colours=None, occlusion=True):
        self.colours = dict(colours or {})
        self.parts = []
        self.occlusion = occlusion

    def add(self, shape, at, size, colour, turn=None, sides=None, bevel=None):
        """A unit shape; `bevel` rounds a box's edges or a cylinder's rims to that radius in metres."""
        assert colour in self.colours or not isinstance(colour, str), "no colour named " + str(colour)
        part = {"shape": shape, "at": [_r(c) for c in at], "size": [_r(c) for c in size]}
        if turn is not None and any(abs(a) > 1e-9 for a in turn):
            part["turn"] = [_r(a) for a in turn]
        if shape in ("cylinder", "cone", "sphere"):
            sides = sides or round_sides(max(size[0], size[2]))
            if sides != 16:
                part["sides"] = sides
        if bevel:
            part["bevel"] = _r(bevel)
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

    def surface(self, points, triangles, colour):
        """Any triangles: corners as (x, y, z) in the model's metres and index triples wound
        counter-clockwise seen from their front (a road's continuous strip, say). A corner's
        normal is the mean of its triangles' faces, so a gently curved surface lights smoothly;
        give a crease its own corners to keep it sharp."""
        assert colour in self.colours or not isinstance(colour, str), "no colour named " + str(colour)
        self.parts.append({"shape": "surface", "at": [0.0, 0.0, 0.0],
                           "points": [[_r(c) for c in p] for p in points],
                           "triangles": [list(t) for t in triangles],
                           "colour": colour if isinstance(colour, str) else [_r(c) for c in colour]})
        return self

    def box(self, at, size, colour, turn=None, bevel=None):
        return self.add("box", at, size, colour, turn, bevel=bevel)

    def top(self):
        """The height the model's highest part reaches: a quarter turn about x or z stands a part's
        depth or width up; the other turns used keep its height upright."""
        def half_height(part):
            turn = part.get("turn", [0, 0, 0])
            if part["shape"] == "polygon":
                return 0
            if part["shape"] == "surface":
                return max(p[1] for p in part["points"]) - part["at"][1]
            if abs(abs(turn[0]) - 90) < 1e-6:
                return part["size"][2] / 2
            if abs(abs(turn[2]) - 90) < 1e-6:
                return part["size"][0] / 2
            return part["size"][1] / 2
        return max(p["at"][1] + half_height(p) for p in self.parts)

    def rod_z(self, at, radius, length, colour, shape="cylinder", sides=None, bevel=None):
        """A round bar along z (a cylinder's axis is y)."""
        return self.add(shape, at, [radius * 2, length, radius * 2], colour, [90, 0, 0], sides, bevel)

    def rod_x(self, at, radius, length, colour, sides=None, bevel=None):
        return self.add("cylinder", at, [radius * 2, length, radius * 2], colour, [0, 0, 90], sides, bevel)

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

    def colour_of(self, part):
        c = part["colour"]
        return self.colours[c] if isinstance(c, str) else c

    def mesh(self):
        """The model's triangles: (positions, normals, uvs, colours, triangles), its colours
        darkened where the model's own parts hide the sky, less those buried in its solid boxes."""
        vertices, owners, triangles, occluders = [], [], [], []
        for index, part in enumerate(self.parts):
            surface, stretch = part_surface(part)
            matrix = turn_matrix(part.get("turn", [0, 0, 0]))
            base = len(vertices)
            vertices += place(surface, part["at"], matrix, stretch)
            owners += [index] * len(surface.vertices)
            triangles += [(a + base, b + base, c + base) for a, b, c in surface.triangles]
            if part["shape"] in SOLID:
                occluders.append(Occluder(index, part["shape"] in ROUND, part["at"], matrix,
                                          [abs(c) / 2 for c in part["size"]], part["shape"] in ("box", "cylinder"),
                                          part.get("bevel", 0.0), part.get("sides", 16)))
        triangles = seen(vertices, owners, triangles, occluders)
        used = sorted({i for t in triangles for i in t})
        renumber = {old: new for new, old in enumerate(used)}
        vertices, owners = [vertices[i] for i in used], [owners[i] for i in used]
        triangles = [tuple(renumber[i] for i in t) for t in triangles]
        sky = light(vertices, owners, triangles, occluders) if self.occlusion else [1.0] * len(vertices)
        colours = [[round(c * s, 4) for c in self.colour_of(self.parts[o])] for o, s in zip(owners, sky)]
        positions = [[_q(c, 5) for c in p] for p, _, _ in vertices]
        normals = [[_q(c, 4) for c in n] for _, n, _ in vertices]
        uvs = [[_q(c, 4) for c in uv] for _, _, uv in vertices]
        return positions, normals, uvs, colours, triangles

    def glb(self, name):
        return glb_bytes(name, *self.mesh())


def _q(x, places):
    """Rounded so that the last bit of a sine on another machine does not change a file."""
    v = round(x, places)
    return 0.0 if v == 0 else v


SUFFIX = ".glb"


def write_all(models, check, root=MODELS):
    """Writes {name: Model} as root/name.glb; with check, only reports the files that differ.
    Returns the names of those that differ (written or not)."""
    stale = []
    for name, m in sorted(models.items()):
        path = root / (name + SUFFIX)
        body = m.glb(name)
        if path.exists() and path.read_bytes() == body:
            continue
        stale.append(name)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(body)
    return stale


def stale_files(models, folder, root=MODELS):
    """Model files in root/folder that no model of this set writes any more (and those of the
    format before glTF), as paths from root."""
    want = {n + SUFFIX for n in models if n.startswith(folder + "/")}
    have = {str(p.relative_to(root)) for p in (root / folder).glob("**/*") if p.suffix in (SUFFIX, ".json")}
    return sorted(have - want)


def remove(files, root=MODELS):
    for name in files:
        (root / name).unlink()
