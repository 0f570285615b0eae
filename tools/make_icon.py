#!/usr/bin/env python3
"""Writes assets/icons/haulage.png, the game's icon for desktop menus (128 x 128).

The game's own truck with its trailer, in the garage's red on a dusk sky, drawn with the house-ad
pictures' painter so the icon and the demo house ads share one look. Run it after changing the
colours below and commit the picture it writes with it.
"""

import pathlib

from make_house_ad_pictures import png, truck_painter

SIZE = (128, 128)
SKY_TOP = (250, 170, 60)
SKY_BOTTOM = (120, 40, 60)
PAINT = (217, 38, 31)


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "icons" / "haulage.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(png(SIZE[0], SIZE[1], truck_painter(SIZE[0], SIZE[1], SKY_TOP, SKY_BOTTOM, PAINT)))
    print("wrote", out.relative_to(out.parent.parent.parent))


if __name__ == "__main__":
    main()
