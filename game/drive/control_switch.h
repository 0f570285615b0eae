#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// Hands the driving scene's control choice to the driving input. At the first frame the input
// steers from whichever on-screen controls the scene shows; after that, when "ChangeControl" has
// raised PlayHandler::WhichControl, the next frame takes the signal and steers from the arrow
// buttons or the steering wheel as PlayHandler::IsSteering says.
class ControlSwitch : public engine::Component {
public:
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeInfo<ControlSwitch>& t);
};

}  // namespace game
