#!/usr/bin/env python3
"""Writes the game's vehicle, cargo, prop and scenery models under assets/models/.

    tools/make_models.py          write the models
    tools/make_models.py --check  fail if a committed model differs from what this writes

Everything the player looks at in a window is built here from unit shapes (see tools/model_kit.py):
the six trucks (each its own cab, colour and kit), their wheels, the five trailers, a model of each
cargo for each trailer, and the props and far scenery of the levels and the garage. The sizes come
from the driving scene's script, so a model always sits on the collider it dresses; the models
themselves are only looks: nothing here reaches the physics.
"""

import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_menu_scene as menu  # noqa: E402
import make_playground_scene as pg  # noqa: E402
from model_kit import Model, write_all, stale_files  # noqa: E402

BASE = {
    "chrome": [0.82, 0.84, 0.88], "steel": [0.32, 0.33, 0.36], "dark": [0.12, 0.12, 0.13],
    "black": [0.05, 0.05, 0.05], "glass": [0.1, 0.16, 0.22], "tyre": [0.07, 0.07, 0.075],
    "amber": [1.0, 0.6, 0.1], "lamp": [0.9, 0.9, 0.85], "red": [0.75, 0.06, 0.05],
    "yellow": [1.0, 0.78, 0.1], "white": [0.92, 0.92, 0.9], "rim": [0.75, 0.76, 0.8],
}

# Per truck: the cab's style and its second colour.
TRUCK_STYLE = [
    {"cab": "cabover", "accent": [0.95, 0.95, 0.95], "rim": "chrome"},
    {"cab": "cabover", "accent": [0.15, 0.15, 0.15], "rim": "steel"},
    {"cab": "cabover", "accent": [1.0, 0.7, 0.05], "rim": "yellow"},
    {"cab": "conventional", "accent": [0.85, 0.85, 0.9], "rim": "chrome", "sleeper": True},
    {"cab": "conventional", "accent": [0.1, 0.1, 0.1], "rim": "dark", "snorkel": True},
    {"cab": "cabover", "accent": [0.7, 0.1, 0.1], "rim": "chrome", "fairing": True},
]


def colours(**extra):
    c = dict(BASE)
    c.update(extra)
    return c


# ---------------------------------------------------------------------------------------------
# Wheels: a tyre, its rim and hub with spokes, so a turning wheel is seen to turn.

def wheel(radius, rim):
    m = Model(colours(rimc=BASE[rim] if rim in BASE else rim))
    width = 0.45
    m.rod_x([0, 0, 0], radius, width, "tyre", sides=16)
    # Tread: raised blocks round the tyre.
    for k in range(8):
        a = 360.0 * k / 8
        y, z = radius * math.cos(math.radians(a)), radius * math.sin(math.radians(a))
        m.box([0, y, z], [width * 0.9, 0.06, 0.16], "black", [-a, 0, 0])
    for side in (-1, 1):
        x = side * (width / 2)
        m.rod_x([x, 0, 0], radius * 0.62, 0.04, "rimc", sides=12)
        m.rod_x([x + side * 0.03, 0, 0], radius * 0.22, 0.05, "dark")
        for k in range(3):
            m.box([x + side * 0.025, 0, 0], [0.03, radius * 1.15, 0.07], "rimc", [60.0 * k, 0, 0])
        for k in range(4):
            a = math.radians(90 * k + 45)
            m.box([x + side * 0.04, radius * 0.3 * math.cos(a), radius * 0.3 * math.sin(a)], [0.03, 0.05, 0.05], "chrome")
    return m


# ---------------------------------------------------------------------------------------------
# Trucks

def truck(i):
    b, style = pg.TRUCK_BUILD[i], TRUCK_STYLE[i]
    paint = menu.TRUCKS[i]["paint"][:3]
    m = Model(colours(paint=paint, accent=style["accent"]))
    cab_back, cab_front, _ = b["cab"]
    roof, front, rear, r = b["roof"], b["front"], b["rear"], b["radius"]
    # Chassis rails and cross members.
    for side in (-1, 1):
        m.box([side * 0.45, 0.85, (front + rear) / 2 - 0.1], [0.2, 0.3, front - rear - 0.3], "dark")
    for z in range(int(rear) + 1, int(front)):
        m.box([0, 0.85, z], [0.9, 0.15, 0.12], "dark")
    if style["cab"] == "cabover":
        cabover(m, b, style)
    else:
        conventional(m, b, style)
    # Bumper with fog lamps and a step.
    m.box([0, 0.72, front + 0.08], [2.5, 0.36, 0.22], "chrome" if i != 4 else "dark")
    for side in (-1, 1):
        m.box([side * 0.95, 0.72, front + 0.2], [0.22, 0.14, 0.04], "lamp")
        m.box([side * 0.95, 1.22, front + 0.02], [0.42, 0.24, 0.06], "dark")  # headlamp housing
    # Fuel tanks between the axles, with straps, and the battery box.
    steer = b["steer"][0]
    first_drive = b["drive"][0]
    tz0, tz1 = first_drive + r + 0.25, steer - r - 0.25
    length = max(0.8, tz1 - tz0)
    mid = (tz0 + tz1) / 2
    for side in (-1, 1):
        m.rod_z([side * 1.0, 0.72, mid], 0.3, length, "chrome")
        for k in (-1, 1):
            m.rod_z([side * 1.0, 0.72, mid + k * length * 0.3], 0.315, 0.05, "dark")
        m.box([side * 1.05, 0.45, mid], [0.25, 0.12, 0.5], "dark")  # step under the tank
    # Exhaust: twin stacks behind the cab, or a pipe out under the side.
    if b.get("stacks"):
        for side in (-1, 1):
            m.add("cylinder", [side * 1.05, roof - 0.4, cab_back - 0.22], [0.2, 2.4, 0.2], "chrome")
            m.add("cylinder", [side * 1.05, roof + 0.86, cab_back - 0.22], [0.22, 0.12, 0.22], "black")
            m.add("cylinder", [side * 1.05, roof - 0.9, cab_back - 0.22], [0.3, 0.8, 0.3], "steel")
    else:
        m.rod_z([1.0, 0.45, first_drive + r + 0.1], 0.08, 0.6, "steel")
    # Mudguards over the driven wheels and the steered wheels' arches.
    for z in b["drive"]:
        for side in (-1, 1):
            m.box([side * 1.02, 2 * r + 0.12, z], [0.5, 0.05, 2 * r + 0.25], "black")
            m.box([side * 1.02, r + 0.25, z - r - 0.12], [0.5, 0.6, 0.04], "black")
    # The coupling for a trailer, or the rigid truck's own kit.
    if i not in pg.NO_TRAILER:
        m.add("cylinder", [0, 1.12, pg.COUPLING[2]], [1.3, 0.12, 1.3], "black")
        m.box([0, 1.0, pg.COUPLING[2]], [1.0, 0.16, 1.4], "dark")
    if "bed" in b:
        tipper_bed(m, b)
    if b.get("boom"):
        wrecker_kit(m, b)
    if b.get("bullbar"):
        for side in (-1, 1):
            m.add("cylinder", [side * 1.1, 1.1, front + 0.32], [0.09, 1.0, 0.09], "chrome")
            m.add("cylinder", [side * 0.45, 1.1, front + 0.34], [0.09, 1.0, 0.09], "chrome")
        m.rod_x([0, 1.58, front + 0.33], 0.05, 2.3, "chrome")
        m.rod_x([0, 0.9, front + 0.36], 0.05, 2.3, "chrome")
    if b.get("stacks") and i == 5:
        # Air horns on the roof and a light bar.
        for side in (-1, 1):
            m.rod_z([side * 0.4, roof + 0.12, cab_front - 0.7], 0.06, 0.7, "chrome", shape="cone")
    return m


