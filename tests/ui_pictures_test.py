#!/usr/bin/env python3
"""The interface pictures' check finds what it is for: in a small tree of its own, a scene naming a
picture that no painter paints, a painted picture whose file was removed, and one whose file no
longer matches its painter, each named; a tree where all is in order passes."""

import json
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools"))
import make_ui_pictures  # noqa: E402
from vector_paint import Picture, circle  # noqa: E402


def dot():
    p = Picture(8, 8)
    p.paint(circle(4, 4, 3), (1, 1, 1, 1))
    return p


PAINTERS = {"ui/dot": dot, "ui/ring": dot}


def tree(root, names, files):
    (root / "scenes").mkdir()
    images = [{"type": "Image", "SpriteName": n} for n in names] + [{"type": "Image", "SpriteName": ""}]
    (root / "scenes" / "Test.json").write_text(json.dumps({"objects": [{"name": "Canvas", "components": images}]}))
    pictures = root / "assets" / "textures"
    (pictures / "ui").mkdir(parents=True)
    for name, data in files.items():
        (pictures / (name + ".png")).write_bytes(data)
    return pictures


CASES = [
    # (what the scene names, the files there, what the check must say; empty: nothing wrong)
    ("all in order", ["ui/dot"], {"ui/dot": None, "ui/ring": None}, []),
    ("a picture nobody paints", ["ui/dot", "ui/lamp"], {"ui/dot": None, "ui/ring": None},
     ["Test.json names the picture ui/lamp"]),
    ("a removed file", ["ui/dot"], {"ui/dot": None}, ["assets/textures/ui/ring.png is missing"]),
    ("a stale file", ["ui/ring"], {"ui/dot": None, "ui/ring": b"\x89PNG old"},
     ["assets/textures/ui/ring.png differs"]),
]


def main():
    failures = 0
    for title, names, files, expected in CASES:
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            painted = {n: (d if d is not None else PAINTERS[n]().png()) for n, d in files.items()}
            pictures = tree(root, names, painted)
            found = make_ui_pictures.problems(root, PAINTERS, pictures)
            missed = [e for e in expected if not any(e in f for f in found)]
            if missed or len(found) != len(expected):
                print("FAIL: %s: expected %s, found %s" % (title, expected, found))
                failures += 1
    if failures == 0:
        print("the check names each planted fault")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
