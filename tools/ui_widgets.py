"""The widgets of a scene's canvas as the scene scripts write them: a widget's rectangle in reference
pixels (1920 x 1080, y down), the anchors that say where it goes on a screen of another aspect,
texts and images. The menu's pages and the driving scene's canvas are laid out with these."""


def rect(x, y, w, h):
    return {"type": "RectTransform", "X": x, "Y": y, "Width": w, "Height": h}


# Where a widget goes when its parent has more room than the 1920 x 1080 it was laid out in (a screen
# of another aspect): the share of the extra room before its left and right edges (top and bottom).
TOP_LEFT, TOP, TOP_RIGHT = (0, 0), (0.5, 0), (1, 0)
LEFT, CENTRE, RIGHT = (0, 0.5), (0.5, 0.5), (1, 0.5)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 1), (0.5, 1), (1, 1)


def anchored(node, at):
    """Pins the widget at a corner, an edge's middle or the centre of its parent's extra room."""
    layout = node["components"][0]
    layout["AnchorMinX"] = layout["AnchorMaxX"] = at[0]
    layout["AnchorMinY"] = layout["AnchorMaxY"] = at[1]
    return node


def stretched(node, across=True, down=True):
    """The widget grows with its parent (a page, a backdrop, a band across the top)."""
    layout = node["components"][0]
    if across:
        layout["AnchorMinX"], layout["AnchorMaxX"] = 0, 1
    if down:
        layout["AnchorMinY"], layout["AnchorMaxY"] = 0, 1
    return node


def shares_spot(group, *nodes):
    """Buttons on one spot on purpose, of which one shows at a time: the layout check lets them overlap."""
    for node in nodes:
        node["components"][0]["OverlapGroup"] = group
    return list(nodes)


# A text may shrink to this share of its size to fit its rect: a translation can run longer than
# the English it was laid out for.
SHRINK = 0.6


def text(name, x, y, w, h, value, size=40, tint=None, align=None):
    component = {"type": "Text", "Value": value, "FontSize": size, "MinFontSize": round(size * SHRINK)}
    if tint:
        component["Tint"] = tint
    if align:
        component["Alignment"] = align
    return {"name": name, "components": [rect(x, y, w, h), component]}


def image(name, x, y, w, h, sprite, tint=None, raycast=False, active=True, children=None, fill=None):
    component = {"type": "Image", "SpriteName": sprite, "RaycastTarget": raycast}
    if tint:
        component["Tint"] = tint
    if fill is not None:
        component["FillAmount"] = fill
    node = {"name": name, "components": [rect(x, y, w, h), component]}
    if not active:
        node["active"] = False
    if children:
        node["children"] = children
    return node


# Button faces by kind, so a white label reads on each: going on green, buying orange, going back
# slate, the rest blue.
BUTTON_TINTS = {
    "ui/button_play": [0.16, 0.52, 0.24, 1],
    "ui/button_buy": [0.82, 0.46, 0.08, 1],
    "ui/button_back": [0.26, 0.3, 0.38, 1],
    "ui/button_home": [0.26, 0.3, 0.38, 1],
}
BUTTON_TINT = [0.14, 0.34, 0.6, 1]


def button(name, x, y, w, h, label, bindings, sprite="ui/button", active=True, children=None, size=40, tint=None):
    node = {
        "name": name,
        "components": [
            rect(x, y, w, h),
            {"type": "Image", "SpriteName": sprite, "RaycastTarget": True,
             "Tint": tint or BUTTON_TINTS.get(sprite, BUTTON_TINT)},
            {"type": "Button", "OnClick": bindings},
        ],
        "children": [text("Label", 0, 0, w, h, label, size)] + (children or []),
    }
    if not active:
        node["active"] = False
    return node