def driver_eye(i):
    """Where the driver's eyes are in truck i's frame: on the left seat, inside the cab, level with
    the middle of the windscreen and far enough behind it to see the road over the dashboard."""
    b, style = pg.TRUCK_BUILD[i], TRUCK_STYLE[i]
    cab_back, cab_front, _ = b["cab"]
    if style["cab"] == "cabover":
        top = b["roof"] - 0.12
        low, high, screen = 2.05, top - 0.2, cab_front
    else:
        hood = 1.5 if style.get("sleeper") else 1.3
        cab_end = cab_front - hood
        cab_top = b["roof"] - 0.1 - (0.4 if style.get("sleeper") else 0)
        low, high, screen = 2.25, cab_top - 0.2, cab_end
    behind = min(0.7, (screen - cab_back) / 2)
    return [-0.55, (low + high) / 2 + 0.05, screen - behind]


def cab_box(m, b, z0, z1, top, bottom=1.05):
    m.box([0, (bottom + top) / 2, (z0 + z1) / 2], [2.45, top - bottom, z1 - z0], "paint")


def side_windows(m, z0, z1, y0, y1):
    for side in (-1, 1):
        m.box([side * 1.228, (y0 + y1) / 2, (z0 + z1) / 2], [0.02, y1 - y0, z1 - z0], "glass")


def mirrors(m, z, y):
    for side in (-1, 1):
        m.box([side * 1.35, y + 0.3, z], [0.3, 0.05, 0.05], "dark")
        m.box([side * 1.5, y, z], [0.08, 0.55, 0.25], "dark")
        m.box([side * 1.545, y, z], [0.01, 0.45, 0.2], "glass")


def cabover(m, b, style):
    cab_back, cab_front, _ = b["cab"]
    roof = b["roof"]
    top = roof - 0.12
    cab_box(m, b, cab_back, cab_front, top)
    # A rounded roof cap and, on the big tractor, a fairing.
    m.box([0, top + 0.06, (cab_back + cab_front) / 2], [2.35, 0.12, cab_front - cab_back - 0.1], "paint")
    if style.get("fairing"):
        m.add("wedge", [0, top + 0.42, cab_back + 0.75], [2.3, 0.6, 1.4], "paint")
    # Windscreen, split by a pillar, and the visor over it.
    wy0, wy1 = 2.05, top - 0.2
    m.box([0, (wy0 + wy1) / 2, cab_front + 0.005], [2.2, wy1 - wy0, 0.02], "glass")
    m.box([0, (wy0 + wy1) / 2, cab_front + 0.012], [0.06, wy1 - wy0, 0.02], "dark")
    m.box([0, wy1 + 0.1, cab_front + 0.15], [2.4, 0.06, 0.35], "accent")
    side_windows(m, cab_front - 1.0, cab_front - 0.15, wy0, wy1)
    # Grille, badge and the accent stripe along the side.
    m.box([0, 1.55, cab_front + 0.01], [1.5, 0.6, 0.03], "dark")
    for k in range(4):
        m.box([0, 1.35 + k * 0.13, cab_front + 0.03], [1.45, 0.04, 0.02], "chrome")
    for side in (-1, 1):
        m.box([side * 1.23, 1.55, (cab_back + cab_front) / 2], [0.02, 0.18, cab_front - cab_back - 0.1], "accent")
        # Door seam, handle and steps up to the door.
        m.box([side * 1.232, 1.7, cab_front - 1.05], [0.01, 1.2, 0.03], "dark")
        m.box([side * 1.24, 1.75, cab_front - 0.95], [0.03, 0.05, 0.2], "chrome")
        m.box([side * 1.1, 0.95, cab_front - 0.6], [0.3, 0.06, 0.5], "chrome")
    # Amber markers along the roof's front.
    for k in range(5):
        m.box([-0.6 + k * 0.3, top + 0.14, cab_front - 0.05], [0.12, 0.06, 0.06], "amber")
    mirrors(m, cab_front - 0.1, 2.35)


