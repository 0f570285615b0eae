#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

// Puts `object` at marker `index`'s world position, then its world orientation. A marker the
// scene does not have leaves the object where the scene put it and says so in the log.
void PlaceAtStart(engine::GameObject& object, const std::vector<engine::Ref<engine::GameObject>>& markers,
                  int index);

}  // namespace game
