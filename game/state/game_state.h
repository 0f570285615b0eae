#pragma once

namespace game {

// Puts every field of game state back to its start value, as a new run of the app finds it.
void ResetGameState();

}  // namespace game
