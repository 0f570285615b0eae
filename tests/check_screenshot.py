#!/usr/bin/env python3
"""Checks a screenshot of the game window for what must be on it.

usage: check_screenshot.py FILE CHECK...
Regions are in the interface's reference pixels (1920 x 1080, y down) whatever the picture's size.
  varied                    not blank: many colours over the whole picture
  colour X0 Y0 X1 Y1 RRGGBB nearly all of the region is this colour (within a tolerance)
  not X0 Y0 X1 Y1 RRGGBB    little of the region is this colour
  sky X0 Y0 X1 Y1 RRGGBB    nearly all of the region is this sky colour or a cloud over it: the colour
                            whitened by any amount (within the tolerance of that mix)
  marks X0 Y0 X1 Y1         strokes on a plain ground in the region, as drawn text makes
  darker OTHER X0 Y0 X1 Y1 P  at least P percent more of the region's pixels are clearly darker than in
                            the picture OTHER than are lighter (shadows, where OTHER has none); the
                            two are compared pixel by pixel, so small moves between them cancel out
Every failed check is named; the exit status is 1 when any failed.
"""
import struct
import sys
import zlib

TOLERANCE = 24


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(path + " is not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour_type not in (2, 6):
                raise SystemExit(path + ": only 8-bit RGB or RGBA pictures are read")
            channels = 3 if colour_type == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def region(picture, args):
    width, height, rows = picture
    x0, y0, x1, y1 = (float(a) for a in args[:4])
    sx, sy = width / 1920, height / 1080
    return [rows[y][x] for y in range(int(y0 * sy), max(int(y1 * sy), int(y0 * sy) + 1))
            for x in range(int(x0 * sx), max(int(x1 * sx), int(x0 * sx) + 1))]


def near(pixel, colour):
    return all(abs(p - c) <= TOLERANCE for p, c in zip(pixel, colour))


def in_sky(pixel, colour):
    # The share of white mixed into the sky's colour that comes nearest the pixel.
    room = sum(255 - c for c in colour) or 1
    t = min(max(sum(p - c for p, c in zip(pixel, colour)) / room, 0), 1)
    return near(pixel, tuple(c + t * (255 - c) for c in colour))


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def main():
    picture = read_png(sys.argv[1])
    args, failures = sys.argv[2:], []
    while args:
        check = args.pop(0)
        if check == "varied":
            colours = {p for row in picture[2][::4] for p in row[::4]}
            if len(colours) < 50:
                failures.append("the picture has only %d colours: blank?" % len(colours))
            continue
        if check == "darker":
            other, params, args = read_png(args[0]), args[1:6], args[6:]
            here, there = region(picture, params), region(other, params)
            darker = sum(sum(b) - sum(a) > 60 for a, b in zip(here, there)) / len(here)
            lighter = sum(sum(a) - sum(b) > 60 for a, b in zip(here, there)) / len(here)
            if (darker - lighter) * 100 < float(params[4]):
                failures.append("region %s is darker than in the other picture in %.1f%% of its pixels and "
                                "lighter in %.1f%%: no shadows?" % (" ".join(params[:4]), darker * 100, lighter * 100))
            continue
        count = 4 if check == "marks" else 5
        params, args = args[:count], args[count:]
        pixels = region(picture, params)
        where = "region %s" % " ".join(params[:4])
        if check in ("colour", "not", "sky"):
            colour = hex_colour(params[4])
            share = sum((in_sky if check == "sky" else near)(p, colour) for p in pixels) / len(pixels)
            if check in ("colour", "sky") and share < 0.9:
                failures.append("%s is %s in only %.0f%% of its pixels (e.g. %s)" %
                                (where, params[4], share * 100, pixels[len(pixels) // 2]))
            if check == "not" and share > 0.5:
                failures.append("%s is %s in %.0f%% of its pixels" % (where, params[4], share * 100))
        elif check == "marks":
            # Text is strokes on a ground: pixels far from the region's commonest colour, though
            # not most of them.
            ground = max(set(pixels), key=pixels.count)
            strokes = sum(sum(abs(a - b) for a, b in zip(p, ground)) > 150 for p in pixels) / len(pixels)
            if strokes < 0.02 or strokes > 0.6:
                failures.append("%s shows no text (%.1f%% of it differs from its ground %s)" %
                                (where, strokes * 100, ground))
        else:
            raise SystemExit("unknown check " + check)
    for f in failures:
        print("FAIL: %s: %s" % (sys.argv[1], f))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
