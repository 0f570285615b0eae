"""The unit shapes as triangles: box (with bevelled edges where asked), cylinder, cone and sphere
(turned about y from a profile, so a bevelled rim is one more ring), wedge, plane and a flat
convex polygon. Each comes as vertices (position, normal, texture coordinate) and index triples
wound counter-clockwise seen from outside, in the model's metres once placed by `place`.

Curved surfaces share a normal between neighbouring faces so they light smoothly; a flat face's
corners keep the face's own normal, so an edge between two flat faces stays crisp."""

import math


def _norm(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / length, v[1] / length, v[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Surface:
    """Vertices as (position, normal, uv) and triangles as index triples."""

    def __init__(self):
        self.vertices = []
        self.triangles = []

    def vertex(self, p, n, uv):
        self.vertices.append((p, n, uv))
        return len(self.vertices) - 1

    def triangle(self, a, b, c, outward):
        """Adds a, b, c wound so that its face looks along `outward`; a triangle without area is
        left out (a collapsed bevel or a cone's tip)."""
        pa, pb, pc = (self.vertices[i][0] for i in (a, b, c))
        face = _cross(_sub(pb, pa), _sub(pc, pa))
        if _dot(face, face) < 1e-16:
            return
        self.triangles.append((a, b, c) if _dot(face, outward) >= 0 else (a, c, b))

    def quad(self, a, b, c, d, outward):
        self.triangle(a, b, c, outward)
        self.triangle(a, c, d, outward)


def box(half, bevel=0.0):
    """A box of these half sizes. With a bevel, each face is inset by it and joined to its
    neighbours by a strip along every edge and a triangle at every corner, each corner keeping its
    face's normal: lit from one face's normal to the next, a strip reads as a rounded edge, for the
    corners' count of a plain box."""
    s = Surface()
    bevel = max(0.0, min(bevel, 0.45 * min(half)))
    core = [h - bevel for h in half]
    corner = {}  # (axis, sign, corner signs) -> vertex
    for axis in range(3):
        for sign in (-1, 1):
            n = [0.0, 0.0, 0.0]
            n[axis] = float(sign)
            u_axis, v_axis = (axis + 1) % 3, (axis + 2) % 3
            ids = []
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis], p[u_axis], p[v_axis] = sign * half[axis], su * core[u_axis], sv * core[v_axis]
                signs = [0, 0, 0]
                signs[axis], signs[u_axis], signs[v_axis] = sign, su, sv
                ids.append(s.vertex(tuple(p), tuple(n), (p[u_axis], p[v_axis])))
                corner[(axis, tuple(signs))] = ids[-1]
            s.quad(*ids, n)
    for (axis, signs), a in corner.items():
        for other in range(3):
            # Each edge once: from the face of the lower axis, towards the +side along the edge.
            along = 3 - axis - other
            if other <= axis or signs[along] > 0:
                continue
            far = list(signs)
            far[along] = 1
            outward = [0.0, 0.0, 0.0]
            outward[axis], outward[other] = signs[axis], signs[other]
            s.quad(a, corner[(axis, tuple(far))], corner[(other, tuple(far))], corner[(other, signs)], outward)
    for signs in {sg for _, sg in corner}:
        s.triangle(corner[(0, signs)], corner[(1, signs)], corner[(2, signs)], signs)
    return s


def lathe(sections, sides):
    """Turns profiles about y: each section is a list of (radius, y, normal radius, normal y)
    rings joined by smooth strips; separate sections meet at a hard edge."""
    s = Surface()
    for rings in sections:
        columns = []
        for k, (r, y, nr, ny) in enumerate(rings):
            column = []
            for i in range(sides + 1):
                a = 2 * math.pi * (i % sides) / sides
                ca, sa = math.cos(a), math.sin(a)
                column.append(s.vertex((r * ca, y, r * sa), _norm((nr * ca, ny, nr * sa)),
                                       (i / sides, k / max(1, len(rings) - 1))))
            columns.append(column)
        for k in range(len(rings) - 1):
            (r0, y0, nr0, ny0), (r1, y1, nr1, ny1) = rings[k], rings[k + 1]
            for i in range(sides):
                a = 2 * math.pi * (i + 0.5) / sides
                outward = ((nr0 + nr1) * math.cos(a), ny0 + ny1, (nr0 + nr1) * math.sin(a))
                s.quad(columns[k][i], columns[k][i + 1], columns[k + 1][i + 1], columns[k + 1][i], outward)
    return s


def cylinder(radius, half_height, sides, bevel=0.0):
    r, h = radius, half_height
    bevel = max(0.0, min(bevel, 0.45 * min(r, h)))
    if bevel == 0:
        return lathe([[(0, -h, 0, -1), (r, -h, 0, -1)], [(r, -h, 1, 0), (r, h, 1, 0)],
                      [(r, h, 0, 1), (0, h, 0, 1)]], sides)
    # One strip round each rim, lit from the cap's normal to the side's: a rounded rim for one ring.
    return lathe([[(0, -h, 0, -1), (r - bevel, -h, 0, -1), (r, -h + bevel, 1, 0), (r, h - bevel, 1, 0),
                   (r - bevel, h, 0, 1), (0, h, 0, 1)]], sides)


def cone(radius, half_height, sides):
    slope = (2 * half_height, radius)  # the side's normal, radius and height parts
    return lathe([[(0, -half_height, 0, -1), (radius, -half_height, 0, -1)],
                  [(radius, -half_height) + slope, (0, half_height) + slope]], sides)


def sphere(radius, sides):
    rings = max(2, sides // 2)
    profile = []
    for k in range(rings + 1):
        polar = math.pi * k / rings
        profile.append((radius * math.sin(polar), -radius * math.cos(polar), math.sin(polar), -math.cos(polar)))
    return lathe([profile], sides)


def flat(faces):
    """Flat faces, each a list of corners (a convex outline), lit by their own normal."""
    s = Surface()
    for corners in faces:
        n = _norm(_cross(_sub(corners[1], corners[0]), _sub(corners[2], corners[0])))
        ids = [s.vertex(p, n, (p[0] + p[2], p[1])) for p in corners]
        for i in range(1, len(ids) - 1):
            s.triangle(ids[0], ids[i], ids[i + 1], n)
    return s


def wedge(half):
    x, y, z = half
    return flat([[(-x, -y, -z), (-x, -y, z), (x, -y, z), (x, -y, -z)],    # bottom
                 [(-x, -y, z), (-x, y, z), (x, y, z), (x, -y, z)],        # the high end
                 [(-x, -y, -z), (x, -y, -z), (x, y, z), (-x, y, z)],      # the slope
                 [(-x, -y, -z), (-x, y, z), (-x, -y, z)], [(x, -y, -z), (x, -y, z), (x, y, z)]])


def polygon(points):
    """Flat in the x-z plane and seen from above and below, like the plane: its underside is wound
    the other way, so back faces can be passed over for every shape."""
    corners = [(x, 0.0, z) for x, z in points]
    area = sum(a[2] * b[0] - a[0] * b[2] for a, b in zip(corners, corners[1:] + corners[:1]))
    top = corners if area > 0 else corners[::-1]
    return flat([top, top[::-1]])


def mesh(points, triangles):
    """Given triangles, each corner's normal the sum of its faces' (larger faces weigh more)."""
    s = Surface()
    sums = [[0.0, 0.0, 0.0] for _ in points]
    for a, b, c in triangles:
        face = _cross(_sub(points[b], points[a]), _sub(points[c], points[a]))
        for i in (a, b, c):
            sums[i] = [sums[i][k] + face[k] for k in range(3)]
    for p, n in zip(points, sums):
        s.vertex(tuple(p), _norm(n), (p[0], p[2]))
    s.triangles = [tuple(t) for t in triangles]
    return s


def turn_matrix(degrees):
    """The rotation of a part's turn: about z, then x, then y, as the scene files turn objects."""
    ax, ay, az = (math.radians(a) for a in degrees)
    cx, sx, cy, sy, cz, sz = math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay), math.cos(az), math.sin(az)
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    mul = lambda a, b: tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))
    return mul(ry, mul(rx, rz))


