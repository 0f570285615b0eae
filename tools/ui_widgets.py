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


def verbatim(node):
    """A text shown as it is in every language: words the game does not own, such as a key's name."""
    node["components"][1]["Translated"] = False
    return node


def image(name, x, y, w, h, sprite, tint=None, raycast=False, active=True, children=None, fill=None, border=None):
    component = {"type": "Image", "SpriteName": sprite, "RaycastTarget": raycast}
    if tint:
        component["Tint"] = tint
    if border:
        component["Border"] = border
    if fill is not None:
        component["FillAmount"] = fill
    node = {"name": name, "components": [rect(x, y, w, h), component]}
    if not active:
        node["active"] = False
    if children:
        node["children"] = children
    return node


# The faces widgets are sliced from (tools/make_ui_pictures.py), with the size of their corners: a
# button's raised face, and the flat card of panels, banners and readouts.
BUTTON_FACE, BUTTON_BORDER = "ui/button", 20
CARD_FACE, CARD_BORDER = "ui/panel", 24


def card(name, x, y, w, h, tint, border=CARD_BORDER, **extra):
    """A flat rounded card in its tint: a panel, a banner, a readout's backing."""
    return image(name, x, y, w, h, CARD_FACE, tint, border=border, **extra)


def icon(sprite, w, h, size, tint=None, x=None, y=None):
    """A picture centred on a widget of w x h (or at x, y), `size` reference pixels square."""
    left = (w - size) / 2 if x is None else x
    top = (h - size) / 2 if y is None else y
    return image("Icon", left, top, size, size, sprite, tint)


# Button faces by kind, so a white label reads on each: going on green, buying orange, going back
# slate, the rest blue.
BUTTON_TINTS = {
    "play": [0.16, 0.52, 0.24, 1],
    "buy": [0.82, 0.46, 0.08, 1],
    "back": [0.26, 0.3, 0.38, 1],
    "home": [0.26, 0.3, 0.38, 1],
}
BUTTON_TINT = [0.14, 0.34, 0.6, 1]


def button(name, x, y, w, h, label, bindings, kind="", active=True, children=None, size=40, tint=None,
           picture=None, label_rect=None):
    """A button on the raised face in its kind's colour, its label over it; a picture (an icon)
    under the label when given."""
    lx, ly, lw, lh = label_rect or (0, 0, w, h)
    labels = [text("Label", lx, ly, lw, lh, label, size)] if label else []
    node = {
        "name": name,
        "components": [
            rect(x, y, w, h),
            {"type": "Image", "SpriteName": BUTTON_FACE, "RaycastTarget": True, "Border": BUTTON_BORDER,
             "Tint": tint or BUTTON_TINTS.get(kind, BUTTON_TINT)},
            {"type": "Button", "OnClick": bindings},
        ],
        "children": ([picture] if picture else []) + labels + (children or []),
    }
    if not active:
        node["active"] = False
    return node
