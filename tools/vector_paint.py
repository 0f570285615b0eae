"""A small vector painter: shapes given by signed distance functions (negative inside, in pixels),
each laid over the picture with its edge smoothed over one pixel, so the pictures are antialiased at
the size they are painted. Colours are (r, g, b, a) in 0..1, or a function of (x, y) giving one, for
gradients. The picture is written as an 8-bit RGBA PNG with the standard library alone."""

import math
import struct
import zlib


# Distances: each takes a point and gives its signed distance to the shape's edge.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, radius):
    """A rectangle of half sizes hw, hh about (cx, cy) with corners rounded by `radius`."""
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def capsule(ax, ay, bx, by, r):
    """A thick line from a to b with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def polygon(points):
    """A closed polygon (any winding)."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ((ex * ex + ey * ey) or 1e-9)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def ring(shape, width):
    """The band of `width` along a shape's edge, centred on it."""
    return lambda x, y: abs(shape(x, y)) - width / 2


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, *holes):
    """The shape without the holes."""
    return lambda x, y: max([shape(x, y)] + [-h(x, y) for h in holes])


def meet(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def arc(cx, cy, r, width, start, end):
    """A band of `width` round (cx, cy) at radius r, from angle `start` to `end` (degrees, clockwise
    from the top), with round ends."""
    def point(angle):
        a = math.radians(angle)
        return cx + r * math.sin(a), cy - r * math.cos(a)
    a0, a1 = point(start), point(end)
    band = ring(circle(cx, cy, r), width)
    span = (end - start) % 360

    def d(x, y):
        angle = math.degrees(math.atan2(x - cx, -(y - cy))) % 360
        if (angle - start) % 360 <= span:
            return band(x, y)
        return min(math.hypot(x - a0[0], y - a0[1]), math.hypot(x - a1[0], y - a1[1])) - width / 2
    return d


def vertical(top, bottom, y0, y1):
    """A colour running from `top` at y0 to `bottom` at y1."""
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / ((y1 - y0) or 1)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


def rgb(hex_code, alpha=1.0):
    return tuple(int(hex_code[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (alpha,)


class Picture:
    """A picture being painted, its pixels premultiplied by their opacity."""

    def __init__(self, width, height, backing=(1, 1, 1)):
        self.width, self.height = width, height
        # The colour of fully clear pixels, which a scaled-down picture blends in at its edges.
        self.backing = backing
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, shape, colour, box=None, opacity=1.0):
        """Lays the shape over the picture in its colour; `box` (x0, y0, x1, y1) bounds where it can
        be, to spare the distance function the rest."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0) - 2), max(0, int(y0) - 2)
        x1, y1 = min(self.width, int(math.ceil(x1)) + 2), min(self.height, int(math.ceil(y1)) + 2)
        fixed = None if callable(colour) else colour
        for y in range(y0, y1):
            row = y * self.width
            for x in range(x0, x1):
                cover = 0.5 - shape(x + 0.5, y + 0.5)
                if cover <= 0:
                    continue
                c = fixed or colour(x + 0.5, y + 0.5)
                a = min(cover, 1.0) * c[3] * opacity
                p = self.pixels[row + x]
                keep = 1 - a
                p[0] = c[0] * a + p[0] * keep
                p[1] = c[1] * a + p[1] * keep
                p[2] = c[2] * a + p[2] * keep
                p[3] = a + p[3] * keep

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                a = p[3]
                colour = [v / a for v in p[:3]] if a > 1e-6 else list(self.backing)
                rows.extend(max(0, min(255, round(v * 255))) for v in colour)
                rows.append(max(0, min(255, round(a * 255))))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))
