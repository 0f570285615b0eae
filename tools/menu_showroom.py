"""The garage's showroom: the trucks and the trailers on their turntables, each with its looks
(tools/vehicle_looks.py) and its cargos, the camera rig that frames the vehicle on show beside its
page's card, and the neon sign over the door."""

import math

import vehicle_looks as looks
from content import CARGOS, TRAILERS, TRAILER_BUILD, TRAILER_FRONT, TRUCKS, TRUCK_BUILD
from scene_nodes import r


SHOWROOM_SPOT = [0, 0, 4]
# The trailers turn further back, on the camera's line of sight through the trucks' turntable: the
# trailer on show comes out where the truck does, only smaller, so the longest trailer stays clear of
# the buttons as it swings while the trucks are seen close up.
TRAILER_DEPTH = 9
# A turntable: a kinematic body spun by game time, 12 degrees a second. It has no collider: nothing
# in the garage touches it.
TURNTABLE = [{"type": "Rigidbody", "IsKinematic": True}, {"type": "RotateRigidbody", "speed": 12, "axis": [0, 1, 0]}]


def truck_model(index, truck):
    # Parked off to the side; the showroom moves the one on show to its spot, where the turntable
    # turns it. The look (body, wheels, lamps) is made by tools/make_models.py.
    build = TRUCK_BUILD[index]
    wheels = looks.static_wheels(build["steer"] + build["drive"], build["radius"], looks.truck_wheel_mesh(index),
                                 "/Materials/")
    return {
        "name": "Truck%d" % index,
        "active": False,
        "position": [12 + index * 8, 0, 0],
        "children": looks.truck_body(index, "/Materials/") + wheels + [turntable_disc()],
    }


def trailer_model(index):
    build = TRAILER_BUILD[index]
    # The trailer turns about its middle, where its object stands; its looks are laid out round it.
    middle = TRAILER_FRONT - build["length"] / 2
    shift = [0, 0, -middle]
    cargos = []
    for i in range(len(CARGOS)):
        mesh = looks.cargo_mesh(index, i)
        at = looks.cargo_centre(index, i)
        cargo = {"name": "Cargo%d" % i, "active": i == 0, "position": [r(at[0]), r(at[1]), r(at[2] - middle)]}
        if mesh:
            cargo["components"] = [{"type": "Renderer", "Mesh": mesh, "SharedMaterial": "/Materials/Body"}]
        cargos.append(cargo)
    path = "/Showroom/Trailers/Trailer%d" % index
    wheels = looks.static_wheels(build["axles"], build["radius"], looks.trailer_wheel_mesh(index), "/Materials/")
    body = {"name": "Look", "position": shift, "children": looks.trailer_body(index, "/Materials/") + wheels}
    return {
        "name": "Trailer%d" % index,
        "active": False,
        "components": [
            {"type": "AllTrailerCargo", "FromCargoList": ["%s/Cargo%d" % (path, i) for i in range(len(CARGOS))]},
        ],
        "children": cargos + [body, turntable_disc()],
    }


def turntable_disc():
    # Each vehicle brings its own, so a page shows one turntable, under the vehicle on show.
    return {"name": "Turntable", "components": [
        {"type": "Renderer", "Mesh": "garage/turntable", "SharedMaterial": "/Materials/Floor"}]}


def showroom():
    # The trucks stand on a turntable that turns them slowly, by game time (so a picture taken at a
    # given time shows the same side on any machine): the one on show is moved to its centre, the
    # others wait off to the side, out of the camera's view. The trailers turn on theirs, each at
    # its centre. The fans under the roof turn a step a frame.
    return {
        "name": "Showroom",
        "children": [
            {"name": "Positionss", "position": SHOWROOM_SPOT},
            {"name": "Floor", "components": [{"type": "Renderer", "Mesh": "garage/hall", "SharedMaterial": "/Materials/Floor"}]},
            {"name": "Lamps", "components": [{"type": "Renderer", "Mesh": "garage/lamps", "SharedMaterial": "/Materials/GarageLamp"}]},
            {"name": "Fan", "position": [-12, 9.4, 8], "components": [
                {"type": "GRCamRotate"}, {"type": "Renderer", "Mesh": "garage/fan", "SharedMaterial": "/Materials/Floor"}]},
            {"name": "Trucks", "position": SHOWROOM_SPOT, "components": TURNTABLE,
             "children": [truck_model(i, t) for i, t in enumerate(TRUCKS)]},
            {"name": "Trailers", "position": trailer_spot(), "components": TURNTABLE,
             "children": [trailer_model(i) for i in range(len(TRAILERS))]},
        ],
    }


