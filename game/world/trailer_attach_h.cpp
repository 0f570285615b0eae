#include "game/world/trailer_attach_h.h"

namespace game {

void TrailerAttachH::Describe(engine::TypeInfo<TrailerAttachH>& t) { t.Static("IsTrailerAttach", &IsTrailerAttach); }

namespace {
const bool registered = engine::RegisterComponent<TrailerAttachH>("TrailerAttachH");
}

}  // namespace game
