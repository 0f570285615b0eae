#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// A rectangle in reference pixels (the canvas's, y down; see CanvasSpace).
struct UiRect {
    float X = 0, Y = 0, Width = 0, Height = 0;
    [[nodiscard]] bool Contains(float x, float y) const {
        return x >= X && x <= X + Width && y >= Y && y <= Y + Height;
    }
    [[nodiscard]] bool Overlaps(const UiRect& o) const {
        return X < o.X + o.Width && o.X < X + Width && Y < o.Y + o.Height && o.Y < Y + Height;
    }
    [[nodiscard]] float CenterX() const { return X + Width / 2; }
    [[nodiscard]] float CenterY() const { return Y + Height / 2; }
};

// The layout rect of a widget: its top-left corner relative to the nearest parent rect, and its
// size, as laid out on the 1920 x 1080 reference canvas. An object without one covers its parent's
// rect.
//
// A parent may be larger than it was laid out for (the canvas on a screen of another aspect, or a
// parent that stretches): the anchors say where that extra room goes, as fractions of it that lie
// before the widget's left and right edges (top and bottom edges). Both 0, the default: the widget
// keeps its place from the parent's top-left corner. Both 1: from the right (bottom) edge. Both
// 0.5: centred. 0 and 1: it stretches with the parent.
class RectTransform : public Component {
public:
    float X = 0;
    float Y = 0;
    float Width = 100;
    float Height = 100;
    float AnchorMinX = 0;
    float AnchorMaxX = 0;
    float AnchorMinY = 0;
    float AnchorMaxY = 0;
    // Degrees clockwise about the rect's centre that the widget and its children are drawn turned
    // by (a steering wheel's turn); layout and hit tests keep the upright rect.
    float Rotation = 0;
    // Interactable widgets that the scene puts on one spot on purpose (two buttons of which one shows
    // at a time) carry the same group name; the layout check lets those overlap.
    std::string OverlapGroup;

    static void Describe(TypeInfo<RectTransform>& t);
};

// The widget's rect on its canvas in reference pixels, laid out for the Screen's current size.
UiRect WidgetRect(const GameObject& object);

// Root of a widget tree. Canvases are drawn by SortOrder, then in scene order; later is on top.
class Canvas : public Component {
public:
    static constexpr float ReferenceWidth = 1920;
    static constexpr float ReferenceHeight = 1080;
    int SortOrder = 0;

    static void Describe(TypeInfo<Canvas>& t);
};

}  // namespace engine
