/*
 * Finds which button a pointer or key press reaches and fires it. Pointer events go through a hit
 * test over the canvases in draw order, then up the parents to a button; keyboard and gamepad
 * focus walks the same canvases, so both agree on order. The canvas list is one shared scratch
 * buffer refilled by each search, so nothing called while looping over it may start another hit
 * test. Focus is held as a reference and checked again on each read, not cleared when its button
 * stops being pressable.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/base/input.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// One enabled widget with its flag set is enough; a disabled one does not block the pointer.
bool IsRaycastTarget(const GameObject& o) {
    if (const auto* image = o.GetComponent<Image>(); image && image->Enabled() && image->RaycastTarget)
        return true;
    if (const auto* text = o.GetComponent<Text>(); text && text->Enabled() && text->RaycastTarget)
        return true;
    return false;
}

// Walks parents before children and lets each later match overwrite hit, so the last one drawn
// wins. Children are tested even when the point is outside their parent's rect.
void FindTopmost(const GameObject& o, float x, float y, const GameObject*& hit) {
    if (!o.ActiveInHierarchy()) return;
    if (IsRaycastTarget(o) && WidgetRect(o).Contains(x, y)) hit = &o;
    for (const auto& child : o.Children())
        FindTopmost(*child, x, y, hit);
}

bool CanPress(const Button& b) {
    return b.Owner().ActiveInHierarchy() && b.Enabled() && b.Interactable;
}

void CollectFocusable(GameObject& o, std::vector<Button*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* b = o.GetComponent<Button>(); b && CanPress(*b)) out.push_back(b);
    for (const auto& child : o.Children())
        CollectFocusable(*child, out);
}

// Depth first, parent before children, stopping at the first match; an inactive object hides its
// whole subtree.
Button* FindTakingFocus(const GameObject& o) {
    if (!o.ActiveInHierarchy()) return nullptr;
    if (auto* b = o.GetComponent<Button>(); b && b->TakesFocus && CanPress(*b)) return b;
    for (const auto& child : o.Children())
        if (Button* b = FindTakingFocus(*child)) return b;
    return nullptr;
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
    // Stability keeps scene order among equals: sort orders 0, 1, 0 come out as first, third,
    // second.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
}

GameObject* UiSystem::HitTest(float x, float y) const {
    const GameObject* hit = nullptr;
    CanvasesInDrawOrder(world_, canvases_);
    // hit carries over from canvas to canvas, so a match on a later canvas replaces one below it.
    for (const Canvas* canvas : canvases_)
        FindTopmost(canvas->Owner(), x, y, hit);
    return const_cast<GameObject*>(hit);
}

// Does not ask whether the button can be pressed: a non-interactable one still ends the search, so
// the press never passes to a button further up.
Button* UiSystem::ButtonAt(float x, float y) const {
    for (GameObject* o = HitTest(x, y); o; o = o->Parent())
        if (auto* button = o->GetComponent<Button>()) return button;
    return nullptr;
}

bool UiSystem::ClickButton(Button& button) {
    if (!button.Owner().ActiveInHierarchy()) return false;
    UiRect rect = WidgetRect(button.Owner());
    // The hit test at the centre is what detects a covering target; enabled and interactable are
    // left to Click.
    if (ButtonAt(rect.CenterX(), rect.CenterY()) != &button) return false;
    return button.Click();
}

Button* UiSystem::Focused() const {
    Button* b = focused_.Get();
    return b && CanPress(*b) ? b : nullptr;
}

// Throws instead of returning null, so code that may run without a platform asks HasCurrent first.
UiSystem& UiSystem::Current() {
    UiSystem* ui = CurrentInstance<UiSystem>::Get();
    if (!ui) throw std::logic_error("no platform is running");
    return *ui;
}

bool UiSystem::HasCurrent() noexcept {
    return CurrentInstance<UiSystem>::Get() != nullptr;
}

void UiSystem::MoveFocus(int step) {
    focusable_.clear();
    CanvasesInDrawOrder(world_, canvases_);
    for (const Canvas* canvas : canvases_)
        CollectFocusable(const_cast<GameObject&>(canvas->Owner()), focusable_);
    if (focusable_.empty()) {
        focused_ = nullptr;
        return;
    }
    const auto n = static_cast<long>(focusable_.size());
    const auto at = std::find(focusable_.begin(), focusable_.end(), Focused());
    // From no focus, a step forward lands on the first button and a step back on the last.
    long index = at == focusable_.end() ? (step > 0 ? -1 : 0) : static_cast<long>(at - focusable_.begin());
    // The remainder of a negative number is negative in C++, hence the added n: with 4 buttons,
    // index 0 and step -1 give -1, then 3; index 3 and step 1 give 4, then 0.
    index = ((index + step) % n + n) % n;
    focused_ = focusable_[static_cast<size_t>(index)];
}

// Replaces whatever focus there is, so the caller checks Focused first. The lowest canvas in draw
// order is searched first.
void UiSystem::TakeWaitingFocus() {
    CanvasesInDrawOrder(world_, canvases_);
    for (const Canvas* canvas : canvases_)
        if (Button* b = FindTakingFocus(canvas->Owner())) {
            focused_ = b;
            return;
        }
}

float UiSystem::ScreenToReferenceX(float x) const {
    return CanvasSpace::FromScreen(x);
}

float UiSystem::ScreenToReferenceY(float y) const {
    return CanvasSpace::FromScreen(y);
}

void UiSystem::OnInput() {
    for (const PointerEvent& e : Input::FrameEvents()) {
        // Only button 0 clicks, and the pointer number must be a valid index into pressed_.
        if (e.Button != 0 || e.Pointer < 0 || e.Pointer >= static_cast<int>(pressed_.size())) continue;
        Ref<Button>& pressed = pressed_[static_cast<size_t>(e.Pointer)];
        float x = ScreenToReferenceX(e.X), y = ScreenToReferenceY(e.Y);
        if (e.Action == PointerAction::Down) {
            pressed = ButtonAt(x, y);
        } else if (e.Action == PointerAction::Up) {
            Button* released = ButtonAt(x, y);
            // The null check matters: a press and release both over empty space would otherwise
            // compare equal.
            if (released && pressed == released && released->Click()) ++clicksTaken_;
            pressed = nullptr;
        }
    }
    // Runs before the keys, so a Submit in the same frame can already click a button that has just
    // taken focus.
    if (!Focused()) TakeWaitingFocus();
    if (Input::GetKeyDown(Key::FocusNext)) MoveFocus(1);
    if (Input::GetKeyDown(Key::FocusPrevious)) MoveFocus(-1);
    if (Input::GetKeyDown(Key::Submit))
        if (Button* b = Focused()) ClickButton(*b);
}

}  // namespace engine
