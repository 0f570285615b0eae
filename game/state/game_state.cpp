/*
 * Hands the reset of game state to the engine's type registry.
 */
#include "game/state/game_state.h"

#include "engine/core/type_registry.h"

namespace game {

void ResetGameState() {
    engine::TypeRegistry::ResetStatics();
}

}  // namespace game