def conventional(m, b, style):
    cab_back, cab_front, _ = b["cab"]
    roof = b["roof"]
    hood = 1.5 if style.get("sleeper") else 1.3
    cab_end = cab_front - hood
    top = roof - 0.1
    # The cab behind the bonnet, a sleeper behind it where there is one.
    if style.get("sleeper"):
        cab_box(m, b, cab_back, cab_end, top)
        m.add("wedge", [0, top - 0.1, cab_end - 0.5], [2.4, 0.45, 0.9], "paint", [0, 180, 0])
        cab_top = top - 0.4
        cab_box(m, b, cab_end - 0.6, cab_end, cab_top)
    else:
        cab_top = top
        cab_box(m, b, cab_back, cab_end, top)
    # Bonnet and its grille, the cab's own windscreen leaning back.
    hood_top = 2.15
    m.box([0, (1.05 + hood_top) / 2, cab_end + hood / 2], [2.2, hood_top - 1.05, hood], "paint")
    m.box([0, hood_top + 0.02, cab_end + hood / 2], [1.6, 0.04, hood - 0.1], "accent")
    m.box([0, 1.6, cab_front + 0.01], [1.3, 1.0, 0.04], "chrome")
    for k in range(6):
        m.box([0, 1.2 + k * 0.16, cab_front + 0.04], [1.2, 0.05, 0.02], "dark")
    for side in (-1, 1):
        # Wings over the front wheels.
        m.box([side * 1.12, 1.15, cab_front - 0.55], [0.3, 0.12, 1.1], "paint")
    wy0, wy1 = hood_top + 0.1, cab_top - 0.2
    m.box([0, (wy0 + wy1) / 2, cab_end + 0.05], [2.2, wy1 - wy0, 0.03], "glass", [-10, 0, 0])
    side_windows(m, cab_end - 1.1, cab_end - 0.1, wy0, wy1)
    for side in (-1, 1):
        m.box([side * 1.23, 1.5, (cab_back + cab_end) / 2], [0.02, 0.15, cab_end - cab_back], "accent")
        m.box([side * 1.24, 1.85, cab_end - 0.9], [0.03, 0.05, 0.2], "chrome")
        m.box([side * 1.1, 0.95, cab_end - 0.5], [0.3, 0.06, 0.5], "chrome")
        m.add("cylinder", [side * 0.5, hood_top + 0.1, cab_front - 0.15], [0.05, 0.2, 0.05], "chrome")
    if style.get("snorkel"):
        m.add("cylinder", [1.2, cab_top - 0.3, cab_end + 0.1], [0.16, 1.6, 0.16], "dark")
        m.box([0, cab_top + 0.1, cab_end - 0.3], [1.8, 0.12, 0.2], "dark")
        for k in range(4):
            m.box([-0.6 + k * 0.4, cab_top + 0.2, cab_end - 0.25], [0.25, 0.14, 0.12], "lamp")
    mirrors(m, cab_end + 0.1, 2.45)


def tipper_bed(m, b):
    z0, z1 = b["bed"]
    floor, top = 1.2, 2.65
    m.box([0, floor, (z0 + z1) / 2], [2.5, 0.12, z1 - z0], "steel")
    for side in (-1, 1):
        m.box([side * 1.22, (floor + top) / 2, (z0 + z1) / 2], [0.06, top - floor, z1 - z0], "accent")
        for k in range(4):
            m.box([side * 1.27, (floor + top) / 2, z0 + 0.4 + k * (z1 - z0 - 0.8) / 3], [0.06, top - floor, 0.1], "dark")
    m.box([0, (floor + top + 0.3) / 2, z1 - 0.03], [2.5, top - floor + 0.3, 0.06], "accent")
    m.box([0, top + 0.2, z1 + 0.2], [2.5, 0.08, 0.5], "accent")  # the guard over the cab
    m.box([0, (floor + top) / 2, z0 + 0.03], [2.5, top - floor, 0.06], "steel")
    m.add("cylinder", [0, 1.05, z1 - 0.4], [0.25, 0.5, 0.25], "chrome")  # the ram


def wrecker_kit(m, b):
    rear = b["rear"]
    # Body boxes either side and a deck between them, the boom rising back from the cab.
    m.box([0, 1.15, -2.0], [2.4, 0.15, 3.2], "steel")
    for side in (-1, 1):
        m.box([side * 1.0, 1.6, -1.4], [0.45, 0.8, 2.0], "accent")
    m.bar([0, 1.6, -0.5], [0, 3.4, -3.4], 0.42, "accent")
    m.bar([0, 3.4, -3.4], [0, 2.3, -3.8], 0.06, "dark", shape="cylinder")
    m.add("sphere", [0, 2.25, -3.8], [0.25, 0.3, 0.25], "dark")
    # The under-lift at the tail.
    m.box([0, 0.7, rear - 0.3], [1.6, 0.2, 0.6], "accent")
    m.box([0, 0.7, rear - 0.7], [2.0, 0.12, 0.15], "dark")
    # A beacon bar on the roof.
    m.box([0, b["roof"] + 0.05, b["cab"][0] + 0.6], [1.6, 0.12, 0.3], "dark")
    for side in (-1, 1):
        m.add("cylinder", [side * 0.6, b["roof"] + 0.18, b["cab"][0] + 0.6], [0.22, 0.2, 0.22], "amber")


def truck_lamps(i, tail=False):
    b = pg.TRUCK_BUILD[i]
    m = Model({"lens": [1, 1, 1]})
    if tail:
        for side in (-1, 1):
            m.box([side * 0.95, 0.85, b["rear"] - 0.02], [0.3, 0.14, 0.04], "lens")
    else:
        for side in (-1, 1):
            m.box([side * 0.95, 1.22, b["front"] + 0.06], [0.34, 0.18, 0.04], "lens")
    return m


# ---------------------------------------------------------------------------------------------
# Trailers

TRAILER_STYLE = [
    {"kind": "flatbed", "paint": [0.2, 0.22, 0.26]},
    {"kind": "lowboy", "paint": [0.8, 0.55, 0.05]},
    {"kind": "box", "paint": [0.9, 0.9, 0.88], "curtain": [0.15, 0.3, 0.6]},
    {"kind": "container", "paint": [0.25, 0.25, 0.28], "box": [0.75, 0.3, 0.1]},
    {"kind": "tanker", "paint": [0.3, 0.3, 0.32], "tank": [0.86, 0.87, 0.9]},
]


