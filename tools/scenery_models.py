"""The models of the props of the levels and the garage (cones, trees, rocks, parked cars, crate
walls, barrels), the garage itself (hall, turntable, fan, lamps) and the far scenery round each
environment (the hills, the city and its windows, the farm, the depot's yard, the parking lot and
its street lamps, the moon), built from unit shapes (tools/model_kit.py)."""

import math

from model_kit import Model
from model_palette import colours


# ---------------------------------------------------------------------------------------------
# Props of the levels and the garage

def cone():
    m = Model(colours(orange=[1, 0.42, 0.05]))
    # A level lines its course with a hundred or more of these: kept to a few triangles each.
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
    m = Model(colours(a=colour_a, b=colour_b), occlusion=False)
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
    # Scaled by its object: the occlusion's reach in metres would not scale with it.
    m = Model(colours(body=[0.3, 0.4, 0.62]), occlusion=False)
    m.box([0, -0.12, 0], [1, 0.45, 1], "body", bevel=0.06)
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
    m = Model(colours(c1=[0.2, 0.35, 0.6], c2=[0.65, 0.2, 0.15], c3=[0.25, 0.5, 0.3]), occlusion=False)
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
    m.add("cylinder", [0, 0, 0], [0.7, 1.2, 0.7], "drum", sides=16, bevel=0.03)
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
# Heights over the ground of what lies on it: the lot's asphalt and the depot's apron at 0.01, the
# roads over them, their painted lines and ruts over the roads, each clear of the one beneath by more
# than the depth buffer can lose at the distances they are seen from.
ROAD_LIFT = 0.03
MARK_LIFT = 0.06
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
        m.box([x, MARK_LIFT, -8], [0.2, 0.01, 34], "white")
    for z in (-25, 9):
        m.box([0, MARK_LIFT, z], [12.2, 0.01, 0.2], "white")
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
