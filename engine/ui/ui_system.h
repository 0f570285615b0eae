#pragma once

#include <array>
#include <vector>

#include "engine/base/current_instance.h"
#include "engine/base/input.h"
#include "engine/core/frame_system.h"
#include "engine/core/ref.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class World;

// The canvases active in the scene in drawing order (by sort order, then scene order; later is on
// top), into a list the caller keeps between frames. Hit testing and drawing agree through it.
void CanvasesInDrawOrder(const World& world, std::vector<const Canvas*>& canvases);

// Turns pointer input into button clicks: a press and a release over the same button is a click,
// taken by the topmost raycast target under the pointer. The mouse and each finger press their own
// buttons.
class UiSystem final : public FrameSystem {
public:
    explicit UiSystem(World& world) : world_(world) {}

    // The running platform's UI, for widgets that read the pointer against the canvases.
    [[nodiscard]] static UiSystem& Current();
    [[nodiscard]] static bool HasCurrent() noexcept;

    // The topmost raycast target at a point in reference pixels, or null.
    [[nodiscard]] GameObject* HitTest(float x, float y) const;
    // The button that a press at this point reaches: the hit object or its nearest parent with one.
    [[nodiscard]] Button* ButtonAt(float x, float y) const;
    // A player's click on the centre of this button, at once. False when nothing fired: the button
    // is not active in the scene, not interactable, or covered by another raycast target.
    bool ClickButton(Button& button);

    // The keyboard's or gamepad's focus: one button at a time, stepped through the buttons that
    // are active in the scene, enabled and interactable, in drawing order (wrapping round). Null
    // until a step (or a button that takes the focus shows), and when the focused button can no
    // longer be pressed. The Submit key clicks it
    // as a player's click on its centre would.
    [[nodiscard]] Button* Focused() const;
    void MoveFocus(int step);
    // With no focus: the first button that takes it (Button::TakesFocus) and can be pressed gets it.
    void TakeWaitingFocus();

    // Screen pixels (the Screen's size) to the canvas's reference pixels, by the one scale of
    // CanvasSpace.
    [[nodiscard]] float ScreenToReferenceX(float x) const;
    [[nodiscard]] float ScreenToReferenceY(float y) const;

    // Pointer clicks that a button took since the run began (start-up timings, tests).
    [[nodiscard]] int ClicksTaken() const noexcept { return clicksTaken_; }

    void OnInput() override;
    void OnShutdown() override {
        pressed_ = {};
        focused_ = nullptr;
        canvases_.clear();
        focusable_.clear();
    }

private:
    World& world_;
    // The button each pointer went down on: the mouse's, then each finger's.
    std::array<Ref<Button>, Input::MaxFingers + 1> pressed_;
    Ref<Button> focused_;
    std::vector<Button*> focusable_;
    int clicksTaken_ = 0;
    // The canvases of the last hit test, kept so that testing every frame (the pointer's hover)
    // allocates nothing.
    mutable std::vector<const Canvas*> canvases_;
    CurrentInstance<UiSystem> current_{*this};
};

}  // namespace engine
