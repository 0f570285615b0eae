/*
 * Walks the world's objects for the target; the callback cannot end the walk, so the null test
 * keeps the first match.
 */
#include "game/world/level_target.h"

#include "engine/core/world.h"

namespace game {

const engine::GameObject* FindLevelTarget(const engine::World& world) {
    const engine::GameObject* target = nullptr;
    world.ForEachObject([&](engine::GameObject& o) {
        if (!target && o.CompareTag("FinalStop") && o.ActiveInHierarchy()) target = &o;
    });
    return target;
}

}  // namespace game
