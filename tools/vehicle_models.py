"""The models of the vehicles, built from unit shapes (tools/model_kit.py): the six trucks (each its
own cab, colour and kit) with their lamps and their driver's eye point, the wheels, the five
trailers, and a model of each cargo for each trailer. Their sizes come from tools/content.py, so a
model always sits on the collider it dresses; the models are only looks."""

import math

from model_kit import Model
from content import COUPLING, NO_TRAILER, TRAILER_BUILD, TRAILER_FRONT, TRUCKS, TRUCK_BUILD
from model_palette import BASE, colours


# Per truck: the cab's style and its second colour.
TRUCK_STYLE = [
    {"cab": "cabover", "accent": [0.95, 0.95, 0.95], "rim": "chrome"},
    {"cab": "cabover", "accent": [0.15, 0.15, 0.15], "rim": "steel"},
    {"cab": "cabover", "accent": [1.0, 0.7, 0.05], "rim": "yellow"},
    {"cab": "conventional", "accent": [0.85, 0.85, 0.9], "rim": "chrome", "sleeper": True},
    {"cab": "conventional", "accent": [0.1, 0.1, 0.1], "rim": "dark", "snorkel": True},
    {"cab": "cabover", "accent": [0.7, 0.1, 0.1], "rim": "chrome", "fairing": True},
]


# ---------------------------------------------------------------------------------------------
# Wheels: a tyre, its rim and hub with spokes, so a turning wheel is seen to turn.

def wheel(radius, rim):
    m = Model(colours(rimc=BASE[rim] if rim in BASE else rim))
    width = 0.45
    m.rod_x([0, 0, 0], radius, width, "tyre", sides=20, bevel=0.08)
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
    b, style = TRUCK_BUILD[i], TRUCK_STYLE[i]
    paint = TRUCKS[i]["paint"][:3]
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
    m.box([0, 0.72, front + 0.08], [2.5, 0.36, 0.22], "chrome" if i != 4 else "dark", bevel=0.06)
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
        m.rod_z([side * 1.0, 0.72, mid], 0.3, length, "chrome", sides=16, bevel=0.05)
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
            m.box([side * 1.02, 2 * r + 0.12, z], [0.5, 0.05, 2 * r + 0.25], "black", bevel=0.02)
            m.box([side * 1.02, r + 0.25, z - r - 0.12], [0.5, 0.6, 0.04], "black")
    # The coupling for a trailer, or the rigid truck's own kit.
    if i not in NO_TRAILER:
        m.add("cylinder", [0, 1.12, COUPLING[2]], [1.3, 0.12, 1.3], "black")
        m.box([0, 1.0, COUPLING[2]], [1.0, 0.16, 1.4], "dark")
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
    b, style = TRUCK_BUILD[i], TRUCK_STYLE[i]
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
    m.box([0, (bottom + top) / 2, (z0 + z1) / 2], [2.45, top - bottom, z1 - z0], "paint", bevel=0.1)


def side_windows(m, z0, z1, y0, y1):
    for side in (-1, 1):
        m.box([side * 1.228, (y0 + y1) / 2, (z0 + z1) / 2], [0.02, y1 - y0, z1 - z0], "glass")


def mirrors(m, z, y):
    for side in (-1, 1):
        m.box([side * 1.35, y + 0.3, z], [0.3, 0.05, 0.05], "dark")
        m.box([side * 1.5, y, z], [0.08, 0.55, 0.25], "dark", bevel=0.03)
        m.box([side * 1.545, y, z], [0.01, 0.45, 0.2], "glass")


