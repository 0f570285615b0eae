#!/usr/bin/env python3
"""Writes the pictures of the demo house-ad feed (assets/houseads/*.png).

The demo feed lets the menu show its house ads on a machine with no network. Each picture is a
flat drawing of a truck on a colour gradient, one colour per advertised app, written as an 8-bit
RGB PNG with nothing but the standard library. Run it after changing the content below and commit
the pictures it writes with it.
"""

import pathlib
import struct
import zlib

# One entry per advertised app: its name in the file names and its colours (background top,
# background bottom, truck).
APPS = [
    ("quellmoor", (32, 92, 160), (12, 36, 72), (240, 196, 40)),
    ("gravelrun", (150, 70, 30), (60, 24, 10), (230, 230, 236)),
    ("harbourlift", (30, 120, 90), (8, 44, 34), (220, 60, 50)),
]
ICON_SIZE = (128, 128)
POPUP_SIZE = (640, 512)


def png(width, height, pixel):
    """PNG bytes of a picture whose colour at (x, y) is pixel(x, y)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def truck_painter(width, height, top, bottom, paint):
    """A side view of a truck with a trailer, scaled to the picture."""
    def box(x0, y0, x1, y1):
        return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1

    def wheel(cx, cy, r):
        return lambda u, v: (u - cx) ** 2 + ((v - cy) * height / width) ** 2 <= r * r

    shapes_paint = [box(0.12, 0.38, 0.64, 0.68), box(0.66, 0.48, 0.86, 0.68), box(0.70, 0.40, 0.84, 0.50)]
    window = box(0.72, 0.50, 0.82, 0.58)
    wheels = [wheel(0.24, 0.72, 0.07), wheel(0.50, 0.72, 0.07), wheel(0.78, 0.72, 0.07)]
    hubs = [wheel(0.24, 0.72, 0.03), wheel(0.50, 0.72, 0.03), wheel(0.78, 0.72, 0.03)]
    road = box(0.0, 0.79, 1.0, 0.83)

    def pixel(x, y):
        u, v = x / (width - 1), y / (height - 1)
        if any(h(u, v) for h in hubs):
            return (200, 200, 200)
        if any(w(u, v) for w in wheels):
            return (24, 24, 24)
        if window(u, v):
            return (170, 210, 235)
        if any(s(u, v) for s in shapes_paint):
            return paint
        if road(u, v):
            return (70, 70, 70)
        return mix(top, bottom, v)

    return pixel


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "houseads"
    out.mkdir(parents=True, exist_ok=True)
    for name, top, bottom, paint in APPS:
        for kind, (w, h) in (("icon", ICON_SIZE), ("popup", POPUP_SIZE)):
            file = out / ("%s_%s.png" % (kind, name))
            file.write_bytes(png(w, h, truck_painter(w, h, top, bottom, paint)))
            print("wrote", file)


if __name__ == "__main__":
    main()
