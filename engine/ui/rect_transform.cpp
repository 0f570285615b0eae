/*
 * Resolves a widget's rect to canvas coordinates by climbing its parents, and registers both
 * layout components with their fields.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

UiRect WidgetRect(const GameObject& object) {
    UiRect parent{0, 0, Canvas::ReferenceWidth, Canvas::ReferenceHeight};
    // The climb stops at a canvas or a parentless object, which start from the whole reference
    // area. A button at (20, 10) in a panel at (100, 50) lands at (120, 60).
    if (object.Parent() && !object.GetComponent<Canvas>()) parent = WidgetRect(*object.Parent());
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return parent;
    return {parent.X + rect->X, parent.Y + rect->Y, rect->Width, rect->Height};
}

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.Field("X", &RectTransform::X)
        .Field("Y", &RectTransform::Y)
        .Field("Width", &RectTransform::Width)
        .Field("Height", &RectTransform::Height);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("SortOrder", &Canvas::SortOrder);
}

namespace {
const bool registered =
    RegisterComponent<RectTransform>("RectTransform") && RegisterComponent<Canvas>("Canvas");
}

}  // namespace engine
