#!/usr/bin/env python3
"""Writes scenes/Playground.json, the driving scene.

The scene is generated for the same reasons as the menu's (tools/make_menu_scene.py): its courses
repeat the same pieces hundreds of times (cone lines, ramps, gates), and every reference the driving
components take must name an object path exactly. The menu's content (trucks, trailers, cargos,
store links) is imported from the menu's script, so the two scenes always agree on the indices.

    tools/make_playground_scene.py          write the scene
    tools/make_playground_scene.py --check  regenerate in memory; fail if the committed file differs

Every course is checked here before anything is written: a kinematic model of a rig follows the
course's driving line (forward, then straight back where the bay is behind), and its footprint must
stay inside the cone lines and clear of every obstacle and failure zone, and its hitch point (where
its parking sensors are) must pass through the target. The
rigs checked are every truck with the longest trailer, the default truck with every trailer and the
trucks that drive solo. A course that a rig cannot drive is a generation error, not a scene to find
out about in play.

Each level also carries its driving line as route markers (RoutePoint: the pace to hold there,
and whether it is reached backing up), which `haulage --autopilot` follows.

World frame: metres, y up, vehicles face +z with +x on their right; a yaw of psi degrees turns +z
towards +x. Every start is the depot: the truck at the origin facing +z, its trailer unhitched just
behind with the kingpin 1.5 m behind the truck's coupling. Trucks 1 and 2 are never moved to a
marker, so they stand at the depot in the file and every course of both modes starts from there.
"""

import argparse
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import flat_cut  # noqa: E402  (flat surfaces cut round what covers them)
import make_menu_scene as menu  # noqa: E402  (the menu's content and widget helpers)

from make_menu_scene import rect, text, image, anchored, stretched, shares_spot  # noqa: E402
from make_menu_scene import TOP_LEFT, TOP, TOP_RIGHT, LEFT, CENTRE, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT  # noqa: E402,F401

TRUCKS = menu.TRUCKS
TRAILERS = menu.TRAILERS
CARGOS = menu.CARGOS
LEVELS = menu.LEVELS
NO_TRAILER = {i for i, t in enumerate(TRUCKS) if not t["trailer"]}

CANVAS = "/Canvas"
HANDLER = CANVAS  # PlayHandler lives on the canvas, as MainUI does in the menu
OUT = pathlib.Path(__file__).resolve().parent.parent / "scenes" / "Playground.json"

# Physics step; the parking fill grows 0.005 per report, so one body's sensor in the target fills
# the gauge in 199 steps (about 4 s), and a hitched rig's two in 100 (2 s).
FIXED_STEP = 0.02

# ---------------------------------------------------------------------------------------------
# Numbers and small helpers

def failure_reason(kind):
    return {"type": "FailureReason", "Reason": FAILURE_REASONS[kind]}


def r(x):
    """Rounds for a stable file: the same scene on every machine, and no -0."""
    v = round(float(x), 4)
    return 0.0 if v == 0 else v


def vec(v):
    return [r(c) for c in v]


def mat(name):
    return "/Materials/" + name


def renderer(mesh, material):
    return {"type": "Renderer", "Mesh": mesh, "SharedMaterial": mat(material)}