def trailer(t):
    b, style = pg.TRAILER_BUILD[t], TRAILER_STYLE[t]
    m = Model(colours(paint=style["paint"], deck=[0.45, 0.33, 0.2], deck2=[0.38, 0.27, 0.16], roof=[0.55, 0.57, 0.6],
                      curtain=style.get("curtain", [0.5, 0.5, 0.5]), box=style.get("box", [0.5, 0.5, 0.5]),
                      tank=style.get("tank", [0.8, 0.8, 0.8])))
    front, rear_z = pg.TRAILER_FRONT, pg.TRAILER_FRONT - b["length"]
    for n, (f, r_, lo, hi) in enumerate(b["decks"]):
        # Beams under the deck and the deck's edge rails in the trailer's colour.
        m.box([0, (lo + hi) / 2 - 0.05, (f + r_) / 2], [2.5, hi - lo - 0.1, f - r_], "paint")
        planks = style["kind"] in ("flatbed", "lowboy")
        top_colour = "deck" if planks else "steel"
        m.box([0, hi - 0.04, (f + r_) / 2], [2.46, 0.08, f - r_ - 0.02], top_colour)
        if planks:
            for k in range(int((f - r_) / 1.2)):
                m.box([0, hi + 0.002, r_ + 0.6 + k * 1.2], [2.44, 0.004, 0.1], "deck2")
        if n > 0:
            # The step down from the upper deck.
            m.box([0, (hi + b["decks"][n - 1][3]) / 2, f], [2.5, b["decks"][n - 1][3] - hi, 0.1], "paint")
    # Kingpin plate, landing legs with their crank, mudguards over the axles, lamps' bar and the
    # under-ride guard at the tail.
    top0 = b["decks"][0][2]
    for side in (-1, 1):
        m.box([side * 0.9, top0 / 2 + 0.15, 1.5], [0.16, top0 - 0.2, 0.16], "dark")
        m.box([side * 0.9, 0.1, 1.5], [0.35, 0.06, 0.35], "dark")
    m.rod_x([0, top0 - 0.35, 1.5], 0.04, 1.8, "steel")
    axles = b["axles"]
    guard_top = 2 * b["radius"] + 0.1
    for side in (-1, 1):
        m.box([side * 1.05, guard_top, sum(axles) / len(axles)], [0.5, 0.05, abs(axles[0] - axles[-1]) + 2 * b["radius"] + 0.3], "black")
        m.box([side * 1.05, b["radius"] + 0.2, axles[-1] - b["radius"] - 0.2], [0.5, 0.7, 0.04], "black")
    low = b["decks"][-1][2]
    m.box([0, low - 0.35, rear_z + 0.1], [2.3, 0.12, 0.1], "red")
    for side in (-1, 1):
        m.box([side * 0.8, low - 0.2, rear_z + 0.15], [0.08, 0.35, 0.08], "dark")
        m.box([side * 1.05, low - 0.1, rear_z - 0.01], [0.35, 0.18, 0.04], "dark")
    kind = style["kind"]
    {"flatbed": flatbed, "lowboy": lowboy, "box": box_body, "container": container, "tanker": tanker}[kind](m, b)
    return m


def flatbed(m, b):
    top = b["decks"][0][3]
    m.box([0, top + 0.6, pg.TRAILER_FRONT - 0.1], [2.5, 1.2, 0.12], "paint")
    for k in range(5):
        m.box([0, top + 0.15 + k * 0.22, pg.TRAILER_FRONT - 0.04], [2.4, 0.06, 0.04], "chrome")
    for k in range(int(b["length"] / 1.5)):
        for side in (-1, 1):
            m.box([side * 1.26, top - 0.12, pg.TRAILER_FRONT - 0.8 - k * 1.5], [0.06, 0.14, 0.12], "dark")


def lowboy(m, b):
    (f, r_, lo, hi), (f2, r2, lo2, hi2) = b["decks"][0], b["decks"][1]
    # The gooseneck's slope down to the well and the folded ramps at the tail.
    m.add("wedge", [0, (hi2 + hi) / 2, f2 - 0.4], [2.5, hi - hi2, 0.8], "paint", [0, 180, 0])
    for side in (-1, 1):
        m.add("wedge", [side * 0.75, hi2 + 0.55, r2 + 0.25], [0.8, 1.1, 0.5], "yellow")
        m.box([side * 1.26, hi2 + 0.05, (f2 + r2) / 2], [0.05, 0.12, f2 - r2], "yellow")


def box_body(m, b):
    """A curtain-sider: roof, front wall, rear doors and posts, its curtains drawn back to the ends
    so the load shows."""
    front, rear = pg.TRAILER_FRONT - 0.1, pg.TRAILER_FRONT - b["length"] + 0.1
    roof = 4.0
    low = b["decks"][-1][3]
    m.box([0, roof, (front + rear) / 2], [2.55, 0.1, front - rear], "roof")
    for k in range(int((front - rear) / 1.5)):
        m.box([0, roof + 0.06, rear + 0.75 + k * 1.5], [2.5, 0.03, 0.08], "steel")
    m.box([0, (b["decks"][0][3] + roof) / 2, front], [2.55, roof - b["decks"][0][3], 0.1], "paint")
    for side in (-1, 1):
        m.box([side * 1.25, roof - 0.12, (front + rear) / 2], [0.06, 0.16, front - rear], "dark")
        m.box([side * 0.64, (low + roof) / 2, rear], [1.26, roof - low, 0.06], "paint")
        m.box([side * 0.05, (low + roof) / 2, rear - 0.04], [0.04, roof - low - 0.2, 0.04], "chrome")
        # Curtains bunched at both ends, and a post at the middle.
        for z, length in ((front - 0.5, 0.9), (rear + 0.5, 0.9)):
            m.box([side * 1.24, (low + roof) / 2 + 0.1, z], [0.1, roof - low - 0.3, length], "curtain")
        m.box([side * 1.25, (low + roof) / 2, (front + rear) / 2], [0.06, roof - low, 0.1], "chrome")
    m.box([0, roof + 0.06, front - 0.8], [2.0, 0.02, 1.2], "curtain")


def container(m, b):
    """A flat-rack container on a skeletal chassis: end walls and corner posts, open sides, so the
    load shows."""
    top = b["decks"][-1][3]
    front, rear = pg.TRAILER_FRONT - 0.1, pg.TRAILER_FRONT - b["length"] + 0.3
    m.box([0, top + 0.1, (front + rear) / 2], [2.5, 0.2, front - rear], "box")
    for side in (-1, 1):
        m.box([side * 1.2, top + 0.25, (front + rear) / 2], [0.12, 0.3, front - rear], "box")
        for k in range(int((front - rear) / 2)):
            m.box([side * 1.27, top + 0.25, rear + 1 + k * 2], [0.04, 0.2, 0.12], "dark")
        for z in (front, rear):
            m.box([side * 1.15, top + 1.35, z], [0.2, 2.5, 0.2], "box")
    for z, sign in ((front, 1), (rear, -1)):
        m.box([0, top + 1.35, z - sign * 0.05], [2.3, 2.5, 0.1], "box")
        for k in range(7):
            m.box([-0.9 + k * 0.3, top + 1.35, z + sign * 0.01], [0.08, 2.4, 0.04], "dark")
        m.box([0, top + 2.65, z - sign * 0.05], [2.5, 0.12, 0.22], "box")
    m.box([0, top + 2.1, front + 0.02], [1.2, 0.3, 0.01], "white")


