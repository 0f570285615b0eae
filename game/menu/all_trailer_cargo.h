#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// The cargo chooser of the menu's showroom trailer.
class AllTrailerCargo : public engine::Component {
public:
    // Game state: the cargo chosen in the menu, an index into the trailers' cargo models.
    static inline int SelectedCargo = 0;

    static void Describe(engine::TypeInfo<AllTrailerCargo>& t);
};

}  // namespace game
