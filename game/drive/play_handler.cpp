#include "game/drive/play_handler.h"

namespace game {

void PlayHandler::Describe(engine::TypeInfo<PlayHandler>& t) {
    t.Static("IsSteering", &IsSteering).Static("WhichControl", &WhichControl).Static("IsFill", &IsFill);
}

namespace {
const bool registered = engine::RegisterComponent<PlayHandler>("PlayHandler");
}

}  // namespace game
