#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/widgets.h"

namespace game {

// Shows the player's truck's road speed in whole km/h on the Text of its own object, forwards and
// in reverse alike, and beside it the way the truck is going: "D" ahead, "R" backing up, "N"
// standing (below half a km/h). Reads 0 and N while no truck takes the player's input.
class SpeedReadout : public engine::Component {
public:
    // Optional: where the gear mark shows.
    engine::Ref<engine::Text> Gear;

    void Update() override;

    static void Describe(engine::TypeInfo<SpeedReadout>& t);

private:
    enum class Way { Unknown, Standing, Ahead, Backing };
    [[nodiscard]] static char GearMark(Way way);

    // What the texts show, so they are rewritten only when it changes.
    int shownKmh_ = -1;
    Way shownWay_ = Way::Unknown;
};

}  // namespace game
