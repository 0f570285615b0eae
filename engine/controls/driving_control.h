#pragma once

#include <string>

#include "engine/base/input.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// An on-screen driving button on a UI widget: held while a point is down over it, the mouse or any
// finger (the topmost raycast target under it is this widget or one of its children). Control names what it
// does: "Throttle", "Brake", "Left", "Right", "Handbrake", or "Hitch" (one press each time it goes
// down). Left and Right steer only while the arrows are the selected steering source.
class DrivingControl : public Component {
public:
    std::string Control;

    // Kept by the control.
    bool Held = false;

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<DrivingControl>& t);

private:
    int button_ = -1;  // the DrivingButton, or -1 for the hitch
    bool valid_ = false;
};

// The first point held down (the mouse or a finger) over this widget as the topmost raycast
// target there (or over a child of it), or null; with `beganOnly`, one that went down this frame.
// Shared by the on-screen driving controls. The pointer is valid until the next frame's input.
[[nodiscard]] const Contact* ContactOver(const GameObject& widget, bool beganOnly);
// True while any point is held over this widget.
[[nodiscard]] bool PointerHeldOver(const GameObject& widget);

}  // namespace engine
