"""The looks of the driving scene's environments and levels, models only and no collider: the ground
and scenery each mode shares (copied in when a level is built), and each course's own dressing
(wheel ruts, painted lines and bays, fences) and ground, cut round its road by tools/flat_cut.py.
The shared models are written by tools/make_models.py; the levels' own are kept in LEVEL_MODELS,
which the driving scene's generator writes."""

import math

import flat_cut
from model_kit import Model
from scene_nodes import block, model, node, renderer
from plane_geometry import heading, point_in_polygon, rect_corners, rects_overlap, right_of
from model_palette import colours
from playground_course import GROUND_MARGIN, ROAD_MATERIAL
from playground_levels import DROP_DEPTH, DROP_GAP
from road_mesh import piece, strip, wall
from scenery_models import ASPHALT, LOT, MARK_LIFT, ROAD_LIFT


def offroad_env():
    hills = [model("Hill%d" % (k + 1), [x, h / 2 - 2, z], [w, h, w * 0.8], "wedge", "Grass", [0, yaw, 0])
             for k, (x, z, w, h, yaw) in enumerate([(-260, 180, 120, 30, 20), (240, 260, 160, 40, -35),
                                                    (300, -120, 140, 26, 70), (-300, -200, 180, 34, 10)])]
    return node("OffroadEnv", children=[
        # Its look is each course's own, cut round the course's road.
        terrain("Ground", GROUND["offroad"]),
        model("DepotShed", [-14, 3, -14], [8, 6, 14], "box", "Wall"),
        model("DepotSign", [9, 2, 4], [0.2, 1.5, 3], "box", "HitchYellow"),
        windmill(),
        node("DepotFlag", [9, 5, 0], [0, 90, 0], [2, 1, 1.2], components=[
            renderer("plane", "Flag"), {"type": "AnimatedTextureUVs", "_uvTieX": 4, "_uvTieY": 2, "_fps": 10}]),
    ] + hills + offroad_scenery())


def terrain(name, centre):
    """The ground the environment's courses lie on, as physics sees it: its top at height 0."""
    return block(name, [centre[0], -0.5, centre[1]], [GROUND_SIZE, 1, GROUND_SIZE], tag="Terrain")


def windmill():
    """A turning rotor on a tower beside the depot, well clear of every course's start."""
    return node("Windmill", [-40, 0, 60], children=[
        model("Tower", [0, 6, 0], [1.2, 12, 1.2], "cylinder", "Wall"),
        node("Rotor", [0, 12, -0.8], components=[
            {"type": "Rigidbody", "IsKinematic": True},
            {"type": "BoxCollider", "Size": [10, 0.8, 0.3]},
            {"type": "RotateRigidbody", "speed": 45, "axis": [0, 0, 1]},
        ], children=[model("Blades", [0, 0, 0], [10, 0.8, 0.3], "box", "Steel"),
                     model("Blades2", [0, 0, 0], [0.8, 10, 0.3], "box", "Steel")]),
    ])


def parking_env():
    return node("ParkingLot", children=[
        # Grass round the lot; the lot's own asphalt is a model over it.
        terrain("Ground", GROUND["parking"]),
        parking_ground(),
    ] + parking_scenery())


def look(name, mesh, material="Body", position=None, rotation=None, scale=None):
    return node(name, position, rotation, scale, [renderer(mesh, material)])


def sky_scenery():
    # The moon stands far off in the night sky; by day it is a faint disc.
    return [look("Horizon", "scenery/hills"), look("Moon", "scenery/moon", "Moon", [-300, 380, 700], scale=[40, 40, 40])]


def offroad_scenery():
    return [look("Farm", "scenery/farm")] + sky_scenery()


def parking_scenery():
    return [look("Lot", "scenery/lot"), look("Yard", "scenery/yard"), look("LampPosts", "scenery/lamp_posts"),
            look("LampHeads", "scenery/lamp_heads", "StreetLamp"), look("City", "scenery/city"),
            look("CityWindows", "scenery/city_windows", "CityLights"),
            look("Moon", "scenery/moon", "Moon", [-300, 380, 700], scale=[40, 40, 40])]


