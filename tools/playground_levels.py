"""The driving scene's levels: the off-road courses and the parking courses, each laid out from the
depot, with the props a level adds outside its road, and the check that each can be driven."""

import math

from scene_nodes import block, node, renderer
from plane_geometry import heading, right_of, segments_cross
from playground_course import Course, GROUND_MARGIN, PROP_MESH, failure_reason
from playground_check import check_course


def level_extras(course, props):
    """Props that a level adds outside its road: loose parts and marked parts."""
    for p in props:
        kind = p[0]
        if kind == "barrel":
            # A loose drum beside a stack of marked pallets: it notes when it knocks into one.
            _, x, z = p
            course.objects.append(node(course.uid("Barrel"), [x, 0.6, z], components=[
                {"type": "Rigidbody", "Mass": 60},
                {"type": "CapsuleCollider", "Radius": 0.35, "Height": 1.2, "Direction": 1},
                {"type": "levelovr"},
                renderer("props/barrel", "Body"),
            ], scale=None))
            for k in range(2):
                course.objects.append(block(course.uid("Pallet"), [x + 1.4 + k * 1.3, 0.5, z], [1.2, 1.0, 1.2],
                                            material="Body", mesh="props/crate_wall", tag="Part"))


# Each course starts at the depot (the road's first 25 m, behind and under the parked rig) and
# gets harder level by level: longer, narrower, with tighter bends and gates, raised ground and
# narrow bridges. Bends keep a centre-line radius of at least 24 m, which a rig with its longest
# trailer takes at a careful pace; slopes stay under 6 degrees so the weakest truck pulls the
# heaviest trailer up them.

DROP_GAP = 1.0     # ground between the raised ground's wall and its failure zones
DROP_DEPTH = 14.0  # how far the failure zones reach out from there


def drop_offs(c, side_gap=DROP_GAP, depth=DROP_DEPTH):
    """Failure zones along both sides of every raised stretch, just beyond its raised ground."""
    for i in range(len(c.pts) - 1):
        (x1, z1, y1), (x2, z2, y2) = c.pts[i], c.pts[i + 1]
        if c.deck[i] or y1 < 1.0 or y2 < 1.0:
            continue
        length = math.hypot(x2 - x1, z2 - z1)
        psi = math.degrees(math.atan2(x2 - x1, z2 - z1))
        rx, rz = right_of(psi)
        w = max(c.widths[i], c.widths[i + 1]) / 2 + GROUND_MARGIN / 2 + side_gap + depth / 2
        c.drop_segments.append(i)
        for side in (-1, 1):
            cx, cz = (x1 + x2) / 2 + side * rx * w, (z1 + z2) / 2 + side * rz * w
            c.failzones.append((cx, cz, depth / 2, length / 2, psi))
            # Its look is the scree below the raised ground's wall (tools/playground_dressing.py).
            c.objects.append(block(c.uid("Drop"), [cx, 0.1, cz], [depth, 1.0, length], psi,
                                   tag="GameOver", trigger=True, extra=[failure_reason("Drop")]))
    return c


def parked(c, count, spacing=5.0, kind="ParkedCar", gap=1.2):
    """A row of parked vehicles either side of the last stretch, beyond its cones: hurdles."""
    x, z, y = c.here()
    d = heading(c.psi)
    rx, rz = right_of(c.psi)
    w = c.widths[-1]
    for k in range(count):
        back = 3.0 + k * spacing
        for side in (-1, 1):
            off = side * (w / 2 + gap + 1.0)
            cx, cz = x - d[0] * back + rx * off, z - d[1] * back + rz * off
            c.objects.append(block(c.uid(kind), [cx, 0.75, cz], [2.0, 1.5, 4.4], c.psi,
                                   material="Body", mesh=PROP_MESH[kind], tag="Hurdle", trigger=True,
                                   extra=[failure_reason(kind)]))
    return c


def bay(c, width, length, taper=8.0, target=None):
    """Narrows the road to a bay and puts the target over its inner end."""
    c.straight(taper, width=width).straight(length)
    return c.target(target or length - 4, width - 0.6)


def offroad(level, width):
    return Course("Off-road level %d" % level, width).straight(25)