def node(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None,
         active=True):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = vec(position)
    if rotation is not None and any(abs(a) > 1e-9 for a in rotation):
        n["rotation"] = vec(rotation)
    if scale is not None:
        n["scale"] = vec(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def model(name, position, size, mesh="box", material="Steel", rotation=None, active=True):
    """A visual only: a unit mesh scaled to size. Nothing in physics."""
    return node(name, position, rotation, size, [renderer(mesh, material)], active=active)


def part(name, position, size, material="Steel", tag=None, mesh="box", extra=None, look=True):
    """A solid collider of a vehicle: unscaled, so the body's compound and mass stay exact, with its
    look as a scaled child unless the vehicle's own model dresses it."""
    comps = [{"type": "BoxCollider", "Size": vec(size)}] + (extra or [])
    return node(name, position, components=comps, tag=tag,
                children=[model("Model", [0, 0, 0], size, mesh, material)] if look else None)


def block(name, centre, size, yaw=0.0, pitch=0.0, material=None, mesh="box", tag=None,
          trigger=False, collider=True, extra=None, children=None):
    """Static scenery: one object whose scale is its size, collider and look together."""
    comps = []
    if collider:
        box = {"type": "BoxCollider"}
        if trigger:
            box["IsTrigger"] = True
        comps.append(box)
    if material:
        comps.append(renderer(mesh, material))
    comps += extra or []
    return node(name, centre, [pitch, yaw, 0], size, comps, children, tag)


# ---------------------------------------------------------------------------------------------
# Vehicles

# The fifth wheel of every truck and the kingpin of every trailer sit at the same place in their
# own frames, so one trailer marker per level fits all trucks: a hitched trailer's origin is 6.1 m
# behind its truck's.
COUPLING = [0, 1.2, -1.6]
KINGPIN = [0, 1.2, 4.5]
HITCH_GAP = 1.5  # metres the truck reverses to hitch at the start
TRAILER_START_Z = COUPLING[2] - HITCH_GAP - KINGPIN[2]
TRAILER_FRONT = 5.5  # the deck's front edge in the trailer's frame, 1 m ahead of the kingpin
TRUCK_WIDTH = 2.5
TRAILER_WIDTH = 2.55

# Parking needs a stop. Each body shows the target volumes one small sensor, at its hitch point
# (the truck's coupling, the trailer's kingpin: one place on a hitched rig, whatever its trucks and
# trailer), on a collision layer of its own that sees the targets' layer alone; the targets see
# that layer alone, so none of the bodies' other colliders reach the target's rules, while failure
# volumes and obstacles stay on the default layers and see the whole body. A target is a box of
# PARK_TOLERANCE either way round the place where the hitch point stands when the rig is parked: a
# pass through it at 10 km/h is over long before the gauge (0.005 a report, two reports a step
# from a hitched rig, 0.99 completes) fills, while standing in it fills the gauge in 2 s with a
# trailer and 4 s without.
SENSOR_LAYER = 1
TARGET_LAYER = 2
SENSOR_RADIUS = 0.2
PARK_TOLERANCE = 1.5


def park_sensor(at, tag):
    return node("ParkSensor", at, tag=tag, components=[{
        "type": "SphereCollider", "Radius": SENSOR_RADIUS, "IsTrigger": True,
        "Layer": SENSOR_LAYER, "SeesLayers": 1 << TARGET_LAYER}])

# Physical specs in keeping with the menu's showroom (name, power, top speed): the engine's pull is
# 125 N per horsepower, the reverse pull 2.5 N per kilogram (every truck backs under its trailer
# at the same walking pace), top speed from the menu's figure. Axles are z positions of wheel
# pairs; "front"/"rear" are the extents of the solid chassis. The cab's back stays ahead of
# z = 1.4 and the chassis behind the coupling below 1.1 m, so every truck fits under every
# trailer's nose.
TRUCK_BUILD = [
    {  # Rook 4x2: the all-round tractor
        "mass": 8000, "com": [0, 1.3, 0.4], "steer": [2.6], "drive": [-1.1, -2.4], "radius": 0.5,
        "front": 3.5, "rear": -3.0, "cab": [1.5, 3.5, 2.2], "roof": 3.0, "stacks": True,
    },
    {  # Tipper T6: a rigid tipper with its bed over the rear axles
        "mass": 9500, "com": [0, 1.4, 0.2], "steer": [2.9], "drive": [-1.2, -2.5], "radius": 0.5,
        "front": 3.8, "rear": -3.6, "cab": [1.6, 3.8, 2.1], "roof": 3.0, "bed": [-3.6, 1.3],
    },
    {  # Wrecker W2: two axles and a boom
        "mass": 7000, "com": [0, 1.2, 0.5], "steer": [2.6], "drive": [-2.0], "radius": 0.5,
        "front": 3.5, "rear": -3.6, "cab": [1.5, 3.5, 2.0], "roof": 2.9, "boom": True,
    },
    {  # Hauler H8: long wheelbase, high sleeper cab
        "mass": 9000, "com": [0, 1.35, 0.6], "steer": [3.1], "drive": [-1.1, -2.4], "radius": 0.5,
        "front": 4.0, "rear": -3.0, "cab": [1.8, 4.0, 2.6], "roof": 3.4, "stacks": True,
    },
    {  # Ridge 6x4: off-road tractor on big tyres
        "mass": 9500, "com": [0, 1.4, 0.5], "steer": [2.8], "drive": [-1.1, -2.4], "radius": 0.55,
        "front": 3.8, "rear": -3.0, "cab": [1.6, 3.8, 2.3], "roof": 3.2, "bullbar": True,
    },
    {  # Titan X: the heavy tractor, three driven axles
        "mass": 11000, "com": [0, 1.4, -0.3], "steer": [3.4], "drive": [-0.9, -2.1, -3.3],
        "radius": 0.55, "front": 4.5, "rear": -3.4, "cab": [2.0, 4.5, 2.6], "roof": 3.4,
        "stacks": True, "bullbar": True,
    },
]

# Trailers: the deck runs from TRAILER_FRONT back `length` metres; `decks` are (front z, rear z,
# bottom y, top y) of the solid parts, the nose over the truck at least 1.3 m up; `axles` carry the
# wheels. The longest is the hardest to take through a bend.
TRAILER_BUILD = [
    {"length": 11.3, "mass": 10000, "decks": [(5.5, -5.8, 1.3, 1.7)], "axles": [-3.6, -4.9],
     "radius": 0.5},
    {"length": 13.0, "mass": 11000, "decks": [(5.5, 2.3, 1.3, 1.9), (2.3, -7.5, 0.95, 1.3)],
     "axles": [-4.3, -5.5, -6.7], "radius": 0.45},
    {"length": 14.0, "mass": 10500, "decks": [(5.5, 1.5, 1.3, 1.75), (1.5, -8.5, 1.0, 1.4)],
     "axles": [-5.6, -6.9], "radius": 0.5},
    {"length": 16.0, "mass": 12000, "decks": [(5.5, -10.5, 1.3, 1.65)], "axles": [-7.3, -8.5, -9.7],
     "radius": 0.5},
    {"length": 14.5, "mass": 15000, "decks": [(5.5, 2.3, 1.3, 1.9), (2.3, -9.0, 1.0, 1.45)],
     "axles": [-4.4, -5.6, -6.8, -8.0], "radius": 0.45},
]
for _t in TRAILER_BUILD:
    assert abs(_t["decks"][0][0] - TRAILER_FRONT) < 1e-9 and abs(_t["decks"][-1][1] - (TRAILER_FRONT - _t["length"])) < 1e-9

# Metres from a truck's coupling to its bumper and to its tail, shortest and longest of all trucks;
# and from a trailer's kingpin to its tail, the longest.
TRUCK_NOSE = (min(b["front"] + 0.3 for b in TRUCK_BUILD) - COUPLING[2], max(b["front"] + 0.3 for b in TRUCK_BUILD) - COUPLING[2])
TRUCK_TAIL = (COUPLING[2] - max(b["rear"] for b in TRUCK_BUILD), COUPLING[2] - min(b["rear"] for b in TRUCK_BUILD))
TRAILER_TAIL = max(t["length"] for t in TRAILER_BUILD) - (TRAILER_FRONT - KINGPIN[2])
# Where the target lies, in metres from the road's end: driven in, the longest truck's bumper stops
# 1.5 m short of the end with its hitch point at the target's far side; backed in, the longest
# trailer's tail 1 m short of it with the hitch point at the target's near side.
PARK_SPOT_FORWARD = 1.5 + PARK_TOLERANCE + TRUCK_NOSE[1]
PARK_SPOT_BACKING = 1.0 + PARK_TOLERANCE + TRAILER_TAIL


def stiffness(wheel_count, per_six=30.0):
    """Spring rate per kilogram of body per wheel: the engine's default suits a truck on six wheels,
    and a body on more wheels gets softer springs so that each still sags about as far as on six.
    Trailers are a little softer again: parked, their landing gear is far from the axles, and the
    rearmost axle of a long group would hardly touch the ground."""
    return per_six * 6 / wheel_count


TRAILER_SPRINGS = 24.0


def spring_sag(axles, com_z, gear=(), per_six=30.0):
    """Static compression (metres) of each axle's springs on flat ground: equal springs, so the
    compression is linear along the body, and the weight and its moment balance."""
    zs = list(axles) + list(gear)
    u = [z - com_z for z in zs]
    # One side's springs carry half the weight: their compressions add up to g / (2 * rate).
    total = 9.81 / (2 * stiffness(2 * len(zs), per_six))
    su, szu, sz = sum(u), sum(z * w for z, w in zip(zs, u)), sum(zs)
    b = total / (len(zs) * szu / -su + sz)
    a = -b * szu / su
    return [a + b * z for z in zs]


def check_springs():
    """Every wheel carries enough weight to stay on the ground at rest: a wheel with a centimetre
    of sag flickers in and out of contact as the body settles."""
    for i, b in enumerate(TRUCK_BUILD):
        sag = spring_sag(b["steer"] + b["drive"], b["com"][2])
        assert min(sag) >= 0.03, "truck %d: an axle hardly touches the ground (%s)" % (i, sag)
    for i, b in enumerate(TRAILER_BUILD):
        sag = spring_sag(b["axles"], trailer_com_z(b), gear=[1.5], per_six=TRAILER_SPRINGS)
        assert min(sag) >= 0.03, "trailer %d: an axle hardly touches the ground (%s)" % (i, sag)


def trailer_com_z(build):
    # Nearer the axles than the kingpin: parked, the landing gear takes a little under half the load.
    axle_mid = sum(build["axles"]) / len(build["axles"])
    return axle_mid + 0.3 * (KINGPIN[2] - axle_mid)


def truck_path(i):
    return "/Trucks/Truck%d" % i


def trailer_path(i):
    return "/Trailers/Trailer%d" % i


DEPOT = "/Depot"


def marker_paths(prefix):
    return ["%s/%s%d" % (DEPOT, prefix, level) for level in range(1, LEVELS + 1)]


def wheel(name, x, z, radius, steered=False, driven=False, gear=False, visual=None):
    w = {"type": "Wheel", "Radius": radius, "SuspensionRest": 0.4}
    if steered:
        w["Steered"] = True
    if driven:
        w["Driven"] = True
        w["Handbrake"] = True
    if gear:
        w["LandingGear"] = True
    if visual:
        w["Visual"] = visual
    return node(name, [x, radius, z], components=[w])


def wheel_set(owner_path, prefix, axles, radius, wheel_mesh, **flags):
    """Wheel pairs on the given axles, each with a tyre that the wheel poses every frame, so it
    turns, steers and rides the suspension. The posed object is a holder; its child lays the
    cylinder's axis along the axle."""
    wheels, looks = [], []
    for a, z in enumerate(axles):
        for side, x in (("L", -1.0), ("R", 1.0)):
            name = "%s%d%s" % (prefix, a, side)
            wheels.append(wheel(name, x, z, radius, visual="%s/Tyres/%s" % (owner_path, name), **flags))
            looks.append(node(name, [x, radius, z], children=[
                node("Tyre", [0, 0, 0], components=[renderer(wheel_mesh, "Body")])]))
    return wheels, looks


# The chase camera per truck: its least height, distance and pitch, the view of the truck alone.
# Hitched to a trailer, the camera keeps a gap behind the rig's rear end and rises with the
# distance at the same ratio, so the cab shows over a trailer whose box stands taller than it.
CHASE_VIEW = [
    {"Hight": 6, "Distance": 14, "TpsPitchAngle": 10},
    {"Hight": 4.5, "Distance": 11, "TpsPitchAngle": 12},
    {"Hight": 4.5, "Distance": 11, "TpsPitchAngle": 12},
    {"Hight": 6.5, "Distance": 15, "TpsPitchAngle": 10},
    {"Hight": 6.5, "Distance": 15, "TpsPitchAngle": 10},
    {"Hight": 7, "Distance": 16, "TpsPitchAngle": 10},
]


def truck(i):
    truck_model, build = TRUCKS[i], TRUCK_BUILD[i]
    path = truck_path(i)
    paint = "Paint%d" % i
    cab_back, cab_front, cab_height = build["cab"]
    roof = build["roof"]
    front, rear = build["front"], build["rear"]
    chassis_len = front - rear
    cab_len = cab_front - cab_back
    import make_models  # the models of tools/make_models.py, which reads this script
    import vehicle_looks as looks
    # The first child is the driver's view of this truck's cab, placed at the driver's eyes: the
    # camera button shows it together with the shared cab interiors, which set-up seats in it, and
    # hides it again on its next press.
    driver_view = node("DriverView", make_models.driver_eye(i), active=False, children=[
        # Drawn over the chase camera while the view is on, seeing out through the cab's walls from
        # within.
        node("Eye", [0, 0, 0], [6, 0, 0],
             components=[{"type": "Camera", "FieldOfView": 70, "Depth": 1, "CullBackFaces": True,
                          "HiddenTag": looks.CAB_GLASS_TAG}]),
    ])
    # The truck's look: body (cab, chassis, tanks, stacks, kit) and lamps, made by tools/make_models.py.
    exterior = node("CabExterior", [0, 0, 0], children=looks.truck_body(i, "/Materials/"))
    parts = [
        part("Chassis", [0, 0.8, (front + rear) / 2], [2.4, 0.6, chassis_len], "Steel", tag="Vehicle", look=False),
        part("Cab", [0, 1.1 + (roof - 1.1 - 0.2) / 2, (cab_back + cab_front) / 2],
             [2.4, roof - 1.1 - 0.2, cab_len], paint, tag="Vehicle", look=False),
        # Touches nothing while the truck is on its wheels: on the ground it means the truck is over.
        part("Roof", [0, roof - 0.1, (cab_back + cab_front) / 2], [2.3, 0.2, cab_len - 0.2], paint, tag="Vehicle",
             extra=[{"type": "OnFall"}], look=False),
    ]
    if "bed" in build:
        b_rear, b_front = build["bed"]
        parts.append(part("TipperBed", [0, 1.9, (b_rear + b_front) / 2], [2.5, 1.5, b_front - b_rear], paint, tag="Vehicle",
                          look=False))
    extras = []
    mesh = looks.truck_wheel_mesh(i)
    steer, looks_s = wheel_set(path, "Front", build["steer"], build["radius"], mesh, steered=True)
    drive, looks_d = wheel_set(path, "Rear", build["drive"], build["radius"], mesh, driven=True)
    # On at night: the light, and the pool it throws on the road ahead.
    headlight = node("HeadLight", [0, 1.2, front + 0.2], active=False,
                     components=[{"type": "Light", "Intensity": 1.5, "Tint": [1, 0.95, 0.8, 1]}],
                     children=[looks.headlight_beam("/Materials/")])
    car = {
        "type": "CarController",
        "SuspensionStiffness": r(stiffness(2 * len(build["steer"] + build["drive"]))),
        "EngineForce": truck_model["power"] * 125,
        "ReverseForce": build["mass"] * 2.5,
        "MaxSpeed": r(truck_model["speed"] / 3.6),
        "Coupling": COUPLING,
    }
    return node(
        "Truck%d" % i, [0, 0, 0], tag="Vehicle", active=False,
        components=[
            {"type": "Rigidbody", "Mass": build["mass"], "CenterOfMass": build["com"], "NeverSleep": True},
            car,
            dict({"type": "CameraConfig"}, **CHASE_VIEW[i]),
            {
                "type": "Player",
                "HeadLight": path + "/HeadLight",
                "PlayerStartingPos": marker_paths("TruckStart"),
                "PlayerStartingPosParking": [DEPOT + "/TruckParkingStart"],
            },
        ],
        children=[driver_view, exterior] + parts + [headlight] + steer + drive + [node("Tyres", children=looks_s + looks_d)] + extras
        + [park_sensor(COUPLING, "Vehicle")],
    )


def cargo_models(t, path):
    """One model per menu cargo, each its own solid collider on the main deck, off until chosen."""
    build = TRAILER_BUILD[t]
    d_front, d_rear, _, d_top = build["decks"][-1]
    length = d_front - d_rear
    mid = (d_front + d_rear) / 2
    looks = {
        0: ("Logs", [2.2, 1.1, length * 0.8], "cylinder", "Timber"),
        1: ("Crates", [2.3, 1.5, length * 0.6], "box", "Crate"),
        2: ("Pipes", [2.2, 0.9, length * 0.85], "cylinder", "PipeSteel"),
        3: ("Transformer", [2.3, 2.0, min(4.0, length * 0.4)], "box", "Transformer"),
    }
    cargos = []
    for c in range(len(CARGOS)):
        name, size, mesh, material = looks[c]
        centre = [0, d_top + size[1] / 2 + 0.02, mid]
        cargos.append(node(
            "Cargo%d" % c, centre, active=False, tag="Trailer",
            components=[{"type": "BoxCollider", "Size": vec(size)},
                        {"type": "CargoHandler", "PlayHndler": HANDLER, "DropSound": "/Audio/CargoDrop"}],
            children=cargo_look(t, c),
        ))
    return cargos


def cargo_look(t, c):
    """The cargo's model (tools/make_models.py), none where the trailer hides its load."""
    import vehicle_looks as looks
    mesh = looks.cargo_mesh(t, c)
    return [node("Look", [0, 0, 0], components=[renderer(mesh, "Body")])] if mesh else None


def trailer(t):
    build = TRAILER_BUILD[t]
    path = trailer_path(t)
    decks = []
    for n, (f, b, lo, hi) in enumerate(build["decks"]):
        decks.append(part("Deck" if n == 0 else "LowDeck", [0, (lo + hi) / 2, (f + b) / 2], [2.5, hi - lo, f - b],
                          "TrailerSteel", tag="Trailer", look=False))
    main_front, main_rear, _, main_top = build["decks"][-1]
    import vehicle_looks as trailer_looks
    wheels, looks = wheel_set(path, "Axle", build["axles"], build["radius"], trailer_looks.trailer_wheel_mesh(t))
    legs = [wheel("Leg" + s, x, 1.5, 0.3, gear=True) for s, x in (("L", -1.0), ("R", 1.0))]
    # Stake posts along the deck: shown with the logs and the crates.
    stakes = [model("Stake%d%s" % (k, s), [x, main_top + 0.6, main_rear + 1 + k * (main_front - main_rear - 2) / 3],
                    [0.12, 1.2, 0.12], "box", "Steel")
              for k in range(4) for s, x in (("L", -1.2), ("R", 1.2))] if trailer_looks.stakes_shown(t) else []
    hitch = node("HitchPoint", [KINGPIN[0], KINGPIN[1], KINGPIN[2]],
                 components=[{"type": "TrailerAttachH"}],
                 children=[model("HitchMarker", [0, 2.5, 0], [0.6, 0.6, 0.6], "wedge", "HitchYellow", rotation=[180, 0, 0]),
                           model("Kingpin", [0, 0.05, 0], [0.2, 0.3, 0.2], "cylinder", "Steel")])
    attach = "%s/HitchPoint" % path
    import make_models
    body = {
        "type": "Trailer",
        "SuspensionStiffness": r(stiffness(2 * len(build["axles"]) + 2, TRAILER_SPRINGS)),
        # A box or a tank stands well above the deck's colliders: the chase camera frames its look.
        "DrawnTop": r(make_models.trailer(t).top()),
        "Kingpin": KINGPIN,
        "HitchSpeed": 2.5,
        "AutoHitch": True,
        "OnAttach": [{"target": attach, "type": "TrailerAttachH", "method": "OnTAttach"}, hitch_notice("OnHitched")],
        "OnDetach": [{"target": attach, "type": "TrailerAttachH", "method": "OnTDetach"}, hitch_notice("OnUnhitched")],
    }
    com_z = trailer_com_z(build)
    return node(
        "Trailer%d" % t, [0, 0, TRAILER_START_Z], tag="Trailer", active=False,
        components=[
            {"type": "Rigidbody", "Mass": build["mass"], "CenterOfMass": [0, 1.8, r(com_z)], "NeverSleep": True},
            body,
            {
                "type": "TrailerHandler",
                "TrailerStartingPos": marker_paths("TrailerStart"),
                "TrailerParkingPos": [DEPOT + "/TrailerParkingStart"],
                "FromCargoList": ["%s/Cargo/Cargo%d" % (path, c) for c in range(len(CARGOS))],
                "Cell": path + "/Stakes",
            },
        ],
        children=decks + [hitch] + wheels + legs
        + [node("Tyres", children=looks), node("Cargo", children=cargo_models(t, path)),
           node("Stakes", active=False, children=stakes or None),
           node("Looks", children=trailer_looks.trailer_body(t, "/Materials/")),
           park_sensor(KINGPIN, "Trailer")],
    )


def depot():
    """The start markers: one common pose for every level of both modes."""
    truck_at = {"position": [0, 0, 0]}
    trailer_at = {"position": [0, 0, TRAILER_START_Z]}
    children = [node("TruckStart%d" % level, **truck_at) for level in range(1, LEVELS + 1)]
    children += [node("TruckParkingStart", **truck_at)]
    children += [node("TrailerStart%d" % level, **trailer_at) for level in range(1, LEVELS + 1)]
    children += [node("TrailerParkingStart", **trailer_at)]
    return node("Depot", children=children)


# ---------------------------------------------------------------------------------------------
# Course geometry

def heading(psi):
    """Unit vector (x, z) of a heading in degrees."""
    a = math.radians(psi)
    return (math.sin(a), math.cos(a))


def right_of(psi):
    a = math.radians(psi)
    return (math.cos(a), -math.sin(a))


CONE_SPACING = 4.0
# Off-road courses are dirt tracks; the lot's lanes are fresh asphalt with painted lines.
ROAD_MATERIAL = {"Gravel": "Track", "Asphalt": "Lane"}
# The models of the hurdles that stand in the road or beside it (tools/make_models.py).
PROP_MESH = {"Rock": "props/rock", "ParkedCar": "props/parked_car", "Wall": "props/crate_wall"}
# What the failed panel says of each kind of failure zone and obstacle that has words of its own; the
# rest (the cone lines, the gates' wings) take the panel's words for their kind of failure.
FAILURE_REASONS = {"Water": "You drove into the water", "Drop": "You went off the road's edge",
                   "Rock": "You hit a rock", "ParkedCar": "You hit a parked car", "Wall": "You hit a wall"}
EDGE_HEIGHT = 1.5
GROUND_MARGIN = 4.0  # raised ground runs this much wider than the road, so its cones stand on it


class Course:
    """A level's layout: a road (centre line with widths and heights) whose two edges and both ends
    are cone lines, with ramps, bridges, gates, narrowings and failure zones along it, the target
    at its end, and the driving line the check follows."""

    def __init__(self, name, width, start=(0.0, -25.0), psi=0.0, surface="Gravel"):
        self.name = name
        self.surface = surface
        self.pts = [(start[0], start[1], 0.0)]
        self.widths = [width]
        self.open = []        # per segment: its edges are no cone lines (a bridge deck over water)
        self.deck = []        # per segment: a bridge deck, not raised ground
        self.psi = psi
        self.objects = []     # scenery and volumes, children of the level
        self.obstacles = []   # hurdle rectangles inside the road, for the check: (cx, cz, hw, hl, psi)
        self.failzones = []   # failure volumes at ground level, for the check
        self.final = None     # the target: where the hitch point stands, (cx, cz, hw, hl, psi)
        self.zone = None      # the bay the target lies in
        self.reverse = None   # after the forward line (if any), back straight this far
        self.forward = True   # False: the course is only the straight back from the depot
        self.counter = {}
        self.legs = None

    def uid(self, kind):
        self.counter[kind] = self.counter.get(kind, 0) + 1
        return "%s%d" % (kind, self.counter[kind])

    # -- the centre line

    def here(self):
        return self.pts[-1]

    def _add(self, x, z, y, width, open_edges=False, deck=False):
        self.pts.append((x, z, y))
        self.widths.append(width)
        self.open.append(open_edges)
        self.deck.append(deck)

    def straight(self, length, width=None, rise=0.0):
        x, z, y = self.here()
        d = heading(self.psi)
        w = self.widths[-1] if width is None else width
        self._add(x + d[0] * length, z + d[1] * length, y + rise, w)
        return self

    def turn(self, angle, radius, width=None):
        """A bend of `angle` degrees (positive to the right) on a centre-line radius, in chords of
        at most 7.5 degrees."""
        steps = max(2, int(math.ceil(abs(angle) / 7.5)))
        x, z, y = self.here()
        w = self.widths[-1] if width is None else width
        side = 1 if angle > 0 else -1
        rx, rz = right_of(self.psi)
        cx, cz = x + side * radius * rx, z + side * radius * rz
        for k in range(1, steps + 1):
            phi = self.psi + angle * k / steps
            px, pz = right_of(phi)
            self._add(cx - side * radius * px, cz - side * radius * pz, y, w)
        self.psi += angle
        return self

    def bridge(self, deck_length, deck_width, height=1.6, ramp=None, under="Water"):
        """Up a ramp, over a narrow deck with no cones (off its side is the failure zone beneath),
        and down again."""
        ramp = ramp or height / math.tan(math.radians(5.5))
        road = self.widths[-1]
        self.straight(ramp, rise=height)
        x, z, y = self.here()
        d = heading(self.psi)
        self._add(x + d[0] * deck_length, z + d[1] * deck_length, y, deck_width, open_edges=True, deck=True)
        # Back to the road's width at the deck's far end.
        self.straight(ramp, width=road, rise=-height)
        mid = (x + d[0] * deck_length / 2, z + d[1] * deck_length / 2)
        span = road + 36
        self.objects.append(block(
            self.uid(under), [mid[0], 0.1, mid[1]], [span, 1.0, deck_length], self.psi,
            material=under, tag="GameOver", trigger=True, extra=[failure_reason(under)]))
        for k in range(int(deck_length // 8) + 1):
            s = min(deck_length, k * 8.0)
            px, pz = x + d[0] * s, z + d[1] * s
            self.objects.append(model(self.uid("Pier"), [px, (height - 0.5) / 2, pz],
                                      [deck_width * 0.6, height - 0.5, 0.8], "box", "Concrete", [0, self.psi, 0]))
        return self

    def gate(self, opening, offset=0.0, barrier=True):
        """A gate across the road here: a barrier whose bar lifts when a vehicle drives in, or a
        pair of posts, with hurdle wings out to the cone lines either side of the opening."""
        x, z, y = self.here()
        w = self.widths[-1]
        rx, rz = right_of(self.psi)
        name = self.uid("Gate")
        children = []
        for side in (-1, 1):
            inner = offset + side * opening / 2
            outer = side * (w / 2 + 0.2)
            wing = abs(outer - inner)
            if wing > 0.05:
                c = (inner + outer) / 2
                self.obstacles.append((x + rx * c, z + rz * c, wing / 2, 0.4, self.psi))
                children.append(block("Wing%s" % ("L" if side < 0 else "R"), [x + rx * c, y + 1.0, z + rz * c],
                                      [wing, 2.0, 0.6], self.psi, material="Body", mesh="props/stripes", tag="Hurdle",
                                      trigger=True))
        if barrier:
            gx, gz = x + rx * offset, z + rz * offset
            children.append(node(
                "Barrier", [gx, y + 2.5, gz], [0, self.psi, 0], [opening, 5.0, 1.5], tag="barrier",
                components=[{"type": "BoxCollider", "IsTrigger": True},
                            {"type": "Animator", "Parameters": ["IsEnter"], "Controller": "barrier_gate"}]))
            # The bar has no collider: the gate's animation lifts it out of the way.
            children.append(model("Bar", [gx, y + 1.2, gz], [opening, 0.15, 0.15], "props/stripes", "Body",
                                  [0, self.psi, 0]))
        for side in (-1, 1):
            px = x + rx * (offset + side * (opening / 2 + 0.3))
            pz = z + rz * (offset + side * (opening / 2 + 0.3))
            children.append(model("Post%s" % ("L" if side < 0 else "R"), [px, y + 1.0, pz], [0.4, 2.0, 0.4],
                                  "props/post", "Body"))
        self.objects.append(node(name, children=children))
        return self

    def rock(self, side, depth, length=3.0, ahead=0.0, kind="Rock"):
        """An obstacle from one cone line into the road, `depth` metres deep, here (or `ahead`
        metres on). Side -1 is the left, 1 the right."""
        x, z, y = self.here()
        d = heading(self.psi)
        rx, rz = right_of(self.psi)
        w = self.widths[-1]
        c = side * (w / 2 - depth / 2)
        cx, cz = x + rx * c + d[0] * ahead, z + rz * c + d[1] * ahead
        self.obstacles.append((cx, cz, depth / 2, length / 2, self.psi))
        self.objects.append(block(self.uid(kind), [cx, y + 0.8, cz], [depth, 1.6, length], self.psi,
                                  material="Body", mesh=PROP_MESH[kind], tag="Hurdle", trigger=True,
                                  extra=[failure_reason(kind)]))
        return self

    def pond(self, side, distance, size=(18, 24), kind="Water"):
        """A failure zone beside the road: water or a drop-off, `distance` metres beyond the cones."""
        x, z, y = self.here()
        rx, rz = right_of(self.psi)
        w = self.widths[-1]
        c = side * (w / 2 + distance + size[0] / 2)
        cx, cz = x + rx * c, z + rz * c
        self.failzones.append((cx, cz, size[0] / 2, size[1] / 2, self.psi))
        ripples = [{"type": "AnimatedTextureUVs", "_uvTieX": 4, "_uvTieY": 4, "_fps": 8}] if kind == "Water" else []
        self.objects.append(block(self.uid(kind), [cx, y + 0.1, cz], [size[0], 1.0, size[1]], self.psi,
                                  material=kind, tag="GameOver", trigger=True,
                                  extra=ripples + [failure_reason(kind)]))
        return self

    def target(self, length, width=None):
        """The bay over the last `length` metres of the road, which ends in a straight, and in it
        the target: the place where the rig's hitch point stands when the rig is parked, and on the
        ground the place of the truck that puts it there. Driven into, the truck stops short of
        the road's end; backed into, the longest trailer's tail does."""
        x, z, y = self.here()
        d = heading(self.psi)
        w = (self.widths[-1] - 1.0) if width is None else width
        back = length / 2 + 1.5
        self.zone = (x - d[0] * back, z - d[1] * back, w / 2, length / 2, self.psi)
        spot = PARK_SPOT_FORWARD if self.forward else PARK_SPOT_BACKING
        cx, cz = x - d[0] * spot, z - d[1] * spot
        self.final = (cx, cz, PARK_TOLERANCE, PARK_TOLERANCE, self.psi)
        side = 2 * PARK_TOLERANCE
        self.objects.append(node("FinalStop", [cx, y + 3.0, cz], [0, self.psi, 0], [side, 6.0, side], [{
            "type": "BoxCollider", "IsTrigger": True, "Layer": TARGET_LAYER, "SeesLayers": 1 << SENSOR_LAYER}],
            tag="FinalStop"))
        # The painted place reaches from the target as far as the shortest truck does from its
        # hitch point, towards the road's end and back: a truck wholly inside it has its hitch
        # point inside the target.
        reach = (TRUCK_NOSE[0], TRUCK_TAIL[0]) if self.forward else (TRUCK_TAIL[0], TRUCK_NOSE[0])
        ahead, behind = PARK_TOLERANCE + reach[0], PARK_TOLERANCE + reach[1]
        mid = (behind - ahead) / 2
        mx, mz = cx - d[0] * mid, cz - d[1] * mid
        self.objects.append(model("TargetMark", [mx, y + 0.03, mz], [min(w, side + TRUCK_WIDTH), 1, ahead + behind],
                                  "plane", "TargetZone", [0, self.psi, 0]))
        arrow = model("TargetArrow", [mx, y + 7.0, mz], [1, 1.5, 1], "cone", "TargetZone", [180, self.psi, 0])
        arrow["components"].append({"type": "Oscillate", "height": 0.4, "speed": 2.5})
        self.objects.append(arrow)
        return self

    # -- what the line becomes

    def vertex_heading(self, i):
        def seg(k):
            (x1, z1, _), (x2, z2, _) = self.pts[k], self.pts[k + 1]
            return math.degrees(math.atan2(x2 - x1, z2 - z1))
        n = len(self.pts)
        if i == 0:
            return seg(0), 1.0
        if i == n - 1:
            return seg(n - 2), 1.0
        a, b = seg(i - 1), seg(i)
        turn = (b - a + 180) % 360 - 180
        return a + turn / 2, 1.0 / math.cos(math.radians(turn / 2))

    def edges(self):
        """The left and right edge lines, mitred at the vertices."""
        left, right = [], []
        for i, (x, z, y) in enumerate(self.pts):
            psi, miter = self.vertex_heading(i)
            w = self.widths[i]
            # A deck is its own width from end to end: the cone lines funnel up the ramp onto it.
            if i < len(self.deck) and self.deck[i]:
                w = self.widths[i + 1]
            elif i > 0 and self.deck[i - 1]:
                w = self.widths[i]
            rx, rz = right_of(psi)
            h = w / 2 * miter
            left.append((x - rx * h, z - rz * h, y))
            right.append((x + rx * h, z + rz * h, y))
        return left, right

    def ring(self):
        """The outline, left edge forwards then right edge back, with each edge's open flag."""
        left, right = self.edges()
        n = len(self.pts)
        ring = left + right[::-1]
        flags = [self.open[i] for i in range(n - 1)] + [False] + [self.open[i] for i in reversed(range(n - 1))] + [False]
        return ring, flags

    def build(self, scenery=True):
        objects = []
        ring, flags = self.ring()
        # Raised ground and bridge decks, segment by segment.
        left, right = self.edges()
        for i in range(len(self.pts) - 1):
            x1, z1, y1, x2, z2, y2, length, psi = self.segment(i)
            if y1 <= 0 and y2 <= 0:
                continue
            if self.deck[i]:
                objects.append(block(self.uid("Deck"), [(x1 + x2) / 2, y1 - 0.25, (z1 + z2) / 2],
                                     [self.widths[i], 0.5, length], psi, material="Planks", tag="Terrain"))
                continue
            width = self.bank_width(i)
            if abs(y2 - y1) < 1e-9:
                objects.append(block(self.uid("Bank"), [(x1 + x2) / 2, (y1 - 0.5) / 2, (z1 + z2) / 2],
                                     [width, y1 + 0.5, length + 0.6], psi, material=self.surface, tag="Terrain"))
                continue
            # A ramp: its top face runs exactly from one end's height to the other's, so there is a
            # bend at each end and no step.
            slope = math.degrees(math.atan2(y2 - y1, length))
            assert abs(slope) <= 6.01, "%s: ramp of %.1f degrees" % (self.name, slope)
            thick = 0.6
            a = math.radians(slope)
            d = heading(psi)
            nx, ny, nz = -math.sin(a) * d[0], math.cos(a), -math.sin(a) * d[1]
            cx = (x1 + x2) / 2 - nx * thick / 2
            cy = (y1 + y2) / 2 - ny * thick / 2
            cz = (z1 + z2) / 2 - nz * thick / 2
            objects.append(block(self.uid("Ramp"), [cx, cy, cz], [width, thick, math.hypot(length, y2 - y1)],
                                 psi, -slope, material=self.surface, tag="Terrain"))
        # Road surface.
        for _, (x, y, z), size, turn in self.road_planes():
            objects.append(model(self.uid("Road"), [x, y, z], size, "plane", ROAD_MATERIAL[self.surface], turn))
        # Cone lines: each a thin hurdle volume with cones along it.
        cones = []
        for k in range(len(ring)):
            if flags[k]:
                continue
            (x1, z1, y1), (x2, z2, y2) = ring[k], ring[(k + 1) % len(ring)]
            length = math.hypot(x2 - x1, z2 - z1)
            if length < 1e-6:
                continue
            psi = math.degrees(math.atan2(x2 - x1, z2 - z1))
            slope = math.degrees(math.atan2(y2 - y1, length))
            objects.append(block(self.uid("Edge"), [(x1 + x2) / 2, (y1 + y2) / 2 + EDGE_HEIGHT / 2, (z1 + z2) / 2],
                                 [0.3, EDGE_HEIGHT, math.hypot(length, y2 - y1)], psi, -slope,
                                 tag="Hurdle", trigger=True))
            count = max(1, int(length // CONE_SPACING))
            for c in range(count):
                f = (c + 0.5) / count
                cones.append(node("Cone", [x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, z1 + (z2 - z1) * f],
                                  components=[renderer("props/cone", "Body")]))
        for n, c in enumerate(cones):
            c["name"] = "Cone%d" % (n + 1)
        objects.append(node("Cones", children=cones))
        if scenery:
            objects += self.trees(ring)
        return objects + self.objects

    def segment(self, i):
        """Segment i of the centre line: its ends, its length across the ground and its heading."""
        (x1, z1, y1), (x2, z2, y2) = self.pts[i], self.pts[i + 1]
        return x1, z1, y1, x2, z2, y2, math.hypot(x2 - x1, z2 - z1), math.degrees(math.atan2(x2 - x1, z2 - z1))

    def bank_width(self, i):
        """The raised ground under segment i: wider than the road, so its cones stand on it."""
        return max(self.widths[i], self.widths[i + 1]) + GROUND_MARGIN

    def road_planes(self):
        """The road's surface, a plane a segment (decks are their own): segment, centre, size and turn."""
        for i in range(len(self.pts) - 1):
            if self.deck[i]:
                continue
            x1, z1, y1, x2, z2, y2, length, psi = self.segment(i)
            slope = math.degrees(math.atan2(y2 - y1, length))
            w = max(self.widths[i], self.widths[i + 1])
            yield (i, [(x1 + x2) / 2, (y1 + y2) / 2 + 0.02, (z1 + z2) / 2],
                   [w, 1, math.hypot(length, y2 - y1) + 0.5], [-slope, psi, 0])

    def road_cover(self):
        """The footprints of the road planes lying on the ground, a little inside their edges."""
        return [flat_cut.rectangle(x, z, w, length, psi, flat_cut.INSET)
                for i, (x, _, z), (w, _, length), (_, psi, _) in self.road_planes()
                if self.pts[i][2] == 0 and self.pts[i + 1][2] == 0]

    def ground_cover(self):
        """What hides the ground: the road on it, and the raised banks under the road. Not a ramp: it
        is a slab, and the ground shows beneath its high end."""
        cover = self.road_cover()
        for i in range(len(self.pts) - 1):
            x1, z1, y1, x2, z2, y2, length, psi = self.segment(i)
            if self.deck[i] or y1 <= 0 or abs(y2 - y1) > 1e-9:
                continue
            cover.append(flat_cut.rectangle((x1 + x2) / 2, (z1 + z2) / 2, self.bank_width(i), length, psi,
                                            flat_cut.INSET))
        return cover

    def trees(self, ring):
        """Scenery well outside the cones: a tree every so often, never on the road."""
        out = []
        left, right = self.edges()
        for side, line, sign in (("L", left, -1), ("R", right, 1)):
            for k in range(0, len(line) - 1, 3):
                (x1, z1, y1), (x2, z2, _) = line[k], line[k + 1]
                psi = math.degrees(math.atan2(x2 - x1, z2 - z1))
                rx, rz = right_of(psi)
                off = 9 + (k * 7 % 5)
                tx, tz = x1 + sign * rx * off, z1 + sign * rz * off
                if any(point_in_polygon((tx, tz), [(p[0], p[1]) for p in ring]) for _ in [0]):
                    continue
                n = self.uid("Tree")
                kind = "props/tree_pine" if (k // 3 + (sign > 0)) % 3 == 0 else "props/tree_broad"
                out.append(node(n, [tx, 0, tz], [0, (k * 47) % 360, 0], components=[renderer(kind, "Body")]))
        return out


# ---------------------------------------------------------------------------------------------
# The check: can every rig drive the course?

def point_in_polygon(p, poly):
    x, z = p
    inside = False
    n = len(poly)
    for i in range(n):
        x1, z1 = poly[i]
        x2, z2 = poly[(i + 1) % n]
        if (z1 > z) != (z2 > z):
            xc = x1 + (z - z1) * (x2 - x1) / (z2 - z1)
            if xc > x:
                inside = not inside
    return inside


def rect_corners(cx, cz, hw, hl, psi):
    d = heading(psi)
    rx, rz = right_of(psi)
    return [(cx + rx * sw * hw + d[0] * sl * hl, cz + rz * sw * hw + d[1] * sl * hl)
            for sw, sl in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def rects_overlap(a, b):
    """Separating-axis test of two rectangles (cx, cz, half width, half length, heading)."""
    ca, cb = rect_corners(*a), rect_corners(*b)
    for rect in (a, b):
        for axis in (heading(rect[4]), right_of(rect[4])):
            pa = [p[0] * axis[0] + p[1] * axis[1] for p in ca]
            pb = [p[0] * axis[0] + p[1] * axis[1] for p in cb]
            if max(pa) < min(pb) or max(pb) < min(pa):
                return False
    return True


def segments_cross(p1, p2, q1, q2):
    def orient(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    d1, d2 = orient(q1, q2, p1), orient(q1, q2, p2)
    d3, d4 = orient(p1, p2, q1), orient(p1, p2, q2)
    return (d1 > 0) != (d2 > 0) and (d3 > 0) != (d4 > 0)


class Footprint:
    """Where the rig's solid parts are, as rectangles, with a margin for the cone lines' thickness
    and for a driver who is not a machine."""

    MARGIN = 0.35

    def __init__(self, truck, trailer):
        self.truck = TRUCK_BUILD[truck]
        self.trailer = TRAILER_BUILD[trailer] if trailer is not None else None
        b = self.truck
        self.rear_axle = sum(b["drive"]) / len(b["drive"])
        self.wheelbase = b["steer"][0] - self.rear_axle
        if self.trailer:
            t = self.trailer
            self.trailer_base = KINGPIN[2] - sum(t["axles"]) / len(t["axles"])

    def rects(self, origin, psi, kingpin_psi):
        m = self.MARGIN
        b = self.truck
        d = heading(psi)
        mid = (b["front"] + 0.3 + b["rear"]) / 2
        out = [(origin[0] + d[0] * mid, origin[1] + d[1] * mid, TRUCK_WIDTH / 2 + m,
                (b["front"] + 0.3 - b["rear"]) / 2 + m, psi)]
        if self.trailer:
            c = (origin[0] + d[0] * COUPLING[2], origin[1] + d[1] * COUPLING[2])
            e = heading(kingpin_psi)
            front = TRAILER_FRONT - KINGPIN[2]
            back = front - self.trailer["length"]
            tm = (front + back) / 2
            out.append((c[0] + e[0] * tm, c[1] + e[1] * tm, TRAILER_WIDTH / 2 + m,
                        self.trailer["length"] / 2 + m, kingpin_psi))
        return out


class Line:
    """A polyline with arc-length lookup."""

    def __init__(self, pts):
        self.pts = pts
        self.s = [0.0]
        for (x1, z1), (x2, z2) in zip(pts, pts[1:]):
            self.s.append(self.s[-1] + math.hypot(x2 - x1, z2 - z1))
        self.length = self.s[-1]

    def at(self, s):
        s = min(max(s, 0.0), self.length)
        for i in range(len(self.pts) - 1):
            if self.s[i + 1] >= s:
                f = (s - self.s[i]) / max(1e-9, self.s[i + 1] - self.s[i])
                (x1, z1), (x2, z2) = self.pts[i], self.pts[i + 1]
                return (x1 + (x2 - x1) * f, z1 + (z2 - z1) * f)
        return self.pts[-1]

    def project(self, p, s0, window=20.0):
        best, best_s = None, s0
        for i in range(len(self.pts) - 1):
            if self.s[i + 1] < s0 - 2 or self.s[i] > s0 + window:
                continue
            (x1, z1), (x2, z2) = self.pts[i], self.pts[i + 1]
            dx, dz = x2 - x1, z2 - z1
            seg = dx * dx + dz * dz
            f = 0 if seg == 0 else max(0.0, min(1.0, ((p[0] - x1) * dx + (p[1] - z1) * dz) / seg))
            q = (x1 + dx * f, z1 + dz * f)
            dist = math.hypot(p[0] - q[0], p[1] - q[1])
            if best is None or dist < best:
                best, best_s = dist, self.s[i] + f * math.sqrt(seg)
        return best_s


STEER_LIMIT = 20.0  # degrees: full lock narrowed at the 4-5 m/s that a careful driver takes bends at
LOOKAHEAD = 8.0
CHECK_STEP = 0.4


def drive_check(course, truck, trailer):
    """Follows the course's driving line with the rig and returns the first fault, or None."""
    rig = Footprint(truck, trailer)
    ring, _ = course.ring()
    poly = [(p[0], p[1]) for p in ring]
    walls = []
    for a, b in zip(poly, poly[1:] + poly[:1]):
        walls.append((a, b, min(a[0], b[0]), max(a[0], b[0]), min(a[1], b[1]), max(a[1], b[1])))
    blocked = course.obstacles + course.failzones
    # Hitched and straight, as after backing the 1.5 m under the trailer.
    origin = (0.0, -HITCH_GAP)
    psi = 0.0
    kpsi = 0.0
    line = Line([(p[0], p[1]) for p in course.pts])
    s = line.project(origin, 0.0, window=1e9)
    reached = False

    def fault(where, everywhere=False):
        for rect in rig.rects(origin, psi, kpsi if trailer is not None else psi):
            corners = rect_corners(*rect)
            if everywhere:
                for c in corners:
                    if not point_in_polygon(c, poly):
                        return "leaves the course at (%.1f, %.1f) %s" % (c[0], c[1], where)
            xs, zs = [c[0] for c in corners], [c[1] for c in corners]
            x0, x1, z0, z1 = min(xs), max(xs), min(zs), max(zs)
            # Moving in small steps from a pose inside the outline, the rig can only get out by
            # crossing an edge.
            for a, b, wx0, wx1, wz0, wz1 in walls:
                if wx1 < x0 or wx0 > x1 or wz1 < z0 or wz0 > z1:
                    continue
                for k in range(4):
                    if segments_cross(corners[k], corners[(k + 1) % 4], a, b):
                        return "crosses a cone line at (%.1f, %.1f) %s" % (a[0], a[1], where)
            for o in blocked:
                if abs(o[0] - rect[0]) > 40 or abs(o[1] - rect[1]) > 40:
                    continue
                if rects_overlap(rect, o):
                    return "runs into an obstacle at (%.1f, %.1f) %s" % (o[0], o[1], where)
        return None

    def in_target():
        d = heading(psi)
        hitch = (origin[0] + d[0] * COUPLING[2], origin[1] + d[1] * COUPLING[2])
        return rects_overlap((hitch[0], hitch[1], SENSOR_RADIUS, SENSOR_RADIUS, psi), course.final)

    def move(step):
        nonlocal origin, psi, kpsi
        d = heading(psi)
        coupling = (origin[0] + d[0] * COUPLING[2], origin[1] + d[1] * COUPLING[2])
        origin = (origin[0] + d[0] * step, origin[1] + d[1] * step)
        if trailer is not None:
            d = heading(psi)
            new_c = (origin[0] + d[0] * COUPLING[2], origin[1] + d[1] * COUPLING[2])
            e = heading(kpsi)
            axle = (coupling[0] - e[0] * rig.trailer_base, coupling[1] - e[1] * rig.trailer_base)
            kpsi = math.degrees(math.atan2(new_c[0] - axle[0], new_c[1] - axle[1]))

    start_fault = fault("at the start", everywhere=True)
    if start_fault:
        return start_fault
    if in_target():
        return "starts in the target"
    for _ in range(int(3 * line.length / CHECK_STEP) + 100 if course.forward else 0):
        rear = (origin[0] + heading(psi)[0] * rig.rear_axle, origin[1] + heading(psi)[1] * rig.rear_axle)
        s = line.project(rear, s)
        # Stop with the bumper short of the cones that close the road.
        if s + rig.truck["front"] + 0.3 - rig.rear_axle >= line.length - 1.5:
            break
        goal = line.at(s + LOOKAHEAD)
        alpha = math.atan2(goal[0] - rear[0], goal[1] - rear[1]) - math.radians(psi)
        alpha = (alpha + math.pi) % (2 * math.pi) - math.pi
        delta = math.atan2(2 * rig.wheelbase * math.sin(alpha), LOOKAHEAD)
        delta = max(-math.radians(STEER_LIMIT), min(math.radians(STEER_LIMIT), delta))
        psi += math.degrees(CHECK_STEP * math.tan(delta) / rig.wheelbase)
        move(CHECK_STEP)
        f = fault("near s = %.0f m" % s)
        if f:
            return f
        if trailer is not None and abs((kpsi - psi + 180) % 360 - 180) > 60:
            return "jack-knifes near s = %.0f m" % s
        reached = reached or in_target()
    if course.reverse:
        # Straight back until the rig's tail is 2 m short of the cones that close the bay.
        end = course.pts[-1][:2]
        for _ in range(int(course.reverse / CHECK_STEP)):
            tail = rig.rects(origin, psi, kpsi)[-1]
            back = (tail[0] - heading(tail[4])[0] * tail[3], tail[1] - heading(tail[4])[1] * tail[3])
            if math.hypot(back[0] - end[0], back[1] - end[1]) < 2.0:
                break
            move(-CHECK_STEP)
            f = fault("backing")
            if f:
                return f
            reached = reached or in_target()
    if not reached:
        return "never reaches the target"
    return None


def check_course(course):
    rigs = [(t, None) for t in sorted(NO_TRAILER)]
    rigs += [(t, 3) for t in range(len(TRUCKS)) if t not in NO_TRAILER]
    rigs += [(0, k) for k in range(len(TRAILERS))]
    for truck_index, trailer_index in rigs:
        problem = drive_check(course, truck_index, trailer_index)
        if problem:
            rig = "truck %d" % truck_index + ("" if trailer_index is None else " with trailer %d" % trailer_index)
            raise SystemExit("%s cannot be driven: %s %s" % (course.name, rig, problem))


# ---------------------------------------------------------------------------------------------
# The canvas: in-play buttons, driving controls, overlays and panels

def call(method, arg=None):
    binding = {"target": HANDLER, "type": "PlayHandler", "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def sound():
    return call("OnButtonSound")


def play(name_arg, click=True):
    """The in-play dispatcher binding of a button name, after the click where a player expects one."""
    return ([sound()] if click else []) + [call("OnPlayUiButtons", name_arg)]


def button(name, x, y, w, h, label, bindings, sprite="ui/button", active=True, size=40, children=None):
    return menu.button(name, x, y, w, h, label, bindings, sprite, active, children, size)


PEDAL_TINTS = {"Throttle": [0.16, 0.52, 0.24, 0.85], "Brake": [0.7, 0.14, 0.12, 0.85],
               "Handbrake": [0.82, 0.46, 0.08, 0.85], "Hitch": [0.55, 0.45, 0.05, 0.85]}


def pedal(name, x, y, w, h, control, label):
    return {
        "name": name,
        "components": [
            rect(x, y, w, h),
            {"type": "Image", "SpriteName": "ui/pedal_" + control.lower(), "RaycastTarget": True,
             "Tint": PEDAL_TINTS.get(control, [0.14, 0.34, 0.6, 0.85])},
            {"type": "DrivingControl", "Control": control},
        ],
        "children": [text("Label", 0, 0, w, h, label, 36)],
    }


def pause_button():
    # The back key, a pad's Start and the window losing the focus press it as a tap would, so the
    # level pauses only while its button shows (not during the opening, a panel or the pause).
    pause = button("PauseBtn", 40, 40, 140, 140, "II", play("OnPauseClick"), "ui/button_pause")
    pause["components"].append({"type": "ButtonShortcut", "Back": True, "Pause": True, "FocusLost": True})
    return pause


def panel(name, title, children):
    # A dimmed backdrop that takes the clicks meant for the game beneath while a panel is up.
    return stretched(image(name, 0, 0, 1920, 1080, "ui/dim", [0, 0, 0, 0.7], raycast=True, active=False,
                           children=[anchored(child, CENTRE) for child in
                                     [image("Card", 560, 180, 800, 720, "ui/panel", [0.12, 0.14, 0.18, 0.95]),
                                      text("Title", 560, 210, 800, 100, title, 72)] + children]))


def banner(name, y, message, active=False, h=110):
    return anchored(image(name, 560, y, 800, h, "ui/notice", [0.1, 0.1, 0.1, 0.85], active=active,
                          children=[text("Message", 20, 10, 760, h - 20, message, 40)]), TOP)


def screen_buttons():
    # Off until the opening routine: while this layer is up the level is in play.
    controls = shares_spot(
        "Steering",
        # The arrows steer at the start; the steering wheel waits for "ChangeControl". Each sits in the
        # bottom-left corner for the left thumb, its buttons placed within it.
        anchored({"name": "ArrowsControl", "components": [rect(40, 800, 520, 240)],
                  "children": [pedal("Left", 20, 20, 200, 200, "Left", "<"),
                               pedal("Right", 280, 20, 200, 200, "Right", ">")]}, BOTTOM_LEFT),
        anchored({"name": "SteeringControl", "active": False, "components": [rect(60, 700, 360, 360)],
                  "children": [{"name": "Wheel", "components": [
                      rect(10, 10, 340, 340),
                      {"type": "Image", "SpriteName": "ui/steering_wheel", "RaycastTarget": True,
                       "Tint": [0.2, 0.2, 0.22, 0.85]},
                      {"type": "SteeringWheel", "MaxAngle": 270, "ReturnSpeed": 360}],
                      # The wheel is drawn turned as it steers: the spoke at the top shows how far.
                      "children": [image("Spoke", 150, 10, 40, 160, "ui/steering_spoke", [0.85, 0.85, 0.88, 0.9]),
                                   image("Hub", 120, 120, 100, 100, "ui/steering_hub", [0.1, 0.1, 0.12, 0.9])]}]},
                 BOTTOM_LEFT),
    ) + [
        # The pedals under the right thumb.
        anchored(pedal("Throttle", 1660, 780, 220, 260, "Throttle", "Go"), BOTTOM_RIGHT),
        anchored(pedal("Brake", 1420, 840, 200, 200, "Brake", "Brake"), BOTTOM_RIGHT),
        anchored(pedal("Handbrake", 1420, 620, 200, 180, "Handbrake", "Park"), BOTTOM_RIGHT),
        anchored(pedal("Hitch", 1660, 580, 220, 160, "Hitch", "Hitch"), BOTTOM_RIGHT),
    ]
    buttons = [
        pause_button(),
        anchored(button("HornBtn", 1560, 40, 140, 140, "Horn", play("OnHorn", click=False), "ui/button_horn", size=32),
                 TOP_RIGHT),
        anchored(button("CameraBtn", 1740, 40, 140, 140, "Cam", play("CameraCounter"), "ui/button_camera", size=32),
                 TOP_RIGHT),
    ] + shares_spot(
        # One of the two shows: the button for the control scheme not in use.
        "ControlScheme",
        anchored(button("ArrowB", 40, 560, 180, 110, "Arrows", play("ChangeControl"), "ui/button_arrows", active=False,
                        size=32), BOTTOM_LEFT),
        anchored(button("SteerB", 40, 560, 180, 110, "Wheel", play("ChangeControl"), "ui/button_wheel", size=32),
                 BOTTOM_LEFT),
    )
    return stretched({"name": "ScreenButtons", "active": False, "components": [rect(0, 0, 1920, 1080)],
                      "children": [level_caption(), target_pointer()] + controls + buttons})


def parking_indicator():
    return anchored(image("ParkingImage", 1460, 220, 420, 130, "ui/parking", [0.05, 0.3, 0.1, 0.85], active=False,
                 children=[text("Caption", 20, 10, 380, 50, "Parking", 36),
                           image("ParkingFillBack", 20, 70, 380, 40, "ui/bar_back", [0, 0, 0, 0.6]),
                           # Empty at load: the world rules raise it inside the target.
                           image("ParkingFillImage", 20, 70, 380, 40, "ui/bar_fill", [0.3, 0.9, 0.3, 1], fill=0)]),
                    TOP_RIGHT)


def pause_panel():
    return panel("PausePanel", "Paused", [
        button("ResumeBtn", 760, 360, 400, 120, "Resume", [sound(), call("OnResume")], "ui/button_play"),
        button("RestartBtn", 760, 520, 400, 120, "Restart", [sound(), call("OnRestart")]),
        button("HomeBtn", 760, 680, 400, 120, "Garage", [sound(), call("OnHome")], "ui/button_home"),
    ])


def complete_panel():
    return panel("ParkingLevelCompletedanel", "Level complete", [
        text("RewardLabel", 660, 330, 300, 80, "Reward", 48),
        text("RewardTextOnComplete", 960, 330, 300, 80, "0", 56, [1, 0.85, 0.2, 1]),
        button("NextLevelButton", 760, 440, 400, 120, "Next", [sound(), call("OnNext")], "ui/button_play"),
        button("RestartBtn", 600, 590, 340, 110, "Replay", [sound(), call("OnRestart")]),
        button("HomeBtn", 980, 590, 340, 110, "Garage", [sound(), call("OnHome")], "ui/button_home"),
        button("RateUsBtn", 600, 740, 340, 110, "Rate us", [sound(), call("RateUs")]),
        button("MoreGamesBtn", 980, 740, 340, 110, "More games", [sound(), call("MoreGames")]),
    ])


def game_over_panel():
    return panel("GameOverPanel", "Level failed", [
        # Written by the failure overlay's FailureReasonText as the level fails.
        text("Reason", 600, 320, 720, 80, "", 40, [1, 0.85, 0.2, 1]),
        button("RestartBtn", 760, 420, 400, 120, "Try again", [sound(), call("OnRestart")], "ui/button_play"),
        button("HomeBtn", 760, 580, 400, 120, "Garage", [sound(), call("OnHome")], "ui/button_home"),
    ])


def failure_overlay():
    # Tints the view and takes no clicks; the panels come above it. It is up from the moment the level
    # fails, so it is where the failed panel's reason is written.
    overlay = stretched(image("OverPanel", 0, 0, 1920, 1080, "ui/dim", [0.5, 0, 0, 0.35], active=False))
    overlay["components"].append({
        "type": "FailureReasonText", "Line": CANVAS + "/GameOverPanel/Reason",
        "FailureZone": "You drove into a failure zone", "Obstacle": "You hit a cone or a barrier",
        "CargoDropped": "The cargo fell off", "Fallen": "The truck rolled over"})
    return overlay


def spinner(name, caption):
    return anchored(image(name, 810, 440, 300, 200, "ui/notice", [0, 0, 0, 0.7], active=False,
                          children=[image("Ring", 100, 20, 100, 100, "ui/loading_ring"),
                                    text("Caption", 0, 130, 300, 60, caption, 36)]), CENTRE)


def tutorial():
    # A card at the left, between the pause button and the control switch, where it hides neither
    # the rig in the middle nor the road ahead of it. A press on it, or Enter (a pad's A: it takes
    # the focus while it shows), dismisses it for good.
    picture = anchored(image("TutorialImg", 40, 210, 520, 265, "ui/tutorial", [0.1, 0.12, 0.16, 0.9], raycast=True,
                             children=[text("Text", 20, 15, 480, 165,
                                            "Back up under the trailer to hitch it, then stop with the truck in the green zone. "
                                            "Cones, water and drops end the run.", 32, align="UpperLeft"),
                                       text("Close", 20, 195, 480, 55, "Tap or press Enter to close", 32,
                                            [1, 0.85, 0.2, 1])]), TOP_LEFT)
    picture["components"].append({"type": "Button", "TakesFocus": True, "OnClick": play("OnTutorialClick")})
    return picture


def play_handler():
    c = CANVAS
    fields = {
        "type": "PlayHandler",
        "AttachTruckIns": c + "/AttachTruckIns",
        "ArrowsControl": c + "/ScreenButtons/ArrowsControl",
        "SteeringControl": c + "/ScreenButtons/SteeringControl",
        "DemoCanvas": c + "/DemoCanvas",
        "ScreenButtons": c + "/ScreenButtons",
        "DashBoardCanvas": c + "/DashBoardCanvas",
        "DragPanel": c + "/DragPanel",
        "ArrowB": c + "/ScreenButtons/ArrowB",
        "SteerB": c + "/ScreenButtons/SteerB",
        "TutorialImg": c + "/TutorialImg",
        "SkyboxDay": mat("SkyboxDay"),
        "SkyboxNight": mat("SkyboxNight"),
        "GameOverSfx": "/Audio/GameOverSfx",
        "LevelCompleteSfx": "/Audio/LevelCompleteSfx",
        "RewardTextOnComplete": c + "/ParkingLevelCompletedanel/RewardTextOnComplete",
        "PausePanel": c + "/PausePanel",
        "ParkingLevelCompletedanel": c + "/ParkingLevelCompletedanel",
        "GameOverPanel": c + "/GameOverPanel",
        "WaitPanel": c + "/WaitPanel",
        "WaitPanelOver": c + "/WaitPanelOver",
        "OverPanel": c + "/OverPanel",
        "DirecLight": "/DirectionalLight",
        "ParkingEnv": "ParkingEnv",
        "Offroad": "Offroad",
        "AdvanceTruckInterior": "/Interiors/AdvanceTruckInterior",
        "RedTruckInterior": "/Interiors/RedTruckInterior",
        "NextLevelButton": c + "/ParkingLevelCompletedanel/NextLevelButton",
        "ParkingImage": c + "/ParkingImage",
        "Levels": ["/OffroadLevels/Level%d" % level for level in range(1, LEVELS + 1)],
        "ParkingLevels": ["ParkingLevel%d" % level for level in range(1, LEVELS + 1)],
        "Trailers": [trailer_path(t) for t in range(len(TRAILERS))],
        "Night": [0.12, 0.14, 0.28, 1],
        "Day": [0.5, 0.52, 0.56, 1],
        "ParkingFillImage": c + "/ParkingImage/ParkingFillImage",
        "leveltoplay": 0,
        "cameracount": 0,
        "WhichPanelNo": 0,
        "TruckLevels": [truck_path(i) for i in range(len(TRUCKS))],
        "ButtonSound": "/Audio/ButtonSound",
        "HornMusic": "/Audio/HornMusic",
        "NotifiS": "/Audio/NotifiS",
        "TH": None,
        "RateUsLink": menu.LINKS["RateUsLink"],
        "MoreGamesLink": menu.LINKS["MoreGamesLink"],
    }
    return fields


def speed_readout():
    """The player's truck's speed in km/h, kept up to date by its SpeedReadout, with the gear mark
    (D, R or N) at its right."""
    readout = text("Speed", 0, 20, 400, 90, "0", 64)
    readout["components"].append({"type": "SpeedReadout", "Gear": CANVAS + "/DashBoardCanvas/Gear"})
    return readout


def cab_readout():
    """The driver's view's own speed readout, small over the cab's dashboard, while the dashboard
    panel is away (the camera button's first step hides it)."""
    panel = CANVAS + "/CabReadout/Panel"
    speed = text("Speed", 0, 0, 200, 90, "0", 56)
    speed["components"].append({"type": "SpeedReadout", "Gear": panel + "/Gear"})
    readout = anchored(image("Panel", 810, 960, 300, 90, "ui/dashboard", [0, 0, 0, 0.5], active=False,
                             children=[speed, text("Gear", 200, 0, 100, 90, "N", 48, [1, 0.85, 0.2, 1])]), BOTTOM)
    return stretched(node("CabReadout", components=[rect(0, 0, 1920, 1080), {
        "type": "CabReadout", "Interior": "/Interiors/AdvanceTruckInterior", "Dashboard": CANVAS + "/DashBoardCanvas",
        "InPlay": CANVAS + "/ScreenButtons", "Readout": panel}], children=[readout]))


def gear_mark():
    return text("Gear", 300, 25, 80, 80, "N", 56, [1, 0.85, 0.2, 1])


def level_caption():
    """The mode and number of the level in play, between the pause button and the goal banner."""
    caption = text("Caption", 0, 0, 340, 100, "", 40)
    caption["components"].append({"type": "LevelCaption", "OffroadName": "Off-road", "ParkingName": "Parking"})
    return anchored(image("LevelCaption", 200, 40, 340, 100, "ui/notice", [0.1, 0.1, 0.1, 0.6], children=[caption]),
                    TOP_LEFT)


def target_pointer():
    """The badge that points to the target and names its distance. It keeps to the middle band of
    the screen, centred on it: below the top row's buttons and the notices under the goal banner,
    above the pedals and the steering."""
    p = CANVAS + "/ScreenButtons/TargetPointer"
    # The arrow's steps are laid out by the pointer for the way it points.
    steps = [image("Step%d" % (k + 1), 0, 0, 0, 0, "ui/arrow", [1, 0.85, 0.2, 1]) for k in range(5)]
    badge = image("Badge", 860, 400, 200, 80, "ui/notice", [0.05, 0.25, 0.1, 0.75], children=[
        node("Arrow", components=[rect(10, 15, 50, 50)], children=steps),
        text("Distance", 60, 0, 140, 80, "", 40)])
    # The pointer covers the in-play layer: it places the badge on the whole canvas itself.
    return node("TargetPointer", components=[{
        "type": "TargetPointer", "Badge": p + "/Badge", "Arrow": p + "/Badge/Arrow", "Distance": p + "/Badge/Distance",
        "AreaX": 230, "AreaY": 280, "AreaWidth": 1460, "AreaHeight": 290, "Above": 9}], children=[badge])


def canvas():
    return {
        "name": "Canvas",
        "components": [{"type": "Canvas"}, play_handler(), {"type": "ControlSwitch"}],
        # Drawing order: later children are on top. The tutorial card sits where no in-play button
        # is, so it covers none of them while it waits.
        "children": [
            stretched(image("DragPanel", 0, 0, 1920, 1080, "", [1, 1, 1, 0], raycast=True)),
            anchored(image("DashBoardCanvas", 760, 900, 400, 170, "ui/dashboard", [0, 0, 0, 0.5],
                           children=[speed_readout(), gear_mark(), text("Unit", 0, 110, 400, 50, "km/h", 32)]), BOTTOM),
            screen_buttons(),
            cab_readout(),
            anchored(image("DemoCanvas", 560, 40, 800, 100, "ui/notice", [0.1, 0.1, 0.1, 0.6], active=False,
                           children=[text("Goal", 20, 10, 760, 80, "Stop the truck in the green zone", 40)]), TOP),
            tutorial(),
            banner("AttachTruckIns", 160, "Back up slowly under the trailer to hitch it"),
            hitch_notices(),
            parking_indicator(),
            failure_overlay(),
            spinner("WaitPanelOver", "Level failed"),
            spinner("WaitPanel", "Please wait"),
            pause_panel(),
            complete_panel(),
            game_over_panel(),
        ],
    }


# ---------------------------------------------------------------------------------------------
# Materials, sounds, light, camera, interiors

MATERIALS = [
    ("SkyboxDay", "sky/day", None), ("SkyboxNight", "sky/night", None),
    ("Dirt", "ground/dirt", [0.55, 0.45, 0.32, 1]), ("Gravel", "ground/gravel", [0.62, 0.6, 0.55, 1]),
    ("Grass", "ground/grass", [0.3, 0.55, 0.25, 1]), ("Asphalt", "ground/asphalt", [0.22, 0.22, 0.24, 1]),
    ("Track", "ground/track", [0.5, 0.42, 0.3, 1]), ("Lane", "ground/asphalt", [0.15, 0.15, 0.17, 1]), ("Concrete", "ground/concrete", [0.55, 0.55, 0.53, 1]),
    ("Planks", "ground/planks", [0.5, 0.35, 0.2, 1]),
    # A 4 x 4 sprite sheet of ripples, stepped by the ponds' sheet animation.
    ("Water", "ground/water_sheet", [0.15, 0.35, 0.6, 0.8]), ("Flag", "props/flag_sheet", None),
    ("Drop", "ground/drop", [0.08, 0.06, 0.05, 1]), ("Mud", "ground/mud", [0.3, 0.22, 0.12, 1]),
    ("Cone", "props/cone", [1, 0.45, 0.05, 1]), ("Rock", "props/rock", [0.45, 0.43, 0.4, 1]),
    ("Stripe", "props/stripe", [0.9, 0.1, 0.1, 1]), ("Bark", "props/bark", [0.35, 0.25, 0.15, 1]),
    ("Leaves", "props/leaves", [0.15, 0.45, 0.15, 1]), ("TargetZone", "props/target", [0.2, 0.9, 0.3, 0.5]),
    ("LineWhite", "props/line", [0.95, 0.95, 0.95, 1]), ("LineYellow", "props/line", [1, 0.85, 0.1, 1]),
    ("ParkedCar", "props/car", [0.3, 0.4, 0.6, 1]), ("Wall", "props/wall", [0.6, 0.55, 0.5, 1]),
    ("Barrel", "props/barrel", [0.7, 0.15, 0.1, 1]), ("Crate", "cargo/crate", [0.65, 0.5, 0.3, 1]),
    ("Timber", "cargo/timber", [0.55, 0.38, 0.2, 1]), ("PipeSteel", "cargo/pipes", [0.5, 0.52, 0.55, 1]),
    ("Transformer", "cargo/transformer", [0.2, 0.35, 0.3, 1]),
    ("Steel", "vehicles/steel", [0.3, 0.3, 0.32, 1]), ("TrailerSteel", "trailers/steel", [0.4, 0.42, 0.45, 1]),
    ("Chrome", "vehicles/chrome", [0.85, 0.85, 0.9, 1]), ("Glass", "vehicles/glass", [0.4, 0.55, 0.65, 0.6]),
    ("Rubber", "vehicles/rubber", [0.08, 0.08, 0.08, 1]), ("HitchYellow", "props/hitch", [1, 0.8, 0.1, 1]),
    ("Interior", "vehicles/interior", [0.2, 0.18, 0.16, 1]), ("InteriorRed", "vehicles/interior", [0.5, 0.1, 0.1, 1]),
] + [("Paint%d" % i, "trucks/paint", t["paint"]) for i, t in enumerate(TRUCKS)]

# Lamps of the scenery: an emission of their own, which the window draws unlit.
LAMP_MATERIALS = [
    {"name": "StreetLamp", "Tint": [0.9, 0.88, 0.8, 1], "Emission": [1.0, 0.85, 0.55, 1]},
    {"name": "CityLights", "Tint": [0.35, 0.36, 0.4, 1], "Emission": [0.95, 0.8, 0.45, 1]},
    {"name": "Moon", "Tint": [0.55, 0.6, 0.7, 1], "Emission": [0.75, 0.78, 0.85, 1]},
]


# Metres of ground one repeat of a surface's texture covers; the others stretch theirs over each face.
TILING = {"Dirt": 4, "Gravel": 3, "Grass": 6, "Asphalt": 4, "Track": 4, "Concrete": 4, "Planks": 2, "Water": 8,
          "Drop": 4, "Mud": 3, "Wall": 3, "Rock": 2, "Leaves": 2, "Bark": 1, "LineWhite": 2, "LineYellow": 2,
          "Stripe": 1.5, "TargetZone": 4}


def materials():
    def material(name, texture, tint):
        component = {"type": "Material", "MainTexture": texture}
        if tint:
            component["Tint"] = tint
        if name in TILING:
            component["TextureTiling"] = TILING[name]
        return {"name": name, "components": [component]}

    import vehicle_looks as looks
    return node("Materials", children=[material(*m) for m in MATERIALS] + looks.material_nodes(LAMP_MATERIALS))


def audio():
    def source(name, clip, **extra):
        return {"name": name, "components": [dict({"type": "AudioSource", "Clip": clip}, **extra)]}

    return node("Audio", children=[
        source("ButtonSound", "sounds/click.wav"),
        source("HornMusic", "sounds/horn.wav"),
        source("NotifiS", "sounds/notification.wav"),
        source("GameOverSfx", "sounds/game_over.wav"),
    ] + driving_audio(source), components=[driving_sounds()])


def driving_audio(source):
    """The sounds of the drive itself: level end, cargo, hitch, and the loops that DrivingSounds runs."""
    return [
        source("LevelCompleteSfx", "sounds/level_complete.wav"),
        source("CargoDrop", "sounds/cargo_drop.wav"),
        source("HitchClick", "sounds/hitch_click.wav", Volume=0.8),
        source("EngineSound", "sounds/engine_loop.wav", Loop=True, Volume=0.35, Pitch=0.75),
        source("TyreSound", "sounds/tyre_skid.wav", Loop=True, Volume=0),
        source("OffroadAmbience", "sounds/wind.wav", Loop=True, Volume=0.4),
        source("ParkingAmbience", "sounds/yard.wav", Loop=True, Volume=0.4),
    ]


def driving_sounds():
    return {"type": "DrivingSounds", "EngineSound": "/Audio/EngineSound", "TyreSound": "/Audio/TyreSound",
            "OffroadAmbience": "/Audio/OffroadAmbience", "ParkingAmbience": "/Audio/ParkingAmbience"}


HITCH_NOTICES = CANVAS + "/HitchNotices"


def hitch_notice(method):
    """The notice of a hitch or an unhitch, which plays the hitch's click as it shows."""
    return {"target": HITCH_NOTICES, "type": "HitchNotice", "method": method}


def hitch_notices():
    # In the hitch instruction's place, which the hitch takes down for good.
    return node("HitchNotices", components=[{
        "type": "HitchNotice", "HitchedNotice": HITCH_NOTICES + "/Hitched", "UnhitchedNotice": HITCH_NOTICES + "/Unhitched",
        "HitchSound": "/Audio/HitchClick", "Instruction": CANVAS + "/AttachTruckIns"}],
        children=[banner("Hitched", 160, "Trailer hitched"), banner("Unhitched", 160, "Trailer unhitched")])


def interiors():
    # Laid out from the driver's eyes (x right, y up, z ahead): the driving scene seats them in the
    # driver's view of the truck being driven, so they fit every cab. The one holds the dashboard
    # across the cab below the windscreen, the other the steering wheel in the driver's hands; both
    # show at the bottom of the view and leave the road ahead clear.
    dashboard = node("AdvanceTruckInterior", [0, 0, 0], active=False, children=[
        model("Dashboard", [0.55, -0.62, 0.8], [2.3, 0.64, 0.4], "box", "Interior"),
        model("Gauges", [0, -0.295, 0.68], [0.44, 0.02, 0.1], "box", "Steel"),
    ])
    wheel = node("RedTruckInterior", [0, 0, 0], active=False, children=[
        model("Wheel", [0, -0.44, 0.55], [0.42, 0.035, 0.42], "cylinder", "Rubber", rotation=[60, 0, 0]),
        model("Hub", [0, -0.445, 0.555], [0.12, 0.05, 0.12], "cylinder", "InteriorRed", rotation=[60, 0, 0]),
        model("Column", [0, -0.5, 0.63], [0.06, 0.2, 0.06], "cylinder", "Interior", rotation=[60, 0, 0]),
    ])
    return node("Interiors", children=[dashboard, wheel])


def camera():
    # Behind and above the default truck with its trailer in view.
    return node("Camera", [0, 5, -15], [18, 0, 0], tag="MainCamera", components=[
        {"type": "ChaseCamera", "Height": 6, "Distance": 14, "Pitch": 10, "Sharpness": 6, "RearGap": 10,
         "LookAhead": 0.5, "MaxLookAhead": 5, "Radius": 0.4},
        {"type": "Camera", "FieldOfView": 60}])


# ---------------------------------------------------------------------------------------------
# Environments: the ground and scenery a mode shares, copied in when the level is built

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


# ---------------------------------------------------------------------------------------------
# Looks of the environments and levels: models only, no collider (tools/make_models.py writes the
# shared ones; the levels' own are written here, from their courses)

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
    lot's lanes and bays, fences along the off-road tracks."""
    import make_models as kit
    m = kit.Model(kit.colours(rut=[0.33, 0.25, 0.16], line=[0.95, 0.95, 0.92], centre=[1.0, 0.82, 0.1],
                              wood=[0.48, 0.34, 0.2]))
    ring, _ = course.ring()
    poly = [(p[0], p[1]) for p in ring]
    parking = course.surface == "Asphalt"
    for i in range(len(course.pts) - 1):
        if course.deck[i]:
            continue
        (x1, z1, y1), (x2, z2, y2) = course.pts[i], course.pts[i + 1]
        length = math.hypot(x2 - x1, z2 - z1)
        if length < 1e-6:
            continue
        psi = math.degrees(math.atan2(x2 - x1, z2 - z1))
        slope = math.degrees(math.atan2(y2 - y1, length))
        rx, rz = right_of(psi)
        w = min(course.widths[i], course.widths[i + 1])
        mid = ((x1 + x2) / 2, (y1 + y2) / 2 + 0.03, (z1 + z2) / 2)
        turn = [-slope, psi, 0]
        if parking:
            for side in (-1, 1):
                off = side * (w / 2 - 0.5)
                m.box([mid[0] + rx * off, mid[1], mid[2] + rz * off], [0.15, 0.01, length + 0.2], "line", turn)
            d = heading(psi)
            for k in range(int(length // 6)):
                s0 = k * 6 + 1.5 - length / 2 + 1.5
                m.box([mid[0] + d[0] * s0, mid[1], mid[2] + d[1] * s0], [0.15, 0.01, 3.0], "centre", turn)
        else:
            for off in (-1.0, 1.0):
                m.box([mid[0] + rx * off, mid[1], mid[2] + rz * off], [0.55, 0.01, length + 0.3], "rut", turn)
    if parking:
        bay_lines(m, course)
    else:
        fences(m, course, poly)
    LEVEL_MODELS[mesh] = m
    return look("Dressing", mesh)


DEPOT_PAD = (-7.0, -26.0, 7.0, 10.0)  # the off-road depot's concrete apron: x0, z0, x1, z1
GROUND = {"offroad": (0.0, 0.0), "parking": (0.0, 30.0)}  # the centre of each environment's ground
GROUND_SIZE = 900.0
WHITE = [1.0, 1.0, 1.0]  # a textured surface's own colours


def box_corners(x0, z0, x1, z1):
    return [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]


def surface(mesh, y, pieces, colour):
    """A model of flat pieces at height y in one colour (the material's texture runs on across
    them), grown at their seams so that they overlap."""
    import make_models as kit
    m = kit.Model(kit.colours(surface=colour))
    for piece in pieces:
        poly = flat_cut.grown(piece)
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
    import make_models as kit
    lot = box_corners(*kit.LOT)
    surface("levels/parking%d_lot" % level, 0.01, flat_cut.cut_round(lot, course.road_cover()), kit.ASPHALT)
    return look("LotSurface", "levels/parking%d_lot" % level)


def parking_ground():
    """The grass round the lot, the same for every parking course."""
    import make_models as kit
    surface("levels/parking_ground", 0.0, flat_cut.cut_round(ground_square("parking"), [box_corners(*kit.LOT)]),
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
            m.box([cx + rx * side * hw, 0.035, cz + rz * side * hw], [0.18, 0.01, 2 * hl], "line", [0, psi, 0])
        for end in (-1, 1):
            m.box([cx + d[0] * end * hl, 0.035, cz + d[1] * end * hl], [2 * hw + 0.18, 0.01, 0.18], "line", [0, psi, 0])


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


# ---------------------------------------------------------------------------------------------
# The levels
#
# Each course starts at the depot (the road's first 25 m, behind and under the parked rig) and
# gets harder level by level: longer, narrower, with tighter bends and gates, raised ground and
# narrow bridges. Bends keep a centre-line radius of at least 24 m, which a rig with its longest
# trailer takes at a careful pace; slopes stay under 6 degrees so the weakest truck pulls the
# heaviest trailer up them.

def drop_offs(c, side_gap=1.0, depth=14.0):
    """Failure zones along both sides of every raised stretch, just beyond its raised ground."""
    for i in range(len(c.pts) - 1):
        (x1, z1, y1), (x2, z2, y2) = c.pts[i], c.pts[i + 1]
        if c.deck[i] or y1 < 1.0 or y2 < 1.0:
            continue
        length = math.hypot(x2 - x1, z2 - z1)
        psi = math.degrees(math.atan2(x2 - x1, z2 - z1))
        rx, rz = right_of(psi)
        w = max(c.widths[i], c.widths[i + 1]) / 2 + GROUND_MARGIN / 2 + side_gap + depth / 2
        for side in (-1, 1):
            cx, cz = (x1 + x2) / 2 + side * rx * w, (z1 + z2) / 2 + side * rz * w
            c.failzones.append((cx, cz, depth / 2, length / 2, psi))
            c.objects.append(block(c.uid("Drop"), [cx, 0.1, cz], [depth, 1.0, length], psi,
                                   material="Drop", tag="GameOver", trigger=True, extra=[failure_reason("Drop")]))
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


# ---------------------------------------------------------------------------------------------
# The driving line, as markers a driver that is not a person follows

# Paces in metres per second: a careful driver's cruise, the sideways pull he takes a bend at (so a
# bend of radius R is taken at sqrt(pull * R)), and the pace through gates, over bridges, past
# rocks and into a bay. Each slow stretch holds from a little before its feature until the whole
# rig (truck and longest trailer) has passed it.
ROUTE_CRUISE = {"offroad": 7.0, "parking": 5.0}
ROUTE_BEND_PULL = 0.9
ROUTE_GATE = 3.5
ROUTE_DECK = 4.0
ROUTE_ROCK = 4.0
ROUTE_BAY = 3.0
ROUTE_REVERSE = 1.8
ROUTE_BEFORE = 4.0
ROUTE_RIG = 24.0


def route_line(course, cuts):
    """The centre line's vertices, with points added at the distances `cuts` along it; each point
    with its distance along."""
    line = Line([(p[0], p[1]) for p in course.pts])
    out = [(p, line.s[i]) for i, p in enumerate(course.pts)]
    for cut in cuts:
        if cut <= 0 or cut >= line.length or any(abs(cut - s) < 0.5 for _, s in out):
            continue
        i = max(k for k in range(len(course.pts) - 1) if line.s[k] <= cut)
        (x1, z1, y1), (x2, z2, y2) = course.pts[i], course.pts[i + 1]
        f = (cut - line.s[i]) / max(1e-9, line.s[i + 1] - line.s[i])
        out.append(((x1 + (x2 - x1) * f, z1 + (z2 - z1) * f, y1 + (y2 - y1) * f), cut))
    return sorted(out, key=lambda p: p[1])


def route_features(course):
    """(distance along the line, pace) of every place that asks for a slower pace."""
    line = Line([(p[0], p[1]) for p in course.pts])
    s_at = [line.s[i] for i in range(len(course.pts))]
    features = []
    for i in range(1, len(course.pts) - 1):
        (x0, z0, _), (x1, z1, _), (x2, z2, _) = course.pts[i - 1], course.pts[i], course.pts[i + 1]
        a, b = math.atan2(x1 - x0, z1 - z0), math.atan2(x2 - x1, z2 - z1)
        turn = abs((b - a + math.pi) % (2 * math.pi) - math.pi)
        if turn > math.radians(1):
            chord = math.hypot(x2 - x1, z2 - z1)
            radius = chord / (2 * math.sin(turn / 2))
            features.append((s_at[i], math.sqrt(ROUTE_BEND_PULL * radius)))
    for i, deck in enumerate(course.deck):
        if deck:
            features.append((s_at[i], ROUTE_DECK))
            features.append((s_at[i + 1], ROUTE_DECK))
    for i in range(1, len(course.pts)):
        # A narrow road that is no bridge deck: a bay.
        if course.widths[i] < 7.5 and not course.deck[i - 1]:
            features.append((s_at[i], ROUTE_BAY))
    for o in course.objects:
        name = o.get("name", "")
        if name.startswith("Gate"):
            posts = [c["position"] for c in o["children"] if c["name"] in ("PostL", "PostR")]
            mid = ((posts[0][0] + posts[1][0]) / 2, (posts[0][2] + posts[1][2]) / 2)
            features.append((line.project(mid, 0.0, window=1e9), ROUTE_GATE))
        elif name.startswith("Rock"):
            features.append((line.project((o["position"][0], o["position"][2]), 0.0, window=1e9), ROUTE_ROCK))
    return features


def route_markers(course, mode):
    """The level's driving line as RoutePoint markers, in driving order: forward along the road,
    or straight back down it where the bay lies behind the depot. Each marker's pace holds until
    the next marker; a driver brakes ahead of a slower one."""
    reverse = not course.forward
    cruise = ROUTE_CRUISE[mode]
    features = route_features(course)
    cuts = [c for fs, _ in features for c in (fs - ROUTE_BEFORE, fs + ROUTE_RIG)]
    points = []
    for n, ((x, z, y), s) in enumerate(route_line(course, cuts)):
        # A point's pace holds from it to the next point.
        pace = ROUTE_REVERSE if reverse else cruise
        for fs, fpace in features:
            if fs - ROUTE_BEFORE <= s + 0.01 < fs + ROUTE_RIG:
                pace = min(pace, fpace)
        marker = {"type": "RoutePoint", "Speed": r(pace)}
        if reverse:
            marker["Reverse"] = True
        points.append(node("Waypoint%d" % (n + 1), [x, y, z], components=[marker]))
    return node("Route", children=points)


# ---------------------------------------------------------------------------------------------
# The scene

def scene():
    check_springs()
    off = offroad_courses()
    park = parking_courses()
    for c in off + park:
        validate(c)
    levels = [node("Level%d" % (k + 1), active=False,
                   children=c.build() + [route_markers(c, "offroad"), level_look(c, "levels/offroad%d" % (k + 1))]
                   + offroad_ground(c, k + 1))
              for k, c in enumerate(off)]
    parking_trees = [node("ParkingLevel%d" % (k + 1),
                          children=c.build(scenery=False) + [route_markers(c, "parking"),
                                                             level_look(c, "levels/parking%d" % (k + 1)),
                                                             parking_lot(c, k + 1)])
                     for k, c in enumerate(park)]
    for c, tree in zip(off + park, levels + parking_trees):
        missing = {"FinalStop", "Hurdle", "GameOver", "Terrain"} - tags_in(tree)
        # Flat courses stand on their environment's ground.
        missing.discard("Terrain")
        assert not missing, "%s has no %s" % (c.name, ", ".join(sorted(missing)))
    templates = {"Offroad": offroad_env(), "ParkingEnv": parking_env()}
    for k, tree in enumerate(parking_trees):
        templates["ParkingLevel%d" % (k + 1)] = tree
    return {
        "fixedStep": FIXED_STEP,
        "objects": [
            canvas(),
            node("Trucks", children=[truck(i) for i in range(len(TRUCKS))]),
            node("Trailers", children=[trailer(t) for t in range(len(TRAILERS))]),
            node("OffroadLevels", children=levels),
            depot(),
            interiors(),
            camera(),
            node("DirectionalLight", rotation=[50, -30, 0], components=[{"type": "Light", "Intensity": 1.0}]),
            materials(),
            audio(),
        ],
        "templates": templates,
    }


def tags_in(tree):
    found = {tree.get("tag")} if tree.get("tag") else set()
    for child in tree.get("children", []):
        found |= tags_in(child)
    return found


def dumps(value, indent=0):
    """JSON with one item a line, except short lists of numbers (vectors, colours) on one line."""
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s%s: %s' % (pad, json.dumps(k), dumps(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            return json.dumps(value)
        items = [pad + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    return json.dumps(value)


def render():
    return dumps(scene()) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="regenerate in memory and fail if scenes/Playground.json differs")
    args = parser.parse_args()
    text_out = render()
    import model_kit
    stale = model_kit.write_all(LEVEL_MODELS, args.check) + model_kit.stale_files(LEVEL_MODELS, "levels")
    if args.check:
        current = OUT.read_text() if OUT.exists() else ""
        if current != text_out or stale:
            print("scenes/Playground.json or its level models are out of date: run tools/make_playground_scene.py "
                  "and commit the result", file=sys.stderr)
            return 1
        print("scenes/Playground.json is up to date")
        return 0
    for name in model_kit.stale_files(LEVEL_MODELS, "levels"):
        (model_kit.MODELS / (name + ".json")).unlink()
    OUT.write_text(text_out)
    print("wrote", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
