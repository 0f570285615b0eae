"""A course of the driving scene: a road (centre line with widths and heights) whose two edges and
both ends are cone lines, with ramps, bridges, gates, narrowings, hurdles and failure zones along
it and the parking target at its end, built as a level's objects, and the driving line that the
check and the route markers follow."""

import math

import flat_cut
from content import (PARK_SPOT_BACKING, PARK_SPOT_FORWARD, PARK_TOLERANCE, SENSOR_LAYER, TARGET_LAYER,
    TRUCK_NOSE, TRUCK_TAIL, TRUCK_WIDTH)
from scene_nodes import block, model, node, renderer
from plane_geometry import heading, point_in_polygon, right_of


def failure_reason(kind):
    return {"type": "FailureReason", "Reason": FAILURE_REASONS[kind]}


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
TARGET_LIFT = 0.09  # the painted target lies over the road and its markings (tools/scenery_models.py)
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
        self.ponds = []       # the water and pits among them, for their looks: (kind, cx, cz, hw, hl, psi)
        self.drop_segments = []  # the raised segments with failure zones beside them, for their looks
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
        self.ponds.append((under, mid[0], mid[1], span / 2, deck_length / 2, self.psi))
        self.objects.append(block(
            self.uid(under), [mid[0], 0.1, mid[1]], [span, 1.0, deck_length], self.psi,
            tag="GameOver", trigger=True, extra=[failure_reason(under)]))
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
        self.ponds.append((kind, cx, cz, size[0] / 2, size[1] / 2, self.psi))
        # Its look is the level's (tools/playground_dressing.py): water in a hollow, a pit with walls.
        self.objects.append(block(self.uid(kind), [cx, y + 0.1, cz], [size[0], 1.0, size[1]], self.psi,
                                  tag="GameOver", trigger=True, extra=[failure_reason(kind)]))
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
        self.objects.append(model("TargetMark", [mx, y + TARGET_LIFT, mz], [min(w, side + TRUCK_WIDTH), 1, ahead + behind],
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

    def half_width(self, i):
        """Half the road's width at vertex i. A deck is its own width from end to end: the cone
        lines funnel up the ramp onto it."""
        if i < len(self.deck) and self.deck[i]:
            return self.widths[i + 1] / 2
        return self.widths[i] / 2

    def line(self, offset):
        """A line along the road, mitred at the vertices: offset(half width) metres right of the
        centre line at each vertex (left where negative), at the centre line's height."""
        out = []
        for i, (x, z, y) in enumerate(self.pts):
            psi, miter = self.vertex_heading(i)
            rx, rz = right_of(psi)
            h = offset(self.half_width(i)) * miter
            out.append((x + rx * h, z + rz * h, y))
        return out

    def edges(self):
        """The left and right edge lines, mitred at the vertices."""
        return self.line(lambda h: -h), self.line(lambda h: h)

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
        # Raised ground and bridge decks, segment by segment; the road and the raised ground look as
        # one model each (tools/playground_dressing.py), so only the decks have looks of their own.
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
                                     [width, y1 + 0.5, length + 0.6], psi, tag="Terrain"))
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
                                 psi, -slope, tag="Terrain"))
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

    def road_segments(self):
        """The segments the road's surface covers: all but the decks, which are their own."""
        return [i for i in range(len(self.pts) - 1) if not self.deck[i]]

    def raised_segments(self):
        """The segments on raised ground: a bank or a ramp under the road, not a deck."""
        return [i for i in self.road_segments() if self.pts[i][2] > 0 or self.pts[i + 1][2] > 0]

    def road_cover(self):
        """The footprints of the road's pieces lying on the ground, a little inside their edges."""
        left, right = self.edges()
        return [flat_cut.grown([left[i][:2], left[i + 1][:2], right[i + 1][:2], right[i][:2]], -flat_cut.INSET)
                for i in self.road_segments() if self.pts[i][2] == 0 and self.pts[i + 1][2] == 0]

    def ground_cover(self):
        """What hides the ground: the road on it, the raised banks under the road, and the water
        lying lower than it. Not a ramp: it is a slab, and the ground shows beneath its high end."""
        cover = self.road_cover() + self.hollows()
        for i in range(len(self.pts) - 1):
            x1, z1, y1, x2, z2, y2, length, psi = self.segment(i)
            if self.deck[i] or y1 <= 0 or abs(y2 - y1) > 1e-9:
                continue
            cover.append(flat_cut.rectangle((x1 + x2) / 2, (z1 + z2) / 2, self.bank_width(i), length, psi,
                                            flat_cut.INSET))
        return cover

    def hollows(self):
        """The footprints of the water and the pits, which lie below the ground."""
        return [flat_cut.rectangle(cx, cz, 2 * hw, 2 * hl, psi, flat_cut.INSET) for _, cx, cz, hw, hl, psi in self.ponds]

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
