#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// A rectangle in reference pixels (1920 x 1080 for the whole canvas, y down).
struct UiRect {
    float X = 0, Y = 0, Width = 0, Height = 0;
    [[nodiscard]] bool Contains(float x, float y) const {
        return x >= X && x <= X + Width && y >= Y && y <= Y + Height;
    }
    [[nodiscard]] float CenterX() const { return X + Width / 2; }
    [[nodiscard]] float CenterY() const { return Y + Height / 2; }
};

// The layout rect of a widget: its top-left corner relative to the nearest parent rect, and its
// size. An object without one covers its parent's rect.
class RectTransform : public Component {
public:
    float X = 0;
    float Y = 0;
    float Width = 100;
    float Height = 100;

    static void Describe(TypeInfo<RectTransform>& t);
};

// The canvas a widget is under, and its rect in reference pixels.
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
