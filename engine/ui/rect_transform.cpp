/*
 * Works out where a widget lies by climbing to its canvas and laying out each rect on the way back
 * down. Nothing is cached, so every WidgetRect call repeats the climb and reflects the current
 * fields and screen size.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/canvas_space.h"

namespace engine {
namespace {

// A rect as laid out, with the size it was designed at: the difference is the room its children's
// anchors share out.
struct Placed {
    UiRect Rect;
    float DesignWidth = Canvas::ReferenceWidth;
    float DesignHeight = Canvas::ReferenceHeight;
};

Placed Place(const GameObject& object) {
    Placed parent{{0, 0, CanvasSpace::Width(), CanvasSpace::Height()}};
    // A Canvas starts from the screen's space even when its object has a parent.
    if (object.Parent() && !object.GetComponent<Canvas>()) parent = Place(*object.Parent());
    const auto* rect = object.GetComponent<RectTransform>();
    // The parent's design size is passed on with its rect, so children still share out the same
    // extra room.
    if (!rect) return parent;
    const float extraX = parent.Rect.Width - parent.DesignWidth;
    const float extraY = parent.Rect.Height - parent.DesignHeight;
    // In a parent designed 1920 wide and laid out at 2400, the extra is 480. For X 100 and Width
    // 200, anchors of 0.5 and 0.5 give 340 to 540, while 0 and 1 give 100 to 780.
    const float left = parent.Rect.X + rect->X + rect->AnchorMinX * extraX;
    const float right = parent.Rect.X + rect->X + rect->Width + rect->AnchorMaxX * extraX;
    const float top = parent.Rect.Y + rect->Y + rect->AnchorMinY * extraY;
    const float bottom = parent.Rect.Y + rect->Y + rect->Height + rect->AnchorMaxY * extraY;
    return {{left, top, right - left, bottom - top}, rect->Width, rect->Height};
}

}  // namespace

UiRect WidgetRect(const GameObject& object) {
    return Place(object).Rect;
}

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.Field("X", &RectTransform::X)
        .Field("Y", &RectTransform::Y)
        .Field("Width", &RectTransform::Width)
        .Field("Height", &RectTransform::Height)
        .Field("AnchorMinX", &RectTransform::AnchorMinX)
        .Field("AnchorMaxX", &RectTransform::AnchorMaxX)
        .Field("AnchorMinY", &RectTransform::AnchorMinY)
        .Field("AnchorMaxY", &RectTransform::AnchorMaxY)
        .Field("Rotation", &RectTransform::Rotation)
        .Field("OverlapGroup", &RectTransform::OverlapGroup);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("SortOrder", &Canvas::SortOrder);
}

namespace {
const bool registered =
    RegisterComponent<RectTransform>("RectTransform") && RegisterComponent<Canvas>("Canvas");
}

}  // namespace engine
