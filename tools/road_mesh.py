"""Surfaces laid along a course's centre line as pieces of one model: the road, its shoulders and the
walls of raised ground, painted lines and ruts, each running on unbroken across the joints.

Lines beside the centre line (see Course.line) are mitred at every vertex, so the pieces of
neighbouring segments meet on the same two corners. A flat piece is written in the model's own
coordinates with no turn, and two neighbours then share their corners to the last digit: the
rasteriser leaves no pixel between them. A sloped or upright piece is a polygon turned into its
plane; the turn and its corners are rounded in the file, so it grows by TILT_SEAM to overlap its
neighbours rather than leave a crack where the rounding parts them."""

import math

import flat_cut

TILT_SEAM = 0.03
# Corners further than this from the plane of the first three make a piece of two triangles.
PLANAR = 0.002


def piece(m, corners, colour, lift=0.0):
    """A convex piece of a surface through corners [(x, z, y), ...] in order, raised by lift."""
    corners = [c for k, c in enumerate(corners) if k == 0 or _far(c, corners[k - 1])]
    if len(corners) > 3 and not _far(corners[-1], corners[0]):
        corners = corners[:-1]
    if len(corners) < 3:
        return
    ys = [c[2] for c in corners]
    if max(ys) - min(ys) < 1e-9:
        m.polygon(ys[0] + lift, [(c[0], c[1]) for c in corners], colour)
        return
    if len(corners) > 3 and _off_plane(corners) > PLANAR:
        for k in range(1, len(corners) - 1):
            _tilted(m, [corners[0], corners[k], corners[k + 1]], colour, lift)
        return
    _tilted(m, corners, colour, lift)


def strip(m, inner, outer, colour, lift=0.0, segments=None, span=None):
    """The surface between two lines along the course (lists of (x, z, y) a vertex), a piece a
    segment: every segment, or those listed; within span (from, to) in metres along the first
    line's segments when given, for dashes."""
    lengths = [math.hypot(inner[k + 1][0] - inner[k][0], inner[k + 1][1] - inner[k][1])
               for k in range(len(inner) - 1)]
    start = 0.0
    for k in range(len(inner) - 1):
        t0, t1 = 0.0, 1.0
        if span is not None and lengths[k] > 0:
            t0 = max(0.0, (span[0] - start) / lengths[k])
            t1 = min(1.0, (span[1] - start) / lengths[k])
        start += lengths[k]
        if (segments is not None and k not in segments) or t1 <= t0:
            continue
        a0, a1 = _along(inner, k, t0), _along(inner, k, t1)
        b0, b1 = _along(outer, k, t0), _along(outer, k, t1)
        piece(m, [a0, a1, b1, b0], colour, lift)


def wall(m, top, colour, bottom=0.0, segments=None):
    """An upright face from a line along the course down to the height bottom."""
    foot = [(x, z, bottom) for x, z, _ in top]
    for k in range(len(top) - 1):
        if segments is not None and k not in segments:
            continue
        if top[k][2] <= bottom and top[k + 1][2] <= bottom:
            continue
        piece(m, [top[k], top[k + 1], foot[k + 1], foot[k]], colour)


def _along(line, k, t):
    if t <= 0:
        return line[k]
    if t >= 1:
        return line[k + 1]
    return tuple(a + (b - a) * t for a, b in zip(line[k], line[k + 1]))


def _far(a, b):
    return max(abs(p - q) for p, q in zip(a, b)) > 1e-6


def _vec(c):
    """(x, z, y) as (x, y, z)."""
    return (c[0], c[2], c[1])


def _sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def _normal(points):
    """Newell's normal of a polygon of (x, y, z) points, made to face up (or along +x, +z when upright)."""
    n = [0.0, 0.0, 0.0]
    for k, p in enumerate(points):
        q = points[(k + 1) % len(points)]
        n[0] += (p[1] - q[1]) * (p[2] + q[2])
        n[1] += (p[2] - q[2]) * (p[0] + q[0])
        n[2] += (p[0] - q[0]) * (p[1] + q[1])
    length = math.sqrt(_dot(n, n))
    n = [c / length for c in n]
    if n[1] < -1e-9 or (abs(n[1]) <= 1e-9 and (n[0], n[2]) < (0, 0)):
        n = [-c for c in n]
    return n


def _off_plane(corners):
    p = [_vec(c) for c in corners]
    n = _cross(_sub(p[1], p[0]), _sub(p[2], p[0]))
    length = math.sqrt(_dot(n, n))
    if length < 1e-12:
        return 0.0
    return max(abs(_dot(_sub(q, p[0]), n)) / length for q in p[3:])


def _rotation(pitch, yaw, roll):
    """The matrix (rows) of a model file's turn: yaw about y of pitch about x of roll about z."""
    cp, sp = math.cos(pitch), math.sin(pitch)
    cy, sy = math.cos(yaw), math.sin(yaw)
    cr, sr = math.cos(roll), math.sin(roll)
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rx = ((1, 0, 0), (0, cp, -sp), (0, sp, cp))
    rz = ((cr, -sr, 0), (sr, cr, 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))
    return mul(ry, mul(rx, rz))


def _tilted(m, corners, colour, lift):
    """A polygon turned into the plane of its corners, grown to overlap its neighbours."""
    points = [_vec(c) for c in corners]
    n = _normal(points)
    first, second = points[0], points[1]
    yaw = math.atan2(second[0] - first[0], second[2] - first[2])
    if math.hypot(second[0] - first[0], second[2] - first[2]) < 1e-9:
        yaw = 0.0
    # The normal seen from the yawed frame gives the pitch and the roll that stand y up along it.
    c, s = math.cos(yaw), math.sin(yaw)
    nx, ny, nz = c * n[0] - s * n[2], n[1], s * n[0] + c * n[2]
    roll = -math.asin(max(-1.0, min(1.0, nx)))
    pitch = math.atan2(nz, ny) if math.hypot(nz, ny) > 1e-9 else 0.0
    r = _rotation(pitch, yaw, roll)
    origin = (first[0], first[1] + lift, first[2])
    local = []
    for p in points:
        d = _sub(p, first)
        # The transpose takes world offsets into the piece's own frame.
        local.append((sum(r[k][0] * d[k] for k in range(3)), sum(r[k][2] * d[k] for k in range(3))))
    turn = [math.degrees(a) for a in (pitch, yaw, roll)]
    m.polygon(origin[1], flat_cut.grown(local, TILT_SEAM), colour, turn=turn, origin=(origin[0], origin[2]))
