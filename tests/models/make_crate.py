"""Writes crate.glb beside this file: a wooden crate with a painted lid, laid out as Blender's glTF
exporter lays out a file (and not as the game's tools do), for the test that a model made in
Blender loads in place of a generated one. Its own node tree (the lid a child of the crate, turned
and moved by its node), separate accessors with unsigned-short colours for the crate, one
interleaved buffer view for the lid, materials with a base colour, and a scene and asset block.

Run it again only to change the sample: the committed file is the sample, not this script's output
checked against it."""

import json
import pathlib
import struct

FACES = [  # normal, then the two axes a face spans
    ((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0)),
]


def cuboid(half, centre):
    """24 corners (each face its own four, flat-shaded as Blender exports a cube) and 12 triangles
    wound counter-clockwise seen from outside in glTF's right-handed frame."""
    points, normals, uvs, indices = [], [], [], []
    for n, u, v in FACES:
        base = len(points)
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            points.append(tuple(centre[k] + half[k] * (n[k] + su * u[k] + sv * v[k]) for k in range(3)))
            normals.append(n)
            uvs.append(((su + 1) / 2, (1 - sv) / 2))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return points, normals, uvs, indices


def main():
    blob = bytearray()
    views, accessors = [], []

    def view(data, target, stride=None):
        while len(blob) % 4:
            blob.append(0)
        entry = {"buffer": 0, "byteLength": len(data), "byteOffset": len(blob), "target": target}
        if stride:
            entry["byteStride"] = stride
        views.append(entry)
        blob.extend(data)
        return len(views) - 1

    def accessor(view_index, component, count, kind, offset=0, bounds=None, normalized=False):
        entry = {"bufferView": view_index, "componentType": component, "count": count, "type": kind}
        if offset:
            entry["byteOffset"] = offset
        if bounds:
            entry["min"], entry["max"] = bounds
        if normalized:
            entry["normalized"] = True
        accessors.append(entry)
        return len(accessors) - 1

    def bounds(points):
        return [[min(p[k] for p in points) for k in range(3)], [max(p[k] for p in points) for k in range(3)]]

    # The crate: 1 m wide and deep, 0.8 m high, standing on its node's origin; darker at its foot.
    p, n, uv, idx = cuboid((0.5, 0.4, 0.5), (0, 0.4, 0))
    shade = [(0.5, 0.5, 0.5, 1.0) if q[1] < 0.1 else (1.0, 1.0, 1.0, 1.0) for q in p]
    crate = {
        "POSITION": accessor(view(struct.pack("<%df" % (3 * len(p)), *sum(p, ())), 34962), 5126, len(p), "VEC3",
                             bounds=bounds(p)),
        "NORMAL": accessor(view(struct.pack("<%df" % (3 * len(n)), *sum(n, ())), 34962), 5126, len(n), "VEC3"),
        "TEXCOORD_0": accessor(view(struct.pack("<%df" % (2 * len(uv)), *sum(uv, ())), 34962), 5126, len(uv),
                               "VEC2"),
        "COLOR_0": accessor(view(struct.pack("<%dH" % (4 * len(shade)), *[round(c * 65535) for s in shade for c in s]),
                                 34962), 5123, len(shade), "VEC4", normalized=True),
    }
    crate_indices = accessor(view(struct.pack("<%dH" % len(idx), *idx), 34963), 5123, len(idx), "SCALAR")

    # The lid, 1 m square and 0.1 m thick, interleaved: position, normal, uv in one 32-byte stride.
    lp, ln, luv, lidx = cuboid((0.5, 0.05, 0.5), (0, 0, 0))
    packed = b"".join(struct.pack("<8f", *lp[i], *ln[i], *luv[i]) for i in range(len(lp)))
    lid_view = view(packed, 34962, stride=32)
    lid = {"POSITION": accessor(lid_view, 5126, len(lp), "VEC3", bounds=bounds(lp)),
           "NORMAL": accessor(lid_view, 5126, len(lp), "VEC3", offset=12),
           "TEXCOORD_0": accessor(lid_view, 5126, len(lp), "VEC2", offset=24)}
    lid_indices = accessor(view(struct.pack("<%dH" % len(lidx), *lidx), 34963), 5123, len(lidx), "SCALAR")

    doc = {
        "asset": {"generator": "Khronos glTF Blender I/O v3.6.27", "version": "2.0"},
        "scene": 0,
        "scenes": [{"name": "Scene", "nodes": [0]}],
        # The crate moved 0.3 m along glTF's +x (the model's left) and its lid set on top, turned
        # 45 degrees about the vertical.
        "nodes": [{"children": [1], "mesh": 0, "name": "Crate", "translation": [0.3, 0, 0]},
                  {"mesh": 1, "name": "Lid", "rotation": [0, 0.3826834, 0, 0.9238795], "translation": [0, 0.85, 0]}],
        "materials": [{"doubleSided": False, "name": "Wood",
                       "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.6, 0.4, 1], "metallicFactor": 0,
                                                "roughnessFactor": 0.9}},
                      {"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.4, 0.8, 1],
                                                                 "metallicFactor": 0, "roughnessFactor": 0.5}}],
        "meshes": [{"name": "Cube", "primitives": [{"attributes": crate, "indices": crate_indices, "material": 0}]},
                   {"name": "Cube.001", "primitives": [{"attributes": lid, "indices": lid_indices, "material": 1}]}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    while len(blob) % 4:
        blob.append(0)
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    glb = (struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(blob)) + struct.pack("<I4s", len(text), b"JSON")
           + text + struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob))
    (pathlib.Path(__file__).resolve().parent / "crate.glb").write_bytes(glb)


if __name__ == "__main__":
    main()
