"""The object paths by which the driving scene's components name each other: the canvas (where
PlayHandler lives), the trucks, the trailers, the depot's start markers and the hitch notices."""

from content import LEVELS


CANVAS = "/Canvas"
HANDLER = CANVAS  # PlayHandler lives on the canvas, as MainUI does in the menu


def truck_path(i):
    return "/Trucks/Truck%d" % i


def trailer_path(i):
    return "/Trailers/Trailer%d" % i


DEPOT = "/Depot"


def marker_paths(prefix):
    return ["%s/%s%d" % (DEPOT, prefix, level) for level in range(1, LEVELS + 1)]


HITCH_NOTICES = CANVAS + "/HitchNotices"


def hitch_notice(method):
    """The notice of a hitch or an unhitch, which plays the hitch's click as it shows."""
    return {"target": HITCH_NOTICES, "type": "HitchNotice", "method": method}
