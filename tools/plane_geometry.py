"""Geometry on the ground plane (x, z) for the driving scene's scripts: headings in degrees, points
in polygons, turned rectangles and crossing segments."""

import math


def heading(psi):
    """Unit vector (x, z) of a heading in degrees."""
    a = math.radians(psi)
    return (math.sin(a), math.cos(a))


def right_of(psi):
    a = math.radians(psi)
    return (math.cos(a), -math.sin(a))


def point_in_polygon(p, poly):
    x, z = p
    inside = False
    n = len(poly)
    for i in range(n):
        x1, z1 = poly[i]
        x2, z2 = poly[(i + 1) % n]
        if (z1 > z) != (z2 > z):
            xc = x1 + (z - z1) * (x2 - x1) / (z2 - z1)
            if xc > x:
                inside = not inside
    return inside


def rect_corners(cx, cz, hw, hl, psi):
    d = heading(psi)
    rx, rz = right_of(psi)
    return [(cx + rx * sw * hw + d[0] * sl * hl, cz + rz * sw * hw + d[1] * sl * hl)
            for sw, sl in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def rects_overlap(a, b):
    """Separating-axis test of two rectangles (cx, cz, half width, half length, heading)."""
    ca, cb = rect_corners(*a), rect_corners(*b)
    for rect in (a, b):
        for axis in (heading(rect[4]), right_of(rect[4])):
            pa = [p[0] * axis[0] + p[1] * axis[1] for p in ca]
            pb = [p[0] * axis[0] + p[1] * axis[1] for p in cb]
            if max(pa) < min(pb) or max(pb) < min(pa):
                return False
    return True


def segments_cross(p1, p2, q1, q2):
    def orient(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    d1, d2 = orient(q1, q2, p1), orient(q1, q2, p2)
    d3, d4 = orient(p1, p2, q1), orient(p1, p2, q2)
    return (d1 > 0) != (d2 > 0) and (d3 > 0) != (d4 > 0)
