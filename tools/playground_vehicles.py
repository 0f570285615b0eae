"""The trucks and trailers of the driving scene: their bodies, colliders, springs and wheels, the
cargos on the trailers' decks, the parking sensor at each hitch point, and the depot's start
markers. Sizes come from tools/content.py, looks from tools/vehicle_looks.py."""

import vehicle_looks
import vehicle_models
from content import (CARGOS, COUPLING, KINGPIN, LEVELS, SENSOR_LAYER, SENSOR_RADIUS, TARGET_LAYER,
    TRAILER_BUILD, TRAILER_START_Z, TRUCKS, TRUCK_BUILD)
from scene_nodes import model, node, r, renderer, vec
from playground_paths import DEPOT, HANDLER, hitch_notice, marker_paths, trailer_path, truck_path


def part(name, position, size, material="Steel", tag=None, mesh="box", extra=None, look=True):
    """A solid collider of a vehicle: unscaled, so the body's compound and mass stay exact, with its
    look as a scaled child unless the vehicle's own model dresses it."""
    comps = [{"type": "BoxCollider", "Size": vec(size)}] + (extra or [])
    return node(name, position, components=comps, tag=tag,
                children=[model("Model", [0, 0, 0], size, mesh, material)] if look else None)


def park_sensor(at, tag):
    return node("ParkSensor", at, tag=tag, components=[{
        "type": "SphereCollider", "Radius": SENSOR_RADIUS, "IsTrigger": True,
        "Layer": SENSOR_LAYER, "SeesLayers": 1 << TARGET_LAYER}])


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
    # The first child is the driver's view of this truck's cab, placed at the driver's eyes: the
    # camera button shows it together with the shared cab interiors, which set-up seats in it, and
    # hides it again on its next press.
    driver_view = node("DriverView", vehicle_models.driver_eye(i), active=False, children=[
        # Drawn over the chase camera while the view is on, seeing out through the cab's walls from
        # within.
        node("Eye", [0, 0, 0], [6, 0, 0],
             components=[{"type": "Camera", "FieldOfView": 70, "Depth": 1, "CullBackFaces": True,
                          "HiddenTag": vehicle_looks.CAB_GLASS_TAG}]),
    ])
    # The truck's look: body (cab, chassis, tanks, stacks, kit) and lamps, made by tools/make_models.py.
    exterior = node("CabExterior", [0, 0, 0], children=vehicle_looks.truck_body(i, "/Materials/"))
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
    mesh = vehicle_looks.truck_wheel_mesh(i)
    steer, looks_s = wheel_set(path, "Front", build["steer"], build["radius"], mesh, steered=True)
    drive, looks_d = wheel_set(path, "Rear", build["drive"], build["radius"], mesh, driven=True)
    # On at night: the light, and the pool it throws on the road ahead.
    headlight = node("HeadLight", [0, 1.2, front + 0.2], active=False,
                     components=[{"type": "Light", "Intensity": 1.5, "Tint": [1, 0.95, 0.8, 1]}],
                     children=[vehicle_looks.headlight_beam("/Materials/")])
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
    mesh = vehicle_looks.cargo_mesh(t, c)
    return [node("Look", [0, 0, 0], components=[renderer(mesh, "Body")])] if mesh else None


def trailer(t):
    build = TRAILER_BUILD[t]
    path = trailer_path(t)
    decks = []
    for n, (f, b, lo, hi) in enumerate(build["decks"]):
        decks.append(part("Deck" if n == 0 else "LowDeck", [0, (lo + hi) / 2, (f + b) / 2], [2.5, hi - lo, f - b],
                          "TrailerSteel", tag="Trailer", look=False))
    main_front, main_rear, _, main_top = build["decks"][-1]
    wheels, looks = wheel_set(path, "Axle", build["axles"], build["radius"], vehicle_looks.trailer_wheel_mesh(t))
    legs = [wheel("Leg" + s, x, 1.5, 0.3, gear=True) for s, x in (("L", -1.0), ("R", 1.0))]
    # Stake posts along the deck: shown with the logs and the crates.
    stakes = [model("Stake%d%s" % (k, s), [x, main_top + 0.6, main_rear + 1 + k * (main_front - main_rear - 2) / 3],
                    [0.12, 1.2, 0.12], "box", "Steel")
              for k in range(4) for s, x in (("L", -1.2), ("R", 1.2))] if vehicle_looks.stakes_shown(t) else []
    hitch = node("HitchPoint", [KINGPIN[0], KINGPIN[1], KINGPIN[2]],
                 components=[{"type": "TrailerAttachH"}],
                 children=[model("HitchMarker", [0, 2.5, 0], [0.6, 0.6, 0.6], "wedge", "HitchYellow", rotation=[180, 0, 0]),
                           model("Kingpin", [0, 0.05, 0], [0.2, 0.3, 0.2], "cylinder", "Steel")])
    attach = "%s/HitchPoint" % path
    body = {
        "type": "Trailer",
        "SuspensionStiffness": r(stiffness(2 * len(build["axles"]) + 2, TRAILER_SPRINGS)),
        # A box or a tank stands well above the deck's colliders: the chase camera frames its look.
        "DrawnTop": r(vehicle_models.trailer(t).top()),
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
           node("Looks", children=vehicle_looks.trailer_body(t, "/Materials/")),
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
