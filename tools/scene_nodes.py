"""The objects of a scene file as the scene scripts write them: numbers rounded for a stable file,
object nodes, renderers, looks scaled from a unit mesh and static blocks."""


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
