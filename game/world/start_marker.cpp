/*
 * Checks a marker's index and reference before copying its pose to an object.
 */
#include "game/world/start_marker.h"

#include <string>

#include "engine/base/log.h"

namespace game {

void PlaceAtStart(engine::GameObject& object, const std::vector<engine::Ref<engine::GameObject>>& markers,
                  int index) {
    // The order matters: the vector is indexed only after the range tests pass, and an empty list
    // fails them for every index.
    if (index < 0 || index >= static_cast<int>(markers.size()) || !markers[static_cast<size_t>(index)]) {
        engine::Log::Write("No start marker " + std::to_string(index) + " for " + object.Path());
        return;
    }
    const engine::GameObject& marker = *markers[static_cast<size_t>(index)];
    object.SetPosition(marker.Position());
    object.SetRotation(marker.Rotation());
}

}  // namespace game
