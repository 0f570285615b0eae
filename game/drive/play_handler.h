#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// The controller of the driving scene.
class PlayHandler : public engine::Component {
public:
    // Game state.
    static inline bool IsSteering = false;   // arrows (true) or steering wheel (false)
    static inline bool WhichControl = false;  // the control choice changed and the input has not taken it yet
    static inline bool IsFill = false;        // camera hook; nothing in the game sets it

    static void Describe(engine::TypeInfo<PlayHandler>& t);
};

}  // namespace game
