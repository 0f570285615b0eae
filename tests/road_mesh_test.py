#!/usr/bin/env python3
"""Checks the pieces tools/road_mesh.py writes lie where the engine will draw them: each piece's
polygon, placed and turned as the engine reads a model file (engine/render/model_file.h: the turn
as yaw of pitch of roll, from quaternions here, not the tool's own matrix), passes through the
corners it was given, and neighbouring flat pieces share their corners to the last digit.

    road_mesh_test.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))

import road_mesh  # noqa: E402
from model_kit import Model  # noqa: E402


def quat(axis, degrees):
    h = math.radians(degrees) / 2
    return (math.cos(h),) + tuple(a * math.sin(h) for a in axis)


def qmul(a, b):
    w1, x1, y1, z1 = a
    w2, x2, y2, z2 = b
    return (w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2, w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
            w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2, w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2)


def rotate(q, v):
    conj = (q[0], -q[1], -q[2], -q[3])
    return qmul(qmul(q, (0.0,) + tuple(v)), conj)[1:]


def placed(part):
    """The part's corners in the model's metres, as the engine places a polygon."""
    pitch, yaw, roll = part.get("turn", [0, 0, 0])
    q = qmul(qmul(quat((0, 1, 0), yaw), quat((1, 0, 0), pitch)), quat((0, 0, 1), roll))
    at = part["at"]
    return [tuple(a + r for a, r in zip(at, rotate(q, (x, 0.0, z)))) for x, z in part["points"]]


def plane_distance(point, corners):
    a, b, c = corners[0], corners[1], corners[2]
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(x * x for x in n))
    return abs(sum((point[i] - a[i]) * n[i] for i in range(3))) / length


def nearest(point, corners):
    return min(math.dist(point, c) for c in corners)


# Corners as (x, z, y): a ramp, a ramp whose top end is mitred for a bend (its four corners in no
# one plane), a wall of raised ground, a face across a bank's end, a ramp at a slant, a surface that
# falls both ways, and a steep slope at a slant, which only the right order of the turns puts in place.
CASES = [
    ("a ramp up", [(-5, 0, 0), (-5, 30, 3), (5, 30, 3), (5, 0, 0)]),
    ("a ramp into a bend", [(-5, 0, 0), (-5.3, 33, 3), (4.7, 33.6, 3), (5, 0, 0)]),
    ("a wall", [(7, 0, 3), (7.4, 4, 3), (7.4, 4, 0), (7, 0, 0)]),
    ("a bank's end", [(-7, 10, 2.4), (7, 10, 2.4), (7, 10, 0), (-7, 10, 0)]),
    ("a ramp turned to the side", [(10, 10, 0), (20, 15, 1), (15, 25, 1), (5, 20, 0)]),
    ("a surface tilted along and across", [(0, 0, 0), (0, 10, 1), (10, 10, 2), (10, 0, 1)]),
    ("a steep slope at a slant", [(0, 0, 0), (7.07, 7.07, 5.77), (14.14, 0, 5.77), (7.07, -7.07, 0)]),
]


def check_tilted(name, corners):
    m = Model({"c": [1, 1, 1]})
    road_mesh.piece(m, corners, "c")
    faults = []
    if not m.parts:
        return ["%s: no piece written" % name]
    pieces = [placed(p) for p in m.parts]
    for corner in corners:
        point = (corner[0], corner[2], corner[1])
        # Some piece passes through it, grown past it by no more than its seam and the file's rounding.
        near = min(nearest(point, piece) for piece in pieces)
        on = min(plane_distance(point, piece) for piece in pieces)
        if near > road_mesh.TILT_SEAM * 1.5 or on > 0.003:
            faults.append("%s: corner %s is %.3f m from the nearest written corner and %.4f m off the plane"
                          % (name, corner, near, on))
    return faults


def check_flat_neighbours():
    """Two flat segments of a bend: the pieces' shared corners are the same numbers."""
    inner = [(0, 0, 0), (0, 10, 0), (1.3, 19.9, 0)]
    outer = [(5, 0, 0), (5.2, 10.7, 0), (6.2, 20.5, 0)]
    m = Model({"c": [1, 1, 1]})
    road_mesh.strip(m, inner, outer, "c", 0.03)
    if len(m.parts) != 2 or any("turn" in p for p in m.parts):
        return ["a flat strip of two segments: expected two unturned pieces, got %s" % m.parts]
    first = {tuple(p) for p in m.parts[0]["points"]}
    second = {tuple(p) for p in m.parts[1]["points"]}
    if len(first & second) != 2:
        return ["a flat strip's neighbours share %d corners, not 2: %s, %s" % (len(first & second), first, second)]
    if any(abs(p["at"][1] - 0.03) > 1e-9 for p in m.parts):
        return ["a flat strip is not raised by its lift: %s" % m.parts]
    return []


def main():
    faults = check_flat_neighbours()
    for name, corners in CASES:
        faults += check_tilted(name, corners)
    for f in faults:
        print("FAIL: " + f)
    if not faults:
        print("every piece lies where its corners are")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
