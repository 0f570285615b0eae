#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace game {

// The speed readout of the driver's view. The camera button's first step hides the dashboard while
// the cab's interior shows, which would leave the driver without the truck's speed: this shows its
// own readout instead, while the interior is up, the dashboard is not and the level is in play.
class CabReadout : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    ObjectRef Interior;
    ObjectRef Dashboard;
    ObjectRef InPlay;
    // Switched on and off; it carries the readout's own SpeedReadout.
    ObjectRef Readout;

    void LateUpdate() override;

    static void Describe(engine::TypeInfo<CabReadout>& t);
};

}  // namespace game
