#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// Shows the player's truck's road speed in whole km/h on the Text of its own object, forwards and
// in reverse alike; 0 while no truck takes the player's input.
class SpeedReadout : public engine::Component {
public:
    void Update() override;

    static void Describe(engine::TypeInfo<SpeedReadout>& t);

private:
    int shown_ = -1;  // the figure on the text, so it is rewritten only when it changes
};

}  // namespace game
