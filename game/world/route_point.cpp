/*
 * Registers a component that holds only data, and describes its two fields by name.
 */
#include "game/world/route_point.h"

namespace game {

void RoutePoint::Describe(engine::TypeInfo<RoutePoint>& t) {
    t.Field("Speed", &RoutePoint::Speed).Field("Reverse", &RoutePoint::Reverse);
}

namespace {
const bool registered = engine::RegisterComponent<RoutePoint>("RoutePoint");
}

}  // namespace game
