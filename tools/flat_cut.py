"""Flat surfaces cut round what lies on them, for the scene scripts.

Where a road or a pad lies on the ground, the ground beneath it is never seen, yet a software
renderer fills every pixel of it before the depth test throws it away. These helpers cut convex
polygons (corners as (x, z) pairs) round footprints that cover them, so each layer is drawn only
where it can show. The pieces overlap a little at their seams: pieces cut apart meet at corners
that are not each other's, and edge to edge they could leave pixel-wide cracks."""

import math

# Footprints are cut this much smaller than they are, so what lay beneath still reaches under
# their edges; pieces grow by SEAM across their edges so that neighbours overlap.
INSET = 0.05
SEAM = 0.1
# Corners closer than this to the line through their neighbours are dropped (metres).
STRAIGHT = 0.005
# Less than this (square metres) is no piece: what a cut along an edge leaves of it. Anything larger
# stays, however thin, as the sliver of ground between two chords of a bend shows.
SPECK = 1e-6


def area(poly):
    """Signed: positive when the corners run anticlockwise with x right and z up."""
    return sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly))) / 2


def anticlockwise(poly):
    return list(poly) if area(poly) >= 0 else list(reversed(poly))


def side(p, a, b):
    """Positive when p lies left of the line from a to b."""
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])


def clip(poly, a, b, keep_left):
    """The part of a convex polygon on one side of the line through a and b."""
    out = []
    for i, p in enumerate(poly):
        q = poly[(i + 1) % len(poly)]
        sp, sq = side(p, a, b), side(q, a, b)
        if not keep_left:
            sp, sq = -sp, -sq
        if sp >= 0:
            out.append(p)
        if (sp >= 0) != (sq >= 0):
            t = sp / (sp - sq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out if len(out) >= 3 and abs(area(out)) > 1e-9 else []


def minus(poly, cut):
    """A convex polygon less a convex footprint: up to one piece for each of the footprint's edges."""
    pieces = []
    rest = anticlockwise(poly)
    cut = anticlockwise(cut)
    for i, a in enumerate(cut):
        b = cut[(i + 1) % len(cut)]
        outside = clip(rest, a, b, keep_left=False)
        if outside:
            pieces.append(outside)
        rest = clip(rest, a, b, keep_left=True)
        if not rest:
            return pieces
    return pieces


def overlaps(poly, cut):
    """Whether two convex polygons share some area (no line between them parts them)."""
    for shape, other in ((poly, cut), (cut, poly)):
        shape = anticlockwise(shape)
        for i, a in enumerate(shape):
            b = shape[(i + 1) % len(shape)]
            if all(side(p, a, b) <= 1e-9 for p in other):
                return False
    return True


def cut_round(poly, footprints):
    """The convex pieces of a polygon outside all the footprints."""
    pieces = [anticlockwise(poly)]
    for cut in footprints:
        cut = anticlockwise(cut)
        pieces = [q for p in pieces for q in (minus(p, cut) if overlaps(p, cut) else [p])]
    return [tidy(p) for p in pieces if abs(area(p)) >= SPECK]


def tidy(poly):
    """Corners that are not corners (repeated, or on the line through their neighbours) left out."""
    poly = list(poly)
    changed = True
    while changed and len(poly) > 3:
        changed = False
        for i, p in enumerate(poly):
            a, b = poly[i - 1], poly[(i + 1) % len(poly)]
            span = math.hypot(b[0] - a[0], b[1] - a[1])
            if span < 1e-9 or abs(side(p, a, b)) / span < STRAIGHT:
                del poly[i]
                changed = True
                break
    return poly


def grown(poly, by=SEAM):
    """A convex polygon with each edge moved out by `by`; a sharp corner is bevelled, not mitred
    out to a spike."""
    poly = anticlockwise(poly)
    normals = []
    for i, a in enumerate(poly):
        b = poly[(i + 1) % len(poly)]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        normals.append(((b[1] - a[1]) / length, -(b[0] - a[0]) / length))
    out = []
    for i, p in enumerate(poly):
        n1, n2 = normals[i - 1], normals[i]
        cos = n1[0] * n2[0] + n1[1] * n2[1]
        if cos > -0.5:
            k = by / (1 + cos)
            out.append((p[0] + (n1[0] + n2[0]) * k, p[1] + (n1[1] + n2[1]) * k))
        else:
            out.append((p[0] + n1[0] * by, p[1] + n1[1] * by))
            out.append((p[0] + n2[0] * by, p[1] + n2[1] * by))
    return out


def rectangle(cx, cz, width, length, psi, inset=0.0):
    """The corners of a rectangle `width` across and `length` along a heading of psi degrees."""
    a = math.radians(psi)
    d = (math.sin(a), math.cos(a))
    r = (math.cos(a), -math.sin(a))
    hw, hl = width / 2 - inset, length / 2 - inset
    return [(cx + sx * r[0] * hw + sl * d[0] * hl, cz + sx * r[1] * hw + sl * d[1] * hl)
            for sx, sl in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def convex_enough(poly):
    """The check the engine makes of a polygon part, with its own tolerance: no corner turning the
    other way by more than a millimetre, and an area."""
    n = len(poly)
    turns = [side(poly[(i + 1) % n], poly[i], poly[(i + 2) % n]) for i in range(n)]
    left = right = False
    for i, t in enumerate(turns):
        span = math.hypot(poly[(i + 2) % n][0] - poly[i][0], poly[(i + 2) % n][1] - poly[i][1])
        left = left or t > 1e-3 * span
        right = right or t < -1e-3 * span
    return not (left and right) and abs(area(poly)) > 1e-6
