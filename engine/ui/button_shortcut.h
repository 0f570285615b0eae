#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// Presses the button on its own object when one of the chosen keys goes down: the back key, a
// gamepad's Start, or the window losing the focus (the player looked away). The press is a
// player's: the button's bindings run only while it is active in the scene, enabled and
// interactable, and nothing happens while its object is off. Which button, for which keys, is the
// scene's choice.
class ButtonShortcut : public Component {
public:
    bool Back = false;
    bool Pause = false;
    bool FocusLost = false;

    void Update() override;

    static void Describe(TypeInfo<ButtonShortcut>& t);
};

}  // namespace engine