def tanker(m, b):
    """A tank along the deck: its load is inside, so no cargo shows on this trailer."""
    front, rear = pg.TRAILER_FRONT - 0.5, pg.TRAILER_FRONT - b["length"] + 0.9
    radius, y = 1.15, b["decks"][-1][3] + 1.15
    length = front - rear
    m.rod_z([0, y, (front + rear) / 2], radius, length, "tank")
    for z, sign in ((front, 1), (rear, -1)):
        m.add("sphere", [0, y, z + sign * 0.05], [2 * radius, 2 * radius, 0.7], "tank")
    for k in range(1, 4):
        m.rod_z([0, y, rear + k * length / 4], radius + 0.02, 0.08, "steel")
    # Catwalk, hatches, ladder at the tail and the valves beneath.
    m.box([0, y + radius + 0.05, (front + rear) / 2], [0.6, 0.05, length - 1], "steel")
    for k in range(3):
        m.add("cylinder", [0, y + radius + 0.12, rear + (k + 1) * length / 4], [0.5, 0.15, 0.5], "chrome")
    for side in (-1, 1):
        m.box([side * 0.25, y + 0.4, rear - 0.45], [0.05, 1.8, 0.05], "steel")
        m.add("cylinder", [side * 0.9, y - radius, (front + rear) / 2 + side], [0.15, 0.3, 0.15], "dark")
    for k in range(6):
        m.box([0, y - 0.4 + k * 0.3, rear - 0.45], [0.5, 0.04, 0.04], "steel")
    m.box([0, y + 0.3, (front + rear) / 2 + 1], [0.02, 0.6, 4.0], "red", [0, 0, 0])
    for side in (-1, 1):
        m.box([side * (radius + 0.005), y + 0.3, (front + rear) / 2], [0.01, 0.35, 5.0], "red")


def trailer_lamps(t):
    b = pg.TRAILER_BUILD[t]
    rear_z = pg.TRAILER_FRONT - b["length"]
    low = b["decks"][-1][2]
    m = Model({"lens": [1, 1, 1]})
    for side in (-1, 1):
        m.box([side * 1.05, low - 0.1, rear_z - 0.04], [0.3, 0.14, 0.03], "lens")
    return m


# ---------------------------------------------------------------------------------------------
# Cargo: one model per cargo per trailer, filling the box of the cargo's collider.

def cargo_size(t, c):
    build = pg.TRAILER_BUILD[t]
    d_front, d_rear, _, _ = build["decks"][-1]
    length = d_front - d_rear
    return {0: [2.2, 1.1, length * 0.8], 1: [2.3, 1.5, length * 0.6], 2: [2.2, 0.9, length * 0.85],
            3: [2.3, 2.0, min(4.0, length * 0.4)]}[c]


def cargo(t, c):
    size = cargo_size(t, c)
    m = Model(colours(bark=[0.36, 0.24, 0.13], wood=[0.82, 0.66, 0.44], crate=[0.66, 0.5, 0.3],
                      slat=[0.45, 0.32, 0.18], pipe=[0.55, 0.57, 0.6], bore=[0.1, 0.1, 0.1],
                      trans=[0.3, 0.42, 0.36], porcelain=[0.55, 0.3, 0.2], strap=[0.9, 0.55, 0.05]))
    [logs, crates, pipes, transformer][c](m, size)
    return m


def logs(m, size):
    w, h, length = size
    r = h / 4
    rows = [(4, -h / 2 + r), (3, -h / 2 + r * 2.7)]
    for count, y in rows:
        for k in range(count):
            x = (k - (count - 1) / 2) * (2 * r + 0.02)
            jitter = ((k * 37) % 5) * 0.06
            m.rod_z([x, y, jitter], r, length - 0.3, "bark")
            for end in (-1, 1):
                m.rod_z([x, y, jitter + end * (length - 0.3) / 2], r * 0.92, 0.03, "wood")
    for z in (-length / 3, length / 3):
        m.box([0, h / 2 - 0.05, z], [w + 0.04, 0.03, 0.08], "strap")
        for side in (-1, 1):
            m.box([side * (w / 2 + 0.01), 0, z], [0.03, h, 0.08], "strap")


def crates(m, size):
    w, h, length = size
    n = max(2, int(length / 1.3))
    cl = length / n
    for k in range(n):
        z = -length / 2 + cl * (k + 0.5)
        for layer, (ch, y) in enumerate(((h * 0.55, -h / 2 + h * 0.275), (h * 0.45, h / 2 - h * 0.225))):
            for side in ((-1, 1) if layer == 0 else (0,)):
                cw = w / 2 - 0.04 if layer == 0 else w * 0.8
                x = side * w / 4
                m.box([x, y, z], [cw, ch - 0.04, cl - 0.08], "crate")
                for edge in (-1, 1):
                    m.box([x + edge * (cw / 2 - 0.04), y, z], [0.1, ch - 0.02, cl - 0.04], "slat")
                m.box([x, y, z], [cw + 0.02, 0.1, cl - 0.02], "slat")
    m.box([0, h / 2 - 0.01, 0], [w * 0.8 + 0.04, 0.03, 0.1], "strap")


def pipes(m, size):
    w, h, length = size
    r = 0.2
    for layer, count in enumerate((5, 4)):
        y = -h / 2 + 0.1 + r + layer * (2 * r - 0.04)
        for k in range(count):
            x = (k - (count - 1) / 2) * (2 * r + 0.02)
            m.rod_z([x, y, 0], r, length - 0.2, "pipe")
            for end in (-1, 1):
                m.rod_z([x, y, end * (length - 0.2) / 2], r * 0.75, 0.03, "bore")
    for z in (-length / 3, 0, length / 3):
        m.box([0, -h / 2 + 0.05, z], [w, 0.1, 0.15], "slat")
        m.box([0, y + r + 0.01, z], [w - 0.3, 0.03, 0.08], "strap")


def transformer(m, size):
    w, h, length = size
    base = -h / 2
    m.box([0, base + 0.08, 0], [w, 0.16, length], "slat")
    body_h = h * 0.62
    m.box([0, base + 0.16 + body_h / 2, 0], [w * 0.7, body_h, length * 0.8], "trans")
    for side in (-1, 1):
        for k in range(9):
            z = -length * 0.35 + k * length * 0.7 / 8
            m.box([side * w * 0.41, base + 0.2 + body_h * 0.45, z], [w * 0.13, body_h * 0.8, 0.04], "trans")
    top = base + 0.16 + body_h
    m.rod_z([0, top + 0.18, -length * 0.25], 0.18, length * 0.4, "trans")
    for k in range(3):
        x = (k - 1) * w * 0.22
        for s in range(4):
            m.add("cylinder", [x, top + 0.06 + s * 0.12, length * 0.2], [0.16 - s * 0.015, 0.08, 0.16 - s * 0.015], "porcelain")
    m.box([0, base + 0.16 + body_h * 0.6, length * 0.401], [0.5, 0.35, 0.01], "strap")


# ---------------------------------------------------------------------------------------------
# Props of the levels and the garage