def offroad_levels():
    L = []
    # 1: back under the trailer, then straight on nearly flat ground to the flag.
    c = offroad(1, 12)
    c.straight(40).pond(1, 6, (16, 26)).straight(38).target(28)
    L.append(c)
    # 2: one gentle bend.
    c = offroad(2, 12)
    c.straight(30).pond(-1, 8).turn(30, 40).straight(40).rock(-1, 3.0, ahead=-28).target(25)
    L.append(c)
    # 3: an S-bend; a loose drum by some pallets.
    c = offroad(3, 11.5)
    c.straight(15).turn(-45, 35).straight(20).pond(1, 5).turn(45, 35).straight(45).target(25)
    level_extras(c, [("barrel", -16.0, 40.0)])
    L.append(c)
    # 4: the first hill: up, along the top, down.
    c = offroad(4, 11)
    c.straight(25).straight(30, rise=2.5).straight(30).straight(30, rise=-2.5).straight(45).target(25)
    drop_offs(c)
    L.append(c)
    # 5: two barrier gates around a bend.
    c = offroad(5, 11)
    c.straight(25).gate(8.0).straight(25).turn(60, 30).straight(20).pond(-1, 4).straight(20).gate(7.0)
    c.straight(40).target(25)
    L.append(c)
    # 6: the first bridge over a river, then a bend.
    c = offroad(6, 11)
    c.straight(25).bridge(24, 7.0).straight(30).turn(-40, 35).straight(45).target(25)
    L.append(c)
    # 7: a right angle, a rocky narrowing, a right angle back.
    c = offroad(7, 11)
    c.straight(15).turn(90, 30).straight(15).rock(-1, 3.5).straight(12).rock(1, 3.5).straight(15)
    c.turn(-90, 30).pond(1, 5).straight(45).target(25)
    L.append(c)
    # 8: over a hill straight onto a narrow bridge, then a gate.
    c = offroad(8, 10.5)
    c.straight(20).straight(35, rise=3.0).straight(20).straight(35, rise=-3.0).straight(15)
    c.bridge(30, 6.5).straight(25).gate(6.5).straight(45).target(25)
    drop_offs(c)
    L.append(c)
    # 9: a chain of bends and a gate.
    c = offroad(9, 11)
    c.straight(40).turn(60, 28).straight(35).turn(-90, 28).pond(1, 6).straight(20).turn(60, 28)
    c.straight(30).gate(6.5).straight(45).target(25)
    L.append(c)
    # 10: two bridges, the second narrower and higher.
    c = offroad(10, 10.5)
    c.straight(20).bridge(30, 6.5).straight(25).turn(45, 30).straight(20)
    c.bridge(36, 6.0, height=2.0).straight(50).target(25)
    L.append(c)
    # 11: a bend on top of a plateau, a gate at the bottom.
    c = offroad(11, 10.5)
    c.straight(120).straight(36, rise=3.0).straight(60).turn(-90, 30).straight(25).straight(36, rise=-3.0)
    c.straight(30).gate(6.0).straight(45).target(25)
    drop_offs(c)
    L.append(c)
    # 12: narrow gates between bends.
    c = offroad(12, 10)
    c.straight(50).gate(6.0).straight(45).gate(5.8).straight(50).pond(-1, 5).turn(45, 28).straight(20).rock(-1, 3.0)
    c.straight(40).turn(-45, 28).straight(50).gate(5.5).straight(45).target(25)
    L.append(c)
    # 13: a long river crossing between a bend and a hill.
    c = offroad(13, 10)
    c.straight(45).turn(-30, 40).straight(20).bridge(40, 6.0, height=2.0).straight(40).turn(60, 30)
    c.straight(20).straight(34, rise=3.0).straight(30).straight(34, rise=-3.0).straight(45).target(25)
    drop_offs(c)
    L.append(c)
    # 14: a mountain pass: two climbs with bends on the ledges, then down.
    c = offroad(14, 10)
    c.straight(45).straight(33, rise=3.0).turn(-60, 28).straight(40).straight(33, rise=3.0).straight(45)
    c.turn(90, 28).straight(40).straight(33, rise=-3.0).straight(10).straight(33, rise=-3.0)
    c.straight(50).gate(6.0).straight(45).target(25)
    drop_offs(c)
    L.append(c)
    # 15: a long run: gates, a narrowing, a bridge, bends.
    c = offroad(15, 9.5)
    c.straight(50).gate(6.0).straight(20).turn(50, 28).straight(15).rock(-1, 2.8).straight(15)
    c.turn(-50, 28).straight(15).bridge(34, 5.8, height=2.0).straight(20).turn(-45, 28).straight(20)
    c.gate(5.6).straight(20).turn(45, 28).straight(45).target(25)
    level_extras(c, [("barrel", 30.0, 20.0)])
    L.append(c)
    # 16: the longest: a hill with a bend on top, a high narrow bridge, tight gates and bends.
    c = offroad(16, 9.5)
    c.straight(15).straight(36, rise=3.2).straight(10).turn(60, 26).straight(10).straight(36, rise=-3.2)
    c.straight(15).gate(5.6).straight(15).turn(-60, 26).straight(15).bridge(44, 5.5, height=2.4)
    c.straight(20).turn(-40, 26).straight(15).rock(1, 2.6).straight(15).turn(40, 26).straight(20)
    c.gate(5.4).straight(50).target(25)
    drop_offs(c)
    L.append(c)
    return L


