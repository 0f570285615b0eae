#!/usr/bin/env python3
"""Writes the game's icon for desktop menus: a scalable SVG and the PNG sizes desktops ask for.

The game's own truck with its trailer, in the garage's red on a dusk sky, the look of the demo
house ads. The SVG is written from the shapes below and each PNG is rasterised from that SVG by
rsvg-convert (librsvg), so every size shows the same drawing. Run it after changing the shapes or
colours and commit what it writes; `--check` fails when a committed file differs from it.
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile

APP_ID = "io.github.haulage.Haulage"
SIZES = (16, 32, 48, 64, 128, 256, 512)
VIEW = 512
SKY_TOP = "#faaa3c"
SKY_BOTTOM = "#78283c"
PAINT = "#d9261f"

# (x0, y0, x1, y1) in the 512 view: trailer box, cab, cab roof, window, road.
TRAILER = (62, 195, 328, 348)
CAB = (338, 246, 440, 348)
ROOF = (358, 205, 430, 256)
WINDOW = (369, 256, 420, 297)
ROAD = (0, 404, 512, 425)
WHEELS = ((123, 369), (256, 369), (399, 369))
WHEEL_R, HUB_R = 36, 15


def rect(box, fill, rounding=0):
    x0, y0, x1, y1 = box
    corner = ' rx="%d"' % rounding if rounding else ""
    return '  <rect x="%d" y="%d" width="%d" height="%d"%s fill="%s"/>' % (
        x0, y0, x1 - x0, y1 - y0, corner, fill)


def svg():
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (VIEW, VIEW, VIEW, VIEW),
        "  <title>Haulage</title>",
        "  <defs>",
        '    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">',
        '      <stop offset="0" stop-color="%s"/>' % SKY_TOP,
        '      <stop offset="1" stop-color="%s"/>' % SKY_BOTTOM,
        "    </linearGradient>",
        '    <clipPath id="tile"><rect width="%d" height="%d" rx="80"/></clipPath>' % (VIEW, VIEW),
        "  </defs>",
        '  <g clip-path="url(#tile)">',
        '  <rect width="%d" height="%d" fill="url(#sky)"/>' % (VIEW, VIEW),
        rect(ROAD, "#464646"),
        rect(TRAILER, PAINT, 10),
        rect(CAB, PAINT, 10),
        rect(ROOF, PAINT, 8),
        rect(WINDOW, "#aad2eb", 4),
    ]
    for cx, cy in WHEELS:
        lines.append('  <circle cx="%d" cy="%d" r="%d" fill="#181818"/>' % (cx, cy, WHEEL_R))
        lines.append('  <circle cx="%d" cy="%d" r="%d" fill="#c8c8c8"/>' % (cx, cy, HUB_R))
    lines += ["  </g>", "</svg>", ""]
    return "\n".join(lines)


def svg_path(root):
    return root / "hicolor" / "scalable" / "apps" / (APP_ID + ".svg")


def png_path(root, size):
    return root / "hicolor" / ("%dx%d" % (size, size)) / "apps" / (APP_ID + ".png")


def write(root):
    rasteriser = shutil.which("rsvg-convert")
    if not rasteriser:
        sys.exit("make_icon.py: rsvg-convert is missing (librsvg2-bin; scripts/setup --dev installs it)")
    source = svg_path(root)
    source.parent.mkdir(parents=True, exist_ok=True)
    source.write_text(svg())
    for size in SIZES:
        out = png_path(root, size)
        out.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run([rasteriser, "-w", str(size), "-h", str(size), "-o", str(out), str(source)], check=True)


def main(args):
    committed = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "icons"
    if args == ["--check"]:
        with tempfile.TemporaryDirectory() as scratch:
            fresh = pathlib.Path(scratch)
            write(fresh)
            stale = [str(svg_path(committed))] if svg_path(committed).read_bytes() != svg_path(fresh).read_bytes() else []
            for size in SIZES:
                ours = png_path(committed, size)
                if not ours.is_file() or ours.read_bytes() != png_path(fresh, size).read_bytes():
                    stale.append(str(ours))
        if stale:
            sys.exit("make_icon.py: not what the generator writes (run tools/make_icon.py): " + ", ".join(stale))
        print("the icon's SVG and its %d sizes match their generator" % len(SIZES))
        return
    write(committed)
    print("wrote", committed.relative_to(committed.parent.parent))


if __name__ == "__main__":
    main(sys.argv[1:])
