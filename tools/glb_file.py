"""Binary glTF 2.0 (.glb) files of one triangle mesh: positions, normals, texture coordinates and
vertex colours, indexed, in the layout any glTF reader (the engine's, Blender's) takes. Standard
library only, and byte for byte the same output for the same mesh, so committed files can be
compared with what the tools write.

The models are made in the game's frame (x to the right, y up, z forward: left-handed); glTF's is
right-handed with x to the left, so x is mirrored on writing, and the triangles' winding with it,
and an artist opening a file sees the truck the right way round (the engine mirrors it back)."""

import json
import struct

_ARRAY_BUFFER, _ELEMENT_ARRAY_BUFFER = 34962, 34963
_FLOAT, _UNSIGNED_SHORT, _UNSIGNED_INT = 5126, 5123, 5125
_TRIANGLES = 4


def _f32(x):
    """x as the float32 the file holds, so an accessor's bounds equal its data exactly."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def _pad(data, fill):
    return data + fill * (-len(data) % 4)


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, payload, target, accessor):
        self.data += b"\0" * (-len(self.data) % 4)
        self.views.append({"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload),
                           "target": target})
        self.data += payload
        accessor["bufferView"] = len(self.views) - 1
        self.accessors.append(accessor)
        return len(self.accessors) - 1


def glb_bytes(name, positions, normals, uvs, colours, triangles):
    """One mesh as a .glb: per-vertex lists of (x, y, z), (x, y, z), (u, v) and (r, g, b) from 0 to
    1, and triangles as index triples wound counter-clockwise seen from outside."""
    assert positions and triangles, name + ": a model needs at least one triangle"
    positions = [(-p[0] if p[0] else 0.0, p[1], p[2]) for p in positions]
    normals = [(-n[0] if n[0] else 0.0, n[1], n[2]) for n in normals]
    triangles = [(a, c, b) for a, b, c in triangles]
    count = len(positions)
    buf = _Buffer()
    flat = [c for p in positions for c in p]
    lo = [_f32(min(p[i] for p in positions)) for i in range(3)]
    hi = [_f32(max(p[i] for p in positions)) for i in range(3)]
    attributes = {
        "POSITION": buf.add(struct.pack("<%df" % len(flat), *flat), _ARRAY_BUFFER,
                            {"componentType": _FLOAT, "count": count, "type": "VEC3", "min": lo, "max": hi}),
        "NORMAL": buf.add(struct.pack("<%df" % (3 * count), *[c for n in normals for c in n]), _ARRAY_BUFFER,
                          {"componentType": _FLOAT, "count": count, "type": "VEC3"}),
        "TEXCOORD_0": buf.add(struct.pack("<%df" % (2 * count), *[c for t in uvs for c in t]), _ARRAY_BUFFER,
                              {"componentType": _FLOAT, "count": count, "type": "VEC2"}),
        # Four unsigned shorts a colour, as Blender writes them: aligned as the format asks.
        "COLOR_0": buf.add(struct.pack("<%dH" % (4 * count),
                                       *[v for c in colours for v in
                                         (*(max(0, min(65535, round(x * 65535))) for x in c), 65535)]),
                           _ARRAY_BUFFER, {"componentType": _UNSIGNED_SHORT, "count": count, "type": "VEC4",
                                           "normalized": True}),
    }
    index_list = [i for t in triangles for i in t]
    wide = count > 65535
    indices = buf.add(struct.pack("<%d%s" % (len(index_list), "I" if wide else "H"), *index_list),
                      _ELEMENT_ARRAY_BUFFER,
                      {"componentType": _UNSIGNED_INT if wide else _UNSIGNED_SHORT, "count": len(index_list),
                       "type": "SCALAR"})
    doc = {
        "asset": {"version": "2.0", "generator": "Haulage tools/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": [{"attributes": attributes, "indices": indices, "material": 0,
                                                  "mode": _TRIANGLES}]}],
        # The colour is in the vertices; the material only says the surface is matte paint.
        "materials": [{"name": "vertex colour", "pbrMetallicRoughness": {
            "baseColorFactor": [1.0, 1.0, 1.0, 1.0], "metallicFactor": 0.0, "roughnessFactor": 0.8}}],
        "accessors": buf.accessors,
        "bufferViews": buf.views,
        "buffers": [{"byteLength": len(_pad(bytes(buf.data), b"\0"))}],
    }
    text = _pad(json.dumps(doc, separators=(",", ":")).encode(), b" ")
    binary = _pad(bytes(buf.data), b"\0")
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text
            + struct.pack("<I4s", len(binary), b"BIN\0") + binary)
