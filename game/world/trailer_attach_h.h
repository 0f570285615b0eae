#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// The hitch flag of the driving scene's trailer. The scene binds the trailer's hitch and unhitch
// events to OnTAttach and OnTDetach; the first child of this object is the hitch marker, shown
// while the trailer waits to be hitched.
class TrailerAttachH : public engine::Component {
public:
    // Game state: the trailer is hitched to the truck.
    static inline bool IsTrailerAttach = false;

    void Start() override;
    void OnTAttach();
    void OnTDetach();

    static void Describe(engine::TypeInfo<TrailerAttachH>& t);

private:
    void ShowMarker(bool on);
};

}  // namespace game