def cabover(m, b, style):
    cab_back, cab_front, _ = b["cab"]
    roof = b["roof"]
    top = roof - 0.12
    cab_box(m, b, cab_back, cab_front, top)
    # A rounded roof cap and, on the big tractor, a fairing.
    m.box([0, top + 0.06, (cab_back + cab_front) / 2], [2.35, 0.12, cab_front - cab_back - 0.1], "paint",
          bevel=0.05)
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
    m.box([0, (1.05 + hood_top) / 2, cab_end + hood / 2], [2.2, hood_top - 1.05, hood], "paint", bevel=0.12)
    m.box([0, hood_top + 0.02, cab_end + hood / 2], [1.6, 0.04, hood - 0.1], "accent")
    m.box([0, 1.6, cab_front + 0.01], [1.3, 1.0, 0.04], "chrome")
    for k in range(6):
        m.box([0, 1.2 + k * 0.16, cab_front + 0.04], [1.2, 0.05, 0.02], "dark")
    for side in (-1, 1):
        # Wings over the front wheels.
        m.box([side * 1.12, 1.15, cab_front - 0.55], [0.3, 0.12, 1.1], "paint", bevel=0.04)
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
        m.box([side * 1.0, 1.6, -1.4], [0.45, 0.8, 2.0], "accent", bevel=0.05)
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
    b = TRUCK_BUILD[i]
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
    b, style = TRAILER_BUILD[t], TRAILER_STYLE[t]
    m = Model(colours(paint=style["paint"], deck=[0.45, 0.33, 0.2], deck2=[0.38, 0.27, 0.16], roof=[0.55, 0.57, 0.6],
                      curtain=style.get("curtain", [0.5, 0.5, 0.5]), box=style.get("box", [0.5, 0.5, 0.5]),
                      tank=style.get("tank", [0.8, 0.8, 0.8])))
    front, rear_z = TRAILER_FRONT, TRAILER_FRONT - b["length"]
    for n, (f, r_, lo, hi) in enumerate(b["decks"]):
        # Beams under the deck and the deck's edge rails in the trailer's colour.
        m.box([0, (lo + hi) / 2 - 0.05, (f + r_) / 2], [2.5, hi - lo - 0.1, f - r_], "paint", bevel=0.03)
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
    m.box([0, top + 0.6, TRAILER_FRONT - 0.1], [2.5, 1.2, 0.12], "paint", bevel=0.03)
    for k in range(5):
        m.box([0, top + 0.15 + k * 0.22, TRAILER_FRONT - 0.04], [2.4, 0.06, 0.04], "chrome")
    for k in range(int(b["length"] / 1.5)):
        for side in (-1, 1):
            m.box([side * 1.26, top - 0.12, TRAILER_FRONT - 0.8 - k * 1.5], [0.06, 0.14, 0.12], "dark")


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
    front, rear = TRAILER_FRONT - 0.1, TRAILER_FRONT - b["length"] + 0.1
    roof = 4.0
    low = b["decks"][-1][3]
    m.box([0, roof, (front + rear) / 2], [2.55, 0.1, front - rear], "roof", bevel=0.04)
    for k in range(int((front - rear) / 1.5)):
        m.box([0, roof + 0.06, rear + 0.75 + k * 1.5], [2.5, 0.03, 0.08], "steel")
    m.box([0, (b["decks"][0][3] + roof) / 2, front], [2.55, roof - b["decks"][0][3], 0.1], "paint", bevel=0.04)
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
    front, rear = TRAILER_FRONT - 0.1, TRAILER_FRONT - b["length"] + 0.3
    m.box([0, top + 0.1, (front + rear) / 2], [2.5, 0.2, front - rear], "box")
    for side in (-1, 1):
        m.box([side * 1.2, top + 0.25, (front + rear) / 2], [0.12, 0.3, front - rear], "box")
        for k in range(int((front - rear) / 2)):
            m.box([side * 1.27, top + 0.25, rear + 1 + k * 2], [0.04, 0.2, 0.12], "dark")
        for z in (front, rear):
            m.box([side * 1.15, top + 1.35, z], [0.2, 2.5, 0.2], "box", bevel=0.03)
    for z, sign in ((front, 1), (rear, -1)):
        m.box([0, top + 1.35, z - sign * 0.05], [2.3, 2.5, 0.1], "box")
        for k in range(7):
            m.box([-0.9 + k * 0.3, top + 1.35, z + sign * 0.01], [0.08, 2.4, 0.04], "dark")
        m.box([0, top + 2.65, z - sign * 0.05], [2.5, 0.12, 0.22], "box", bevel=0.03)
    m.box([0, top + 2.1, front + 0.02], [1.2, 0.3, 0.01], "white")


def tanker(m, b):
    """A tank along the deck: its load is inside, so no cargo shows on this trailer."""
    front, rear = TRAILER_FRONT - 0.5, TRAILER_FRONT - b["length"] + 0.9
    radius, y = 1.15, b["decks"][-1][3] + 1.15
    length = front - rear
    m.rod_z([0, y, (front + rear) / 2], radius, length, "tank", sides=24)
    for z, sign in ((front, 1), (rear, -1)):
        m.add("sphere", [0, y, z + sign * 0.05], [2 * radius, 2 * radius, 0.7], "tank", sides=24)
    for k in range(1, 4):
        m.rod_z([0, y, rear + k * length / 4], radius + 0.02, 0.08, "steel", sides=24, bevel=0.02)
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
    b = TRAILER_BUILD[t]
    rear_z = TRAILER_FRONT - b["length"]
    low = b["decks"][-1][2]
    m = Model({"lens": [1, 1, 1]})
    for side in (-1, 1):
        m.box([side * 1.05, low - 0.1, rear_z - 0.04], [0.3, 0.14, 0.03], "lens")
    return m


# ---------------------------------------------------------------------------------------------
# Cargo: one model per cargo per trailer, filling the box of the cargo's collider.

def cargo_size(t, c):
    build = TRAILER_BUILD[t]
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
    m.box([0, base + 0.16 + body_h / 2, 0], [w * 0.7, body_h, length * 0.8], "trans", bevel=0.05)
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


TRUCK_WHEEL = "wheels/truck%d"
TRAILER_WHEEL = "wheels/trailer%d"