def cone():
    m = Model(colours(orange=[1, 0.42, 0.05]))
    m.box([0, 0.02, 0], [0.42, 0.04, 0.42], "black")
    m.add("cone", [0, 0.39, 0], [0.34, 0.7, 0.34], "orange")
    m.add("cylinder", [0, 0.42, 0], [0.17, 0.1, 0.17], "white")
    m.add("cylinder", [0, 0.24, 0], [0.245, 0.08, 0.245], "white")
    return m


def tree(kind):
    m = Model(colours(bark=[0.33, 0.22, 0.12], leaf=[0.16, 0.42, 0.14], leaf2=[0.22, 0.5, 0.16],
                      pine=[0.1, 0.3, 0.14]))
    if kind == "broad":
        m.add("cylinder", [0, 1.6, 0], [0.45, 3.2, 0.45], "bark")
        m.add("sphere", [0, 4.4, 0], [4.2, 3.4, 4.2], "leaf", sides=8)
        m.add("sphere", [0.9, 5.4, 0.4], [2.6, 2.2, 2.6], "leaf2", sides=8)
        m.add("sphere", [-0.8, 5.0, -0.6], [2.4, 2.0, 2.4], "leaf2", sides=8)
    else:
        m.add("cylinder", [0, 1.0, 0], [0.4, 2.0, 0.4], "bark")
        for k, (y, wdt) in enumerate(((2.6, 4.0), (4.2, 3.0), (5.6, 2.0))):
            m.add("cone", [0, y, 0], [wdt, 2.6, wdt], "pine")
    return m


def unit_stripes(colour_a, colour_b, count, axis=0, name=None):
    """A unit box in stripes along one axis: scaled by its object, as the hurdles' own boxes are."""
    m = Model(colours(a=colour_a, b=colour_b))
    for k in range(count):
        at = [0, 0, 0]
        size = [1, 1, 1]
        at[axis] = -0.5 + (k + 0.5) / count
        size[axis] = 1.0 / count
        m.box(at, size, "a" if k % 2 == 0 else "b")
    return m


def rock():
    m = Model(colours(stone=[0.46, 0.44, 0.41], stone2=[0.38, 0.37, 0.35]))
    m.add("sphere", [0, -0.05, 0], [1.0, 0.95, 1.0], "stone")
    m.add("sphere", [0.2, 0.1, 0.25], [0.6, 0.75, 0.5], "stone2")
    m.add("sphere", [-0.25, -0.1, -0.3], [0.5, 0.6, 0.45], "stone2")
    return m


def parked_car():
    """A car in the unit box, scaled to the hurdle's size."""
    m = Model(colours(body=[0.3, 0.4, 0.62]))
    m.box([0, -0.12, 0], [1, 0.45, 1], "body")
    m.box([0, 0.25, -0.05], [0.9, 0.35, 0.55], "glass")
    m.box([0, 0.43, -0.05], [0.86, 0.04, 0.5], "body")
    for x in (-0.42, 0.42):
        for z in (-0.32, 0.32):
            m.add("cylinder", [x, -0.32, z], [0.3, 0.16, 0.3], "tyre", [0, 0, 90])
    for x in (-0.3, 0.3):
        m.box([x, -0.05, 0.5], [0.2, 0.08, 0.01], "lamp")
        m.box([x, -0.05, -0.5], [0.2, 0.08, 0.01], "red")
    return m


def wall_block():
    """A stack of shipping crates in the unit box: the parking levels' walled bays."""
    m = Model(colours(c1=[0.2, 0.35, 0.6], c2=[0.65, 0.2, 0.15], c3=[0.25, 0.5, 0.3]))
    for k, c in enumerate(("c1", "c2")):
        y = -0.25 + k * 0.5
        m.box([0, y, 0], [1, 0.49, 1], c)
        for s in range(8):
            m.box([0.505, y, -0.44 + s * 0.125], [0.01, 0.45, 0.05], "dark")
            m.box([-0.505, y, -0.44 + s * 0.125], [0.01, 0.45, 0.05], "dark")
    return m


def barrel():
    """The loose drum, in its own metres: its object carries a body, so it is never scaled."""
    m = Model(colours(drum=[0.72, 0.14, 0.1]))
    m.add("cylinder", [0, 0, 0], [0.7, 1.2, 0.7], "drum")
    for y in (-0.35, 0.35):
        m.add("cylinder", [0, y, 0], [0.73, 0.05, 0.73], "dark")
    return m


# ---------------------------------------------------------------------------------------------
# The garage

def garage():
    m = Model(colours(floor=[0.5, 0.5, 0.52], tile=[0.42, 0.42, 0.45], wall=[0.62, 0.6, 0.58],
                      wall2=[0.3, 0.32, 0.38], beam=[0.2, 0.2, 0.22], sign=[0.9, 0.75, 0.1]))
    m.box([0, -0.05, 0], [60, 0.1, 60], "floor")
    for k in range(-7, 8):
        m.box([k * 4, 0.003, 0], [0.06, 0.004, 60], "tile")
        m.box([0, 0.003, k * 4], [60, 0.004, 0.06], "tile")
    # Back walls in two tones, pillars, the beams of the roof.
    for x, z, w, d in ((0, 26, 60, 0.4), (-26, 0, 0.4, 60), (26, 0, 0.4, 60), (0, -30, 60, 0.4)):
        m.box([x, 5, z], [w, 10, d], "wall")
        m.box([x, 0.6, z], [w + 0.02, 1.2, d + 0.02], "wall2")
    m.box([0, 10.1, 0], [60, 0.2, 60], "wall2")
    for x in (-18, -6, 6, 18):
        m.box([x, 5, 25.6], [0.8, 10, 0.8], "beam")
        m.box([x, 9.6, 0], [0.5, 0.6, 60], "beam")
    # Tool wall and tyre stacks by the walls.
    for k in range(6):
        m.box([-25.6, 2.2, -8 + k * 3.2], [0.2, 2.4, 2.8], "wall2")
    for x, z in ((-20, 20), (-17.5, 20), (20, 18), (22, 14)):
        for s in range(4):
            m.add("cylinder", [x, 0.15 + s * 0.3, z], [1.1, 0.28, 1.1], "tyre")
    return m


