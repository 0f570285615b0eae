"""Writes scenes/Playground.json, the driving scene.

The scene is generated for the same reasons as the menu's (tools/make_menu_scene.py): its courses
repeat the same pieces hundreds of times (cone lines, ramps, gates), and every reference the driving
components take must name an object path exactly. The content (trucks, trailers, cargos, levels) is
tools/content.py's, which the menu reads too, so the two scenes always agree on the indices. The
scene is put together here from its parts: the vehicles (tools/playground_vehicles.py), the
courses (tools/playground_course.py) and the check that each can be driven
(tools/playground_check.py), the levels (tools/playground_levels.py), their route markers
(tools/playground_route.py) and dressing (tools/playground_dressing.py), and the canvas
(tools/playground_canvas.py).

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
marker, so they stand at the depot in the file and every course of both modes starts from there."""

import argparse
import json
import pathlib
import sys

import model_kit
import vehicle_looks
from content import TRAILERS, TRUCKS
from scene_nodes import model, node
from playground_canvas import canvas
from playground_vehicles import check_springs, depot, trailer, truck
from playground_dressing import (LEVEL_MODELS, level_look, offroad_env, offroad_ground, parking_env,
    parking_lot, road_looks)
from playground_levels import offroad_courses, parking_courses, validate
from playground_route import route_markers


OUT = pathlib.Path(__file__).resolve().parent.parent / "scenes" / "Playground.json"


# Physics step; the parking fill grows 0.005 per report, so one body's sensor in the target fills
# the gauge in 199 steps (about 4 s), and a hitched rig's two in 100 (2 s).
FIXED_STEP = 0.02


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
    ("Mud", "ground/mud", [0.3, 0.22, 0.12, 1]),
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
          "Mud": 3, "Wall": 3, "Rock": 2, "Leaves": 2, "Bark": 1, "LineWhite": 2, "LineYellow": 2,
          "Stripe": 1.5, "TargetZone": 4}


def materials():
    def material(name, texture, tint):
        component = {"type": "Material", "MainTexture": texture}
        if tint:
            component["Tint"] = tint
        if name in TILING:
            component["TextureTiling"] = TILING[name]
        return {"name": name, "components": [component]}

    return node("Materials", children=[material(*m) for m in MATERIALS] + vehicle_looks.material_nodes(LAMP_MATERIALS))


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
# The scene

def scene():
    check_springs()
    off = offroad_courses()
    park = parking_courses()
    for c in off + park:
        validate(c)
    levels = [node("Level%d" % (k + 1), active=False,
                   children=c.build() + [route_markers(c, "offroad"), level_look(c, "levels/offroad%d" % (k + 1))]
                   + road_looks(c, "levels/offroad%d" % (k + 1)) + offroad_ground(c, k + 1))
              for k, c in enumerate(off)]
    parking_trees = [node("ParkingLevel%d" % (k + 1),
                          children=c.build(scenery=False) + [route_markers(c, "parking"),
                                                             level_look(c, "levels/parking%d" % (k + 1)),
                                                             parking_lot(c, k + 1)]
                          + road_looks(c, "levels/parking%d" % (k + 1)))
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
    stale = model_kit.write_all(LEVEL_MODELS, args.check) + model_kit.stale_files(LEVEL_MODELS, "levels")
    if args.check:
        current = OUT.read_text() if OUT.exists() else ""
        if current != text_out or stale:
            print("scenes/Playground.json or its level models are out of date: run tools/make_playground_scene.py "
                  "and commit the result", file=sys.stderr)
            return 1
        print("scenes/Playground.json is up to date")
        return 0
    model_kit.remove(model_kit.stale_files(LEVEL_MODELS, "levels"))
    OUT.write_text(text_out)
    print("wrote", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