LEVEL_MODELS = {}


def level_look(course, mesh):
    """The dressing of one course as one model: wheel ruts on the dirt tracks, painted lines on the
    lot's lanes and bays, fences along the off-road tracks; the ruts and lines run on along the
    road's centre line, unbroken at its joints."""
    m = Model(colours(rut=[0.33, 0.25, 0.16], line=[0.95, 0.95, 0.92], centre=[1.0, 0.82, 0.1],
                              wood=[0.48, 0.34, 0.2]))
    ring, _ = course.ring()
    poly = [(p[0], p[1]) for p in ring]
    road = course.road_segments()

    def band(colour, a, b, span=None):
        strip(m, course.line(a), course.line(b), colour, MARK_LIFT, road, span)

    if course.surface == "Asphalt":
        for side in (-1, 1):
            band("line", lambda h, s=side: s * (h - 0.5 - 0.075), lambda h, s=side: s * (h - 0.5 + 0.075))
        centre = course.line(lambda h: 0.0)
        length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(centre, centre[1:]))
        for k in range(int((length - 1.5) // 6)):
            band("centre", lambda h: -0.075, lambda h: 0.075, (k * 6 + 1.5, k * 6 + 4.5))
        bay_lines(m, course)
    else:
        for side in (-1, 1):
            band("rut", lambda h, s=side: s * 0.725, lambda h, s=side: s * 1.275)
        fences(m, course, poly)
    LEVEL_MODELS[mesh] = m
    return look("Dressing", mesh)


SHOULDER_UNDER = 0.3   # the raised ground's top reaches this far in under the road's edges
WATER_LEVEL = 0.04     # a little over the ground, which reaches a few centimetres under it
POND_DEPTH = 1.0
POND_SHORE = 2.0       # the banks of a pond slope down over this much of its width
PIT_DEPTH = 1.5
PIT_KERB = 0.3


def road_looks(course, mesh):
    """The course's road as one model laid along its centre line, and what lies beside it: the
    raised ground's shoulders and walls, the water in its hollows, the pits, the scree below the
    walls where the road's edge is a drop."""
    left, right = course.edges()
    road = Model(colours(road=WHITE))
    strip(road, left, right, "road", ROAD_LIFT, course.road_segments())
    LEVEL_MODELS[mesh + "_road"] = road
    looks = [look("RoadLook", mesh + "_road", ROAD_MATERIAL[course.surface])]
    if course.raised_segments():
        LEVEL_MODELS[mesh + "_bank"] = raised_ground(course)
        looks.append(look("BankLook", mesh + "_bank", course.surface))
    if course.drop_segments:
        LEVEL_MODELS[mesh + "_scree"] = scree(course)
        looks.append(look("ScreeLook", mesh + "_scree", "Rock"))
    water = [p for p in course.ponds if p[0] == "Water"]
    pits = [p for p in course.ponds if p[0] != "Water"]
    if water:
        surface_of = Model(colours(water=WHITE))
        hollows = Model(colours(bed=[0.55, 0.5, 0.45], shore=[0.85, 0.8, 0.7]))
        for _, cx, cz, hw, hl, psi in water:
            pond(surface_of, hollows, cx, cz, hw, hl, psi)
        LEVEL_MODELS[mesh + "_water"] = surface_of
        LEVEL_MODELS[mesh + "_pond"] = hollows
        looks.append(node("WaterLook", components=[
            renderer(mesh + "_water", "Water"), {"type": "AnimatedTextureUVs", "_uvTieX": 4, "_uvTieY": 4, "_fps": 8}]))
        looks.append(look("PondLook", mesh + "_pond", "Mud"))
    if pits:
        m = Model(colours(wall=[0.8, 0.8, 0.8], floor=[0.32, 0.32, 0.32], kerb=[1.0, 0.85, 0.2]))
        for _, cx, cz, hw, hl, psi in pits:
            pit(m, cx, cz, hw, hl, psi)
        LEVEL_MODELS[mesh + "_pit"] = m
        looks.append(look("PitLook", mesh + "_pit", "Concrete"))
    return looks


def raised_ground(course):
    """The tops beside the road and the walls of the banks and ramps under it, with a face across
    each end that meets a bridge's deck."""
    m = Model(colours(top=WHITE, face=[0.78, 0.62, 0.46]))
    raised = course.raised_segments()
    edges = []
    for side in (-1, 1):
        inner = course.line(lambda h, s=side: s * (h - SHOULDER_UNDER))
        edge = course.line(lambda h, s=side: s * (h + GROUND_MARGIN / 2))
        strip(m, inner, edge, "top", 0.0, raised)
        wall(m, edge, "face", 0.0, raised)
        edges.append(edge)
    for i in range(1, len(course.pts) - 1):
        if (i - 1 in raised and course.deck[i]) or (course.deck[i - 1] and i in raised):
            (lx, lz, y), (rx, rz, _) = edges[0][i], edges[1][i]
            piece(m, [(lx, lz, y), (rx, rz, y), (rx, rz, 0.0), (lx, lz, 0.0)], "face")
    return m


def scree(course):
    """Broken rock on the ground below the raised ground's walls, as far out as the failure zones
    beside them reach."""
    m = Model(colours(scree=[0.8, 0.7, 0.58]))
    near, far = GROUND_MARGIN / 2, GROUND_MARGIN / 2 + DROP_GAP + DROP_DEPTH
    for side in (-1, 1):
        inner = [(x, z, 0.0) for x, z, _ in course.line(lambda h, s=side: s * (h + near))]
        outer = [(x, z, 0.0) for x, z, _ in course.line(lambda h, s=side: s * (h + far))]
        strip(m, inner, outer, "scree", 0.02, course.drop_segments)
    return m


def rect_ring(cx, cz, hw, hl, psi, y):
    return [(x, z, y) for x, z in rect_corners(cx, cz, hw, hl, psi)]


def pond(surface_of, hollows, cx, cz, hw, hl, psi):
    """Water in a hollow of the ground: its surface, and beneath it a bed and sloping banks."""
    surface_of.polygon(WATER_LEVEL, [(x, z) for x, z, _ in rect_ring(cx, cz, hw, hl, psi, 0)], "water")
    rim = rect_ring(cx, cz, hw, hl, psi, 0.0)
    bed = rect_ring(cx, cz, hw - POND_SHORE, hl - POND_SHORE, psi, -POND_DEPTH)
    piece(hollows, bed, "bed")
    for k in range(4):
        piece(hollows, [rim[k], rim[(k + 1) % 4], bed[(k + 1) % 4], bed[k]], "shore")


def pit(m, cx, cz, hw, hl, psi):
    """A pit sunk in the lot: upright walls down to its floor, and a painted kerb round its rim."""
    rim = rect_ring(cx, cz, hw, hl, psi, 0.0)
    floor = rect_ring(cx, cz, hw, hl, psi, -PIT_DEPTH)
    kerb = rect_ring(cx, cz, hw + PIT_KERB, hl + PIT_KERB, psi, 0.0)
    piece(m, floor, "floor")
    for k in range(4):
        piece(m, [rim[k], rim[(k + 1) % 4], floor[(k + 1) % 4], floor[k]], "wall")
        piece(m, [rim[k], kerb[k], kerb[(k + 1) % 4], rim[(k + 1) % 4]], "kerb", MARK_LIFT)


DEPOT_PAD = (-7.0, -26.0, 7.0, 10.0)  # the off-road depot's concrete apron: x0, z0, x1, z1
GROUND = {"offroad": (0.0, 0.0), "parking": (0.0, 30.0)}  # the centre of each environment's ground
GROUND_SIZE = 900.0
WHITE = [1.0, 1.0, 1.0]  # a textured surface's own colours


def box_corners(x0, z0, x1, z1):
    return [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]


def surface(mesh, y, pieces, colour):
    """A model of flat pieces at height y in one colour (the material's texture runs on across
    them), grown at their seams so that they overlap."""
    m = Model(colours(surface=colour))
    for part in pieces:
        poly = flat_cut.grown(part)
        assert flat_cut.convex_enough([(round(x, 3), round(z, 3)) for x, z in poly]), (mesh, poly)
        m.polygon(y, poly, "surface")
    LEVEL_MODELS[mesh] = m


def ground_square(env):
    cx, cz = GROUND[env]
    h = GROUND_SIZE / 2
    return box_corners(cx - h, cz - h, cx + h, cz + h)


def offroad_ground(course, level):
    """The grass of one off-road course, and its depot's apron, each where nothing lies over it:
    what a road or a raised bank hides is never seen, yet a software renderer fills it all the same."""
    pad = box_corners(*DEPOT_PAD)
    surface("levels/offroad%d_pad" % level, 0.01, flat_cut.cut_round(pad, course.road_cover()), WHITE)
    surface("levels/offroad%d_ground" % level, 0.0,
            flat_cut.cut_round(ground_square("offroad"), [pad] + course.ground_cover()), WHITE)
    return [look("DepotPad", "levels/offroad%d_pad" % level, "Concrete"),
            look("GroundLook", "levels/offroad%d_ground" % level, "Grass")]


def parking_lot(course, level):
    """The lot's asphalt of one parking course where its lanes do not lie over it."""
    lot = box_corners(*LOT)
    surface("levels/parking%d_lot" % level, 0.01, flat_cut.cut_round(lot, course.road_cover() + course.hollows()),
            ASPHALT)
    return look("LotSurface", "levels/parking%d_lot" % level)


def parking_ground():
    """The grass round the lot, the same for every parking course."""
    surface("levels/parking_ground", 0.0, flat_cut.cut_round(ground_square("parking"), [box_corners(*LOT)]),
            WHITE)
    return look("GroundLook", "levels/parking_ground", "Grass")


def bay_lines(m, course):
    """The target's bay and the bays of the parked cars, painted on the lot."""
    bays = [course.zone]
    for o in course.objects:
        if o["name"].startswith(("ParkedCar", "Wall")):
            x, _, z = o["position"]
            bays.append((x, z, 1.45, 2.9, o.get("rotation", [0, 0, 0])[1]))
    for cx, cz, hw, hl, psi in bays:
        d, (rx, rz) = heading(psi), right_of(psi)
        for side in (-1, 1):
            m.box([cx + rx * side * hw, MARK_LIFT, cz + rz * side * hw], [0.18, 0.01, 2 * hl], "line", [0, psi, 0])
        for end in (-1, 1):
            m.box([cx + d[0] * end * hl, MARK_LIFT, cz + d[1] * end * hl], [2 * hw + 0.18, 0.01, 0.18], "line",
                  [0, psi, 0])


def fences(m, course, poly):
    """A rail fence 2.5 m beyond the cones on flat ground, here and there, clear of the road and of
    every failure zone."""
    left, right = course.edges()
    for sign, line in ((-1, left), (1, right)):
        for k in range(len(line) - 1):
            if (k // 4) % 2:
                continue
            (x1, z1, y1), (x2, z2, y2) = line[k], line[k + 1]
            if y1 > 0 or y2 > 0:
                continue
            psi = math.degrees(math.atan2(x2 - x1, z2 - z1))
            rx, rz = right_of(psi)
            a = (x1 + sign * rx * 2.5, z1 + sign * rz * 2.5)
            b = (x2 + sign * rx * 2.5, z2 + sign * rz * 2.5)
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            posts = max(1, int(length / 3))
            pts = [(a[0] + (b[0] - a[0]) * f / posts, a[1] + (b[1] - a[1]) * f / posts) for f in range(posts + 1)]
            clear = all(not point_in_polygon(p, poly) and
                        not any(rects_overlap((p[0], p[1], 0.3, 0.3, 0), z) for z in course.failzones) for p in pts)
            if not clear:
                continue
            for p in pts:
                m.box([p[0], 0.6, p[1]], [0.14, 1.2, 0.14], "wood")
            for y in (0.55, 1.0):
                m.bar([a[0], y, a[1]], [b[0], y, b[1]], 0.08, "wood")