def rotate(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


def place(surface, at, matrix, stretch=(1.0, 1.0, 1.0)):
    """The surface stretched along its own axes, turned and moved to `at`; normals take the inverse
    stretch, so a squashed sphere still lights as its surface faces."""
    out = []
    for p, n, uv in surface.vertices:
        q = (p[0] * stretch[0], p[1] * stretch[1], p[2] * stretch[2])
        m = _norm((n[0] / stretch[0], n[1] / stretch[1], n[2] / stretch[2]))
        q, m = rotate(matrix, q), rotate(matrix, m)
        out.append(((q[0] + at[0], q[1] + at[1], q[2] + at[2]), m, uv))
    return out


def part_surface(part):
    """A model part's surface in its own frame, with the stretch that place() applies to it."""
    shape, size = part["shape"], part.get("size", [1, 1, 1])
    sides, bevel = part.get("sides", 16), part.get("bevel", 0.0)
    half = [abs(c) / 2 for c in size]
    if shape == "box":
        return box(half, bevel), (1.0, 1.0, 1.0)
    if shape == "polygon":
        return polygon(part["points"]), tuple(size)
    if shape == "surface":
        return mesh(part["points"], part["triangles"]), (1.0, 1.0, 1.0)
    if shape == "wedge":
        return wedge(half), (1.0, 1.0, 1.0)
    if shape == "plane":
        return polygon([(-half[0], -half[2]), (half[0], -half[2]), (half[0], half[2]), (-half[0], half[2])]), \
            (1.0, 1.0, 1.0)
    # Round shapes are made round in x at their true radius (so a bevel is in metres) and
    # stretched in z where the part is an oval.
    rx = max(half[0], 1e-6)
    oval = (1.0, 1.0, max(half[2], 1e-6) / rx)
    if shape == "cylinder":
        return cylinder(rx, half[1], sides, bevel), oval
    if shape == "cone":
        return cone(rx, half[1], sides), oval
    if shape == "sphere":
        return sphere(0.5, sides), (size[0], size[1], size[2])
    raise ValueError("no shape named " + shape)
