#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// The hitch watcher of the driving scene's trailer.
class TrailerAttachH : public engine::Component {
public:
    // Game state: the trailer is hitched to the truck.
    static inline bool IsTrailerAttach = false;

    static void Describe(engine::TypeInfo<TrailerAttachH>& t);
};

}  // namespace game
