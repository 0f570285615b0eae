#include "engine/ui/ui_system.h"

#include <algorithm>
#include <vector>

#include "engine/app/input.h"
#include "engine/app/screen.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

bool IsRaycastTarget(const GameObject& o) {
    if (const auto* image = o.GetComponent<Image>(); image && image->Enabled() && image->RaycastTarget)
        return true;
    if (const auto* text = o.GetComponent<Text>(); text && text->Enabled() && text->RaycastTarget)
        return true;
    return false;
}

void FindTopmost(const GameObject& o, float x, float y, const GameObject*& hit) {
    if (!o.ActiveInHierarchy()) return;
    if (IsRaycastTarget(o) && WidgetRect(o).Contains(x, y)) hit = &o;
    for (const auto& child : o.Children())
        FindTopmost(*child, x, y, hit);
}

}  // namespace

void CanvasesInDrawOrder(const World& world, std::vector<const Canvas*>& canvases) {
    canvases.clear();
    world.ForEachObject([&](GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        const Canvas* canvas = o.GetComponent<Canvas>();
        // Nested canvases draw with their parent.
        if (canvas && canvas->Enabled() &&
            !(o.Parent() && o.Parent()->GetComponentInChildren<Canvas>() != canvas))
            canvases.push_back(canvas);
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
}

GameObject* UiSystem::HitTest(float x, float y) const {
    const GameObject* hit = nullptr;
    CanvasesInDrawOrder(world_, canvases_);
    for (const Canvas* canvas : canvases_)
        FindTopmost(canvas->Owner(), x, y, hit);
    return const_cast<GameObject*>(hit);
}

Button* UiSystem::ButtonAt(float x, float y) const {
    for (GameObject* o = HitTest(x, y); o; o = o->Parent())
        if (auto* button = o->GetComponent<Button>()) return button;
    return nullptr;
}

bool UiSystem::ClickButton(Button& button) {
    if (!button.Owner().ActiveInHierarchy()) return false;
    UiRect rect = WidgetRect(button.Owner());
    if (ButtonAt(rect.CenterX(), rect.CenterY()) != &button) return false;
    return button.Click();
}

float UiSystem::ScreenToReferenceX(float x) const {
    return x * Canvas::ReferenceWidth / Screen::Width();
}

float UiSystem::ScreenToReferenceY(float y) const {
    return y * Canvas::ReferenceHeight / Screen::Height();
}

void UiSystem::OnInput() {
    for (const PointerEvent& e : Input::FrameEvents()) {
        if (e.Button != 0) continue;
        float x = ScreenToReferenceX(e.X), y = ScreenToReferenceY(e.Y);
        if (e.Action == PointerAction::Down) {
            pressed_ = ButtonAt(x, y);
        } else if (e.Action == PointerAction::Up) {
            Button* released = ButtonAt(x, y);
            if (released && pressed_ == released) released->Click();
            pressed_ = nullptr;
        }
    }
}

}  // namespace engine