def turntable():
    m = Model(colours(disc=[0.28, 0.29, 0.32], ring=[0.85, 0.65, 0.1], plate=[0.4, 0.41, 0.44]))
    m.add("cylinder", [0, 0.08, 0], [11, 0.16, 11], "disc")
    m.add("cylinder", [0, 0.165, 0], [10.4, 0.01, 10.4], "plate")
    for k in range(12):
        a = 15 + 30 * k
        m.box([4.6 * math.sin(math.radians(a)), 0.172, 4.6 * math.cos(math.radians(a))], [0.5, 0.01, 0.12], "ring",
              [0, a + 90, 0])
    for k in range(4):
        m.box([0, 0.171, 0], [10.0, 0.008, 0.08], "disc", [0, 45 * k, 0])
    return m


def fan():
    m = Model(colours())
    m.add("cylinder", [0, 0.3, 0], [0.1, 0.6, 0.1], "steel")
    m.add("cylinder", [0, 0, 0], [0.4, 0.15, 0.4], "dark")
    for k in range(4):
        m.box([0, -0.02, 0], [3.2, 0.03, 0.35], "steel", [0, 45 * k, 0])
    return m


def garage_lamps():
    m = Model({"lens": [1, 1, 1]})
    for x in (-12, 0, 12):
        for z in (-14, 0, 14):
            m.box([x, 9.2, z], [3.0, 0.12, 0.8], "lens")
    return m


# ---------------------------------------------------------------------------------------------
# Far scenery: a horizon round each environment, lost in the fog when it is on

def horizon_hills():
    m = Model(colours(far=[0.36, 0.45, 0.4], far2=[0.3, 0.38, 0.36], snow=[0.85, 0.87, 0.9],
                      forest=[0.13, 0.3, 0.15]))
    for k in range(28):
        a = math.radians(k * 360 / 28 + (k * 7) % 5)
        d = 560 + (k * 53) % 90
        h = 70 + (k * 31) % 60
        w = 150 + (k * 17) % 70
        x, z = d * math.sin(a), d * math.cos(a)
        m.add("cone", [x, h / 2 - 5, z], [w, h, w], "far" if k % 2 else "far2")
        if h > 110:
            m.add("cone", [x, h - 5 - h * 0.14, z], [w * 0.3, h * 0.28, w * 0.3], "snow")
    for k in range(60):
        a = math.radians(k * 6 + 3)
        d = 380 + (k * 29) % 40
        m.add("cone", [d * math.sin(a), 9, d * math.cos(a)], [34, 22, 34], "forest")
    return m


def horizon_city():
    m = Model(colours(tower=[0.42, 0.44, 0.5], tower2=[0.33, 0.35, 0.42], tower3=[0.5, 0.48, 0.45]))
    for k in range(50):
        a = math.radians(k * 360 / 50)
        d = 420 + (k * 41) % 120
        h = 25 + (k * 37) % 70
        w = 18 + (k * 13) % 16
        m.box([d * math.sin(a), h / 2, d * math.cos(a)], [w, h, w], ("tower", "tower2", "tower3")[k % 3],
              [0, math.degrees(a), 0])
    return m


def city_windows():
    """The lit windows of the skyline: drawn with a lamp's material, so they glow at night."""
    m = Model({"lens": [1, 1, 1]})
    for k in range(50):
        a = math.radians(k * 360 / 50)
        d = 420 + (k * 41) % 120
        h = 25 + (k * 37) % 70
        w = 18 + (k * 13) % 16
        for row in range(int(h / 8)):
            if (row + k) % 3 == 0:
                continue
            y = 5 + row * 8
            near = d - w / 2 - 0.2
            m.box([near * math.sin(a), y, near * math.cos(a)], [w * 0.7, 1.6, 0.2], "lens", [0, math.degrees(a), 0])
    return m


