"""Ambient occlusion baked into a model's vertex colours: a vertex close to another part of the same
model, and facing it, sees less of the sky, as the cab's foot above the chassis, a bumper's back
or the deck under a load. Each other part nearby is taken as the solid its shape fills (a box or
a round bar in its own frame) and darkens the vertex by how near it is and how squarely the vertex
faces it. Flat parts (planes, polygons) lie on others and hide nothing."""

import math

from model_shapes import rotate

REACH = 0.45        # metres: how far a part's shadow of the sky reaches
STRENGTH = 0.55     # the darkest a vertex gets, as a share of its colour taken away
HOLDS = 2.0         # metres: faces up to this long take a vertex's whole shade
_CELL = 1.0         # metres: the grid that finds the parts near a vertex
_MAX_CELLS = 4096   # a part bigger than this many cells is tried against every vertex
_BURIED = 0.003     # metres a corner lies inside a solid to count as buried in it


class Occluder:
    def __init__(self, index, round_bar, at, matrix, half, hides=False, inset=0.0, sides=0):
        """`hides`: a solid box or cylinder (of `sides`) whose inside, `inset` in from its faces (a
        bevel's reach) and within the flats of its sides, is certainly solid, so a triangle within
        it is never seen."""
        self.index, self.round_bar, self.at, self.matrix, self.half = index, round_bar, at, matrix, half
        self.inner = None
        if hides:
            flats = math.cos(math.pi / sides) if round_bar else 1.0
            self.inner = [half[0] * flats - _BURIED, half[1] - inset - _BURIED, half[2] * flats - _BURIED]
            if not round_bar:
                self.inner = [h - inset - _BURIED for h in half]
        corners = [rotate(matrix, (sx * half[0], sy * half[1], sz * half[2]))
                   for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        self.lo = [at[k] + min(c[k] for c in corners) - REACH for k in range(3)]
        self.hi = [at[k] + max(c[k] for c in corners) + REACH for k in range(3)]

    def nearest(self, p):
        """The offset from p to the nearest point of this solid (zero inside it)."""
        m, d = self.matrix, (p[0] - self.at[0], p[1] - self.at[1], p[2] - self.at[2])
        # Into the part's frame by the transposed turn.
        q = [m[0][k] * d[0] + m[1][k] * d[1] + m[2][k] * d[2] for k in range(3)]
        h = self.half
        if self.round_bar:
            radial = math.hypot(q[0] / max(h[0], 1e-6), q[2] / max(h[2], 1e-6))
            shrink = 1.0 / radial if radial > 1.0 else 1.0
            c = [q[0] * shrink, max(-h[1], min(h[1], q[1])), q[2] * shrink]
        else:
            c = [max(-h[k], min(h[k], q[k])) for k in range(3)]
        return rotate(m, (c[0] - q[0], c[1] - q[1], c[2] - q[2]))

    def holds(self, p):
        """Whether p lies well inside this solid."""
        if self.inner is None or min(self.inner) <= 0:
            return False
        m, d = self.matrix, (p[0] - self.at[0], p[1] - self.at[1], p[2] - self.at[2])
        q = [m[0][k] * d[0] + m[1][k] * d[1] + m[2][k] * d[2] for k in range(3)]
        if self.round_bar:
            return abs(q[1]) < self.inner[1] and (q[0] / self.inner[0]) ** 2 + (q[2] / self.inner[2]) ** 2 < 1
        return all(abs(q[k]) < self.inner[k] for k in range(3))


def _cells(lo, hi):
    a = [math.floor(v / _CELL) for v in lo]
    b = [math.floor(v / _CELL) for v in hi]
    return [(x, y, z) for x in range(a[0], b[0] + 1) for y in range(a[1], b[1] + 1) for z in range(a[2], b[2] + 1)]


def _grid(occluders):
    grid, everywhere = {}, []
    for o in occluders:
        count = 1
        for k in range(3):
            count *= math.floor(o.hi[k] / _CELL) - math.floor(o.lo[k] / _CELL) + 1
        if count > _MAX_CELLS:
            everywhere.append(o)
            continue
        for cell in _cells(o.lo, o.hi):
            grid.setdefault(cell, []).append(o)
    return grid, everywhere


def _spans(vertices, triangles):
    """Per vertex, the longest edge of the triangles it is a corner of."""
    span = [0.0] * len(vertices)
    for t in triangles:
        ps = [vertices[i][0] for i in t]
        longest = max(math.dist(ps[a], ps[b]) for a, b in ((0, 1), (1, 2), (2, 0)))
        for i in t:
            span[i] = max(span[i], longest)
    return span


def light(vertices, owners, triangles, occluders):
    """How much sky each vertex sees, from 1 - STRENGTH to 1: vertices are (position, normal, uv),
    owners the part index of each, occluders the model's solid parts. A vertex's shade spreads
    over the faces it is a corner of, so a vertex of a face far larger than the occlusion's reach
    (a hall's wall, a field) is shaded less, as a wall is not dark all over where it meets the
    floor."""
    grid, everywhere = _grid(occluders)
    spans = _spans(vertices, triangles)
    out = []
    for (p, n, _), owner, span in zip(vertices, owners, spans):
        # Just off the surface, so the part a vertex lies on beside another does not count as inside.
        e = (p[0] + n[0] * 0.01, p[1] + n[1] * 0.01, p[2] + n[2] * 0.01)
        cell = tuple(math.floor(v / _CELL) for v in e)
        hidden = 0.0
        for o in grid.get(cell, []) + everywhere:
            if o.index == owner or not all(o.lo[k] <= e[k] <= o.hi[k] for k in range(3)):
                continue
            w = o.nearest(e)
            dist = math.sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2])
            if dist >= REACH:
                continue
            facing = 1.0 if dist < 1e-6 else max(0.0, (w[0] * n[0] + w[1] * n[1] + w[2] * n[2]) / dist)
            hidden += facing * (1 - dist / REACH) ** 2
        out.append(1.0 - STRENGTH * min(1.0, hidden) * min(1.0, HOLDS / max(span, 1e-6)))
    return out


def seen(vertices, owners, triangles, occluders):
    """The triangles that may be seen: a triangle whose corners all lie inside one other solid box
    or cylinder (a rail's face within the cab, a tread block's foot in the tyre) is left out, as
    the renderer would only pay for it. Both are convex, so a triangle with its corners in one is
    wholly in it."""
    grid, everywhere = _grid([o for o in occluders if o.inner is not None])

    def buried(corner):
        p = vertices[corner][0]
        cell = tuple(math.floor(v / _CELL) for v in p)
        return {o.index for o in grid.get(cell, []) + everywhere if o.index != owners[corner] and o.holds(p)}

    memo = {}
    out = []
    for t in triangles:
        inside = None
        for corner in t:
            if corner not in memo:
                memo[corner] = buried(corner)
            inside = memo[corner] if inside is None else inside & memo[corner]
            if not inside:
                break
        if not inside:
            out.append(t)
    return out
