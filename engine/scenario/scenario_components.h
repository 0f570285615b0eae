#pragma once

namespace engine {

// The components that only scenario scripts place (the probe, the contact counter). They are
// registered when a runner or a script's context is made, never from a static initialiser, so a plain run of
// the game does not find them in its type registry. Registering again does nothing.
void RegisterScenarioComponents();

}  // namespace engine