def parking(level, width=12.0):
    # A loading-dock pit beside the depot: the lot's failure zone.
    c = Course("Parking level %d" % level, width, surface="Asphalt").straight(25)
    return c.pond(-1, 6.0, (10, 20), kind="Drop")


def backing(level, lane, bay_width, bay_length, width=12.0, gate=None):
    """A bay behind the depot: hitch, then back straight down the lane into it, through a barrier
    at the bay's mouth where there is one."""
    c = Course("Parking level %d" % level, width, start=(0.0, 14.0), psi=180.0, surface="Asphalt")
    c.forward = False
    c.straight(14 + 26 + lane)
    if gate:
        c.gate(gate).straight(4.0)
    c.pond(1, 6.0, (10, 16), kind="Drop")
    c.straight(6.0, width=bay_width).straight(bay_length)
    c.target(bay_length - 4, bay_width - 0.6)
    c.reverse = 200.0
    return c


def parking_levels():
    L = []
    # 1: straight ahead into a wide bay.
    c = parking(1)
    L.append(parked(bay(c.straight(25), 7.0, 22), 3))
    # 2: further, and a narrower bay.
    c = parking(2)
    L.append(parked(bay(c.straight(45), 6.0, 22), 4))
    # 3: a right turn into the bay.
    c = parking(3)
    L.append(parked(bay(c.straight(20).turn(90, 26).straight(15), 6.0, 22), 3))
    # 4: a left turn, a narrower bay.
    c = parking(4)
    L.append(parked(bay(c.straight(20).turn(-90, 26).straight(20), 5.5, 22), 4))
    # 5: backing straight into a bay behind the depot.
    L.append(parked(backing(5, 18, 6.0, 24), 3))
    # 6: an S-bend to the bay.
    c = parking(6)
    L.append(parked(bay(c.straight(10).turn(-45, 30).straight(15).turn(45, 30).straight(15), 5.5, 22), 4))
    # 7: backing further, through a barrier at the bay's mouth.
    c = backing(7, 20, 5.0, 26, gate=6.0)
    L.append(parked(c, 4))
    # 8: a U-turn to a bay on the way back.
    c = parking(8, 13)
    L.append(parked(bay(c.straight(20).turn(180, 25).straight(30), 5.2, 22), 4))
    # 9: right, left, and a bay between parked trucks.
    c = parking(9)
    L.append(parked(bay(c.straight(25).turn(90, 25).straight(20).turn(-90, 25).straight(10), 5.0, 22), 4,
                    kind="Wall"))
    # 10: backing into a narrow bay.
    L.append(parked(backing(10, 40, 4.6, 28), 5))
    # 11: a long way round, a gate, a narrow bay.
    c = parking(11)
    c.straight(10).turn(-90, 25).straight(30).turn(90, 25).straight(20).gate(6.0).straight(15)
    L.append(parked(bay(c, 5.0, 22), 4))
    # 12: backing a long way into a narrower bay.
    L.append(parked(backing(12, 48, 4.4, 30, gate=5.6), 5))
    # 13: a U-turn the other way and an S-bend.
    c = parking(13, 13)
    c.straight(30).turn(-180, 24).straight(15).turn(-30, 30).straight(10).turn(30, 30).straight(10)
    L.append(parked(bay(c, 4.8, 22), 4))
    # 14: three right angles.
    c = parking(14)
    c.straight(20).turn(90, 24).straight(25).turn(90, 24).straight(10).turn(-90, 24).straight(10)
    L.append(parked(bay(c, 4.8, 22), 4, kind="Wall"))
    # 15: backing the furthest into the narrowest bay.
    L.append(parked(backing(15, 55, 4.2, 30, gate=5.2), 6))
    # 16: a long tour: gates, a U-turn, a tight bay.
    c = parking(16)
    c.straight(10).gate(6.0).straight(15).turn(90, 24).straight(20).turn(-90, 24).straight(15)
    c.turn(-90, 24).straight(15).turn(90, 24).straight(20).gate(5.5).straight(15)
    L.append(parked(bay(c, 4.5, 22), 5))
    return L


def offroad_courses():
    return offroad_levels()


def parking_courses():
    return parking_levels()


def validate(course):
    assert course.final is not None, course.name + ": no target"
    # The road never runs into itself: its outline is a simple polygon.
    ring, _ = course.ring()
    poly = [(p[0], p[1]) for p in ring]
    n = len(poly)
    for i in range(n):
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            if segments_cross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n]):
                raise SystemExit("%s: the road crosses itself near (%.0f, %.0f)" % (course.name, *poly[i]))
    check_course(course)
