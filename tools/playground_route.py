"""The driving line of each level as route markers (RoutePoint: the pace to hold there, and whether
it is reached backing up), which `haulage --autopilot` follows."""

import math

from scene_nodes import node, r
from playground_check import Line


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