def farm():
    """The farm by the off-road depot: a barn, a silo, a house and their fences."""
    m = Model(colours(barn=[0.62, 0.14, 0.1], roof=[0.25, 0.24, 0.26], silo=[0.75, 0.76, 0.78],
                      house=[0.9, 0.86, 0.75], wood=[0.5, 0.36, 0.22], hay=[0.85, 0.72, 0.35]))
    m.box([-34, 4, -20], [14, 8, 20], "barn")
    m.add("wedge", [-34, 10, -25], [14.4, 4, 10.2], "roof", [0, 180, 0])
    m.add("wedge", [-34, 10, -15], [14.4, 4, 10.2], "roof")
    m.box([-26.95, 3, -20], [0.1, 5, 5], "wood")
    m.add("cylinder", [-46, 9, -12], [6, 18, 6], "silo")
    m.add("sphere", [-46, 18, -12], [6, 3.5, 6], "silo")
    m.box([-38, 3, 10], [10, 6, 8], "house")
    m.add("wedge", [-38, 7.25, 8], [10.4, 2.5, 4.2], "roof", [0, 180, 0])
    m.add("wedge", [-38, 7.25, 12], [10.4, 2.5, 4.2], "roof")
    for x in (-40, -36):
        m.box([x, 3.5, 14.02], [1.6, 1.4, 0.05], "glass")
    m.box([-38, 1.2, 14.02], [1.2, 2.4, 0.05], "wood")
    for k in range(6):
        m.rod_x([-30 + (k % 3) * 1.8, 0.65 + (k // 3) * 1.2, -4], 0.65, 1.5, "hay")
    # A paddock fence round the farmyard.
    for k in range(14):
        z = -32 + k * 4
        m.box([-24, 0.6, z], [0.15, 1.2, 0.15], "wood")
        m.box([-24, 0.9, z + 2], [0.08, 0.12, 4], "wood")
        m.box([-24, 0.5, z + 2], [0.08, 0.12, 4], "wood")
    return m


# The parking lot: every parking course lies inside it (the driving scene's script checks that).
LOT = (-110, -110, 160, 215)  # x0, z0, x1, z1
ASPHALT = [0.21, 0.21, 0.23]


def depot_yard():
    """The parking lot's surroundings: warehouses with loading doors, the office and the fence,
    all outside the lot."""
    m = Model(colours(shed=[0.55, 0.58, 0.62], shed2=[0.72, 0.62, 0.4], door=[0.3, 0.32, 0.36],
                      roof=[0.3, 0.3, 0.33], office=[0.82, 0.8, 0.76], fence=[0.5, 0.52, 0.55]))
    x0, z0, x1, z1 = LOT
    for x, z, w, d, c, face in ((x0 - 25, -30, 36, 60, "shed", 1), (x0 - 25, 90, 36, 70, "shed2", 1),
                                (x1 + 25, 20, 36, 80, "shed2", -1), (x1 + 25, 150, 36, 50, "shed", -1),
                                (20, z1 + 22, 90, 30, "shed", 0)):
        m.box([x, 7, z], [w, 14, d], c)
        m.box([x, 14.2, z], [w + 0.6, 0.4, d + 0.6], "roof")
        if face:
            for k in range(int(d / 7)):
                m.box([x + face * (w / 2 + 0.03), 2.5, z - d / 2 + 3.5 + k * 7], [0.06, 4.5, 4], "door")
        else:
            for k in range(int(w / 7)):
                m.box([x - w / 2 + 3.5 + k * 7, 2.5, z - d / 2 - 0.03], [4, 4.5, 0.06], "door")
    m.box([-40, 4, z0 - 14], [24, 8, 12], "office")
    for k in range(6):
        m.box([-50 + k * 4, 5, z0 - 7.97], [2.4, 1.6, 0.05], "glass")
        m.box([-50 + k * 4, 2, z0 - 7.97], [2.4, 1.6, 0.05], "glass")
    m.box([-40, 8.2, z0 - 14], [24.4, 0.4, 12.4], "roof")
    # The fence round the lot: posts every 5 m and a top rail.
    for (ax, az), (bx, bz) in (((x0, z0), (x1, z0)), ((x1, z0), (x1, z1)), ((x1, z1), (x0, z1)), ((x0, z1), (x0, z0))):
        length = math.hypot(bx - ax, bz - az)
        n = int(length / 5)
        for k in range(n):
            f = k / n
            m.box([ax + (bx - ax) * f, 1.1, az + (bz - az) * f], [0.1, 2.2, 0.1], "fence")
        m.bar([ax, 2.15, az], [bx, 2.15, bz], 0.06, "fence")
        m.bar([ax, 0.3, az], [bx, 0.3, bz], 0.04, "fence")
    return m


def lot_surface():
    """The lot's kerb and the depot's start box painted on it. The asphalt is each parking course's
    own, cut round its lanes (tools/make_playground_scene.py)."""
    m = Model(colours(kerb=[0.6, 0.6, 0.58]))
    x0, z0, x1, z1 = LOT
    # The depot's start box, painted round where the rig waits.
    for x in (-6, 6):
        m.box([x, 0.02, -8], [0.2, 0.01, 34], "white")
    for z in (-25, 9):
        m.box([0, 0.02, z], [12.2, 0.01, 0.2], "white")
    for (ax, az), (bx, bz) in (((x0, z0), (x1, z0)), ((x1, z0), (x1, z1)), ((x1, z1), (x0, z1)), ((x0, z1), (x0, z0))):
        m.bar([ax, 0.06, az], [bx, 0.06, bz], 0.3, "kerb")
    return m


def street_lamp_posts(points):
    m = Model(colours())
    for x, z in points:
        m.add("cylinder", [x, 4, z], [0.25, 8, 0.25], "steel")
        m.box([x + 0.6, 7.9, z], [1.4, 0.12, 0.3], "steel")
    return m


def street_lamp_heads(points):
    m = Model({"lens": [1, 1, 1]})
    for x, z in points:
        m.box([x + 1.0, 7.8, z], [0.6, 0.08, 0.35], "lens")
    return m


def moon():
    m = Model({"lens": [1, 1, 1]})
    m.add("sphere", [0, 0, 0], [1, 1, 1], "lens")
    return m


# ---------------------------------------------------------------------------------------------

LAMP_POSTS = ([(x, z) for x in (LOT[0] + 4, LOT[2] - 4) for z in range(LOT[1] + 15, LOT[3], 40)]
              + [(x, z) for z in (LOT[1] + 4, LOT[3] - 4) for x in range(LOT[0] + 40, LOT[2] - 20, 40)])

TRUCK_WHEEL = "wheels/truck%d"
TRAILER_WHEEL = "wheels/trailer%d"


def all_models():
    models = {}
    for i in range(len(menu.TRUCKS)):
        body = truck(i)
        # The windows on their own, which the driver's view leaves out to see the road through them.
        models["trucks/truck%d_glass" % i] = body.split("glass")
        models["trucks/truck%d" % i] = body
        models["trucks/truck%d_headlamps" % i] = truck_lamps(i)
        models["trucks/truck%d_taillamps" % i] = truck_lamps(i, tail=True)
        models[TRUCK_WHEEL % i] = wheel(pg.TRUCK_BUILD[i]["radius"], TRUCK_STYLE[i]["rim"])
    for t in range(len(menu.TRAILERS)):
        models["trailers/trailer%d" % t] = trailer(t)
        models["trailers/trailer%d_taillamps" % t] = trailer_lamps(t)
        models[TRAILER_WHEEL % t] = wheel(pg.TRAILER_BUILD[t]["radius"], "steel")
        for c in range(len(menu.CARGOS)):
            if TRAILER_STYLE[t]["kind"] != "tanker":
                models["cargo/trailer%d_cargo%d" % (t, c)] = cargo(t, c)
    models["props/cone"] = cone()
    models["props/tree_broad"] = tree("broad")
    models["props/tree_pine"] = tree("pine")
    models["props/rock"] = rock()
    models["props/stripes"] = unit_stripes(BASE["red"], BASE["white"], 8)
    models["props/post"] = unit_stripes(BASE["yellow"], BASE["black"], 6, axis=1)
    models["props/parked_car"] = parked_car()
    models["props/crate_wall"] = wall_block()
    models["props/barrel"] = barrel()
    models["garage/hall"] = garage()
    models["garage/turntable"] = turntable()
    models["garage/lamps"] = garage_lamps()
    models["garage/fan"] = fan()
    models["scenery/hills"] = horizon_hills()
    models["scenery/city"] = horizon_city()
    models["scenery/city_windows"] = city_windows()
    models["scenery/farm"] = farm()
    models["scenery/yard"] = depot_yard()
    models["scenery/lot"] = lot_surface()
    models["scenery/lamp_posts"] = street_lamp_posts(LAMP_POSTS)
    models["scenery/lamp_heads"] = street_lamp_heads(LAMP_POSTS)
    models["scenery/moon"] = moon()
    return models


FOLDERS = ("trucks", "trailers", "wheels", "cargo", "props", "garage", "scenery")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if a committed model differs")
    args = parser.parse_args()
    models = all_models()
    stale = write_all(models, args.check)
    extra = [n for f in FOLDERS for n in stale_files(models, f)]
    if args.check:
        if stale or extra:
            print("models out of date (run tools/make_models.py and commit): " + ", ".join(stale + extra),
                  file=sys.stderr)
            return 1
        print("%d models are up to date" % len(models))
        return 0
    for name in extra:
        (pathlib.Path(__file__).resolve().parent.parent / "assets" / "models" / (name + ".json")).unlink()
    print("wrote %d models (%d changed)" % (len(models), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
