#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// Moves its object up and down on a sine curve about the place it had on its first frame: bobbing
// markers and signs. The curve runs on the game time since the app started, so every marker bobs
// in step with the others, and a slowed or stopped game slows or stops them.
class Oscillate : public engine::Component {
public:
    float height = 0;  // amplitude, world units
    float speed = 0;   // angular frequency, radians per second of game time
    engine::Vec3 _initPos;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeInfo<Oscillate>& t);
};

}  // namespace game
