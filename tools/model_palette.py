"""The colours every model starts from (chrome, steel, glass, tyres, lamps and the rest), and a
model's palette: those with its own colours added."""


BASE = {
    "chrome": [0.82, 0.84, 0.88], "steel": [0.32, 0.33, 0.36], "dark": [0.12, 0.12, 0.13],
    "black": [0.05, 0.05, 0.05], "glass": [0.1, 0.16, 0.22], "tyre": [0.07, 0.07, 0.075],
    "amber": [1.0, 0.6, 0.1], "lamp": [0.9, 0.9, 0.85], "red": [0.75, 0.06, 0.05],
    "yellow": [1.0, 0.78, 0.1], "white": [0.92, 0.92, 0.9], "rim": [0.75, 0.76, 0.8],
}


def colours(**extra):
    c = dict(BASE)
    c.update(extra)
    return c
