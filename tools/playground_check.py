"""The check that every rig can drive a course: a kinematic model of a rig follows the course's
driving line (forward, then straight back where the bay is behind), and its footprint must stay
inside the cone lines and clear of every obstacle and failure zone, and its hitch point (where its
parking sensors are) must pass through the target. The rigs checked are every truck with the
longest trailer, the default truck with every trailer and the trucks that drive solo."""

import math

from content import (COUPLING, HITCH_GAP, KINGPIN, NO_TRAILER, SENSOR_RADIUS, TRAILERS, TRAILER_BUILD,
    TRAILER_FRONT, TRAILER_WIDTH, TRUCKS, TRUCK_BUILD, TRUCK_WIDTH)
from plane_geometry import heading, point_in_polygon, rect_corners, rects_overlap, segments_cross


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