# The showroom camera circles the trucks' turntable: its rig stands at the turntable's centre,
# turned to look from the front right, and the camera stands where the middle of the vehicle on show
# comes out at SCREEN_SPOT (reference pixels of a 16:9 screen), right of the screen's middle, clear
# of the card on the left and the arrows at the sides. FrameAspect keeps that width on a squarer
# screen; a wider one only sees more of the garage at the sides, and the buttons moving to its
# corners move away from the vehicle.
CAMERA_YAW = -125
CAMERA_PITCH = 12
CAMERA_FOV = 45
CAMERA_FRAME_ASPECT = 16 / 9
CAMERA_DISTANCE = 17  # metres from the truck's middle, along the line of sight
AIM_HEIGHT = 1.6
SCREEN_SPOT = (1165, 460)
# The neon sign over the garage door: a sprite sheet of 4 columns and 2 rows, played at 8 frames a
# second.
SIGN_SHEET = {"_uvTieX": 4, "_uvTieY": 2, "_fps": 8}


def line_of_sight():
    """The unit ray from the camera through SCREEN_SPOT, in the rig's frame."""
    tan_y = math.tan(math.radians(CAMERA_FOV / 2))
    ray = [(SCREEN_SPOT[0] / 960 - 1) * tan_y * CAMERA_FRAME_ASPECT, (1 - SCREEN_SPOT[1] / 540) * tan_y, 1]
    length = math.sqrt(sum(c * c for c in ray))
    x, y, z = (c / length for c in ray)
    pitch = math.radians(CAMERA_PITCH)
    # Turned down by the pitch, as the camera's own rotation turns it.
    return [x, y * math.cos(pitch) - z * math.sin(pitch), y * math.sin(pitch) + z * math.cos(pitch)]


def camera_offset():
    """The camera's place in its rig's frame, CAMERA_DISTANCE back from the truck's middle."""
    x, y, z = line_of_sight()
    return [r(-CAMERA_DISTANCE * x), r(AIM_HEIGHT - CAMERA_DISTANCE * y), r(-CAMERA_DISTANCE * z)]


def trailer_spot():
    """TRAILER_DEPTH beyond the trucks' turntable, along the line of sight seen from above."""
    x, _, z = line_of_sight()
    flat = math.hypot(x, z)
    yaw = math.radians(CAMERA_YAW)
    # The rig's frame turned by its yaw into the world's.
    dx, dz = (x * math.cos(yaw) + z * math.sin(yaw)) / flat, (z * math.cos(yaw) - x * math.sin(yaw)) / flat
    return [r(SHOWROOM_SPOT[0] + TRAILER_DEPTH * dx), 0, r(SHOWROOM_SPOT[2] + TRAILER_DEPTH * dz)]


def camera_rig():
    camera = {
        "name": "MainCamera",
        "tag": "MainCamera",
        "position": camera_offset(),
        "rotation": [CAMERA_PITCH, 0, 0],
        "components": [{"type": "Camera", "FieldOfView": CAMERA_FOV, "FrameAspect": r(CAMERA_FRAME_ASPECT)}],
    }
    return {"name": "CameraRig", "position": SHOWROOM_SPOT, "rotation": [0, CAMERA_YAW, 0], "children": [camera]}


def garage_sign():
    return {
        "name": "GarageSign",
        "position": [0, 7, 20],
        "rotation": [0, 180, 0],
        "components": [
            {"type": "Renderer", "Mesh": "garage/sign", "SharedMaterial": "/Materials/NeonSign"},
            dict({"type": "AnimatedTextureUVs"}, **SIGN_SHEET),
        ],
    }
