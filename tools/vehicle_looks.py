"""The looks of the trucks, trailers and cargos as scene objects, for both scene scripts: the
models that tools/make_models.py writes, the lamps that glow at night and the wheels. Only
renderers: nothing here has a collider or a body, so a rig drives exactly as it does without them."""

import vehicle_models as models
from content import TRAILER_BUILD
from scene_nodes import r

# Materials the looks use: white lets a model's own colours show; lamps carry an emission, which
# the renderer draws unlit and brighter the darker the scene's light.
MATERIALS = [
    {"name": "Body", "Tint": [1, 1, 1, 1]},
    {"name": "HeadLamp", "Tint": [0.9, 0.9, 0.85, 1], "Emission": [1.0, 0.95, 0.75, 1]},
    {"name": "TailLamp", "Tint": [0.55, 0.04, 0.04, 1], "Emission": [0.95, 0.08, 0.05, 1]},
    {"name": "Beam", "Tint": [1, 0.95, 0.8, 0.22], "Emission": [0.55, 0.5, 0.4, 1]},
]


def material_nodes(extra=()):
    out = []
    for m in list(MATERIALS) + list(extra):
        comp = {"type": "Material", "MainTexture": ""}
        comp.update({k: v for k, v in m.items() if k != "name"})
        out.append({"name": m["name"], "components": [comp]})
    return out


# The tag of a cab's windows, which the driver's view of that cab does not draw.
CAB_GLASS_TAG = "CabGlass"


def look(name, mesh, material, position=None, rotation=None, scale=None, active=True, tag=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = [r(c) for c in position]
    if rotation is not None:
        n["rotation"] = [r(c) for c in rotation]
    if scale is not None:
        n["scale"] = [r(c) for c in scale]
    n["components"] = [{"type": "Renderer", "Mesh": mesh, "SharedMaterial": material}]
    return n


def truck_body(i, materials):
    """The truck's body and its lamps, in the truck's own frame."""
    return [look("Body", "trucks/truck%d" % i, materials + "Body"),
            look("Glass", "trucks/truck%d_glass" % i, materials + "Body", tag=CAB_GLASS_TAG),
            look("HeadLamps", "trucks/truck%d_headlamps" % i, materials + "HeadLamp"),
            look("TailLamps", "trucks/truck%d_taillamps" % i, materials + "TailLamp")]


def truck_wheel_mesh(i):
    return models.TRUCK_WHEEL % i


def trailer_wheel_mesh(t):
    return models.TRAILER_WHEEL % t


def headlight_beam(materials):
    """The pool of light the headlamps throw on the road, under the truck's night light."""
    return look("Beam", "plane", materials + "Beam", position=[0, -1.15, 7.0], scale=[5.5, 1, 12])


def static_wheels(axles, radius, mesh, materials):
    return [look("Wheel%d%s" % (a, s), mesh, materials + "Body", position=[x, radius, z])
            for a, z in enumerate(axles) for s, x in (("L", -1.0), ("R", 1.0))]


def trailer_body(t, materials):
    return [look("Body", "trailers/trailer%d" % t, materials + "Body"),
            look("TailLamps", "trailers/trailer%d_taillamps" % t, materials + "TailLamp")]


def cargo_mesh(t, c):
    """The model of cargo c on trailer t, or None where the trailer holds its load out of sight."""
    if models.TRAILER_STYLE[t]["kind"] == "tanker":
        return None
    return "cargo/trailer%d_cargo%d" % (t, c)


def cargo_centre(t, c):
    build = TRAILER_BUILD[t]
    d_front, d_rear, _, d_top = build["decks"][-1]
    size = models.cargo_size(t, c)
    return [0, d_top + size[1] / 2 + 0.02, (d_front + d_rear) / 2]


def stakes_shown(t):
    """The stake posts along the deck suit the open trailers; the tank hides its load."""
    return models.TRAILER_STYLE[t]["kind"] != "tanker"
