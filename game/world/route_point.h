#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// One point of a level's driving line, in the order the level lists them: where a careful driver
// puts the rig's steered end, and the pace to hold there. The scene generator writes them from the
// course it lays out; the game's rules never read them, a driver that is not a person does.
class RoutePoint : public engine::Component {
public:
    // Metres per second at this point, at most: lower in bends, at gates and on bridges.
    float Speed = 5;
    // Reached backing up: the rig's tail leads, as into a bay behind the depot.
    bool Reverse = false;

    static void Describe(engine::TypeInfo<RoutePoint>& t);
};

}  // namespace game
