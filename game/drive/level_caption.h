#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// Names the level being played on the Text of its own object: the mode's name and the level's
// number ("Off-road 1", "Parking 3"). The names are the scene's.
class LevelCaption : public engine::Component {
public:
    std::string OffroadName;
    std::string ParkingName;

    void Start() override;

    static void Describe(engine::TypeInfo<LevelCaption>& t);
};

}  // namespace game
