#include "game/state/game_state.h"

#include "engine/core/type_registry.h"
#include "game/state/run_choice.h"

namespace game {

void ResetGameState() {
    engine::TypeRegistry::ResetStatics();
    // The statics registered by the menu are names for these; a field no scene names is reset too.
    CurrentRun::Choice = {};
    CurrentRun::HouseAdOffered = false;
}

}  // namespace game
