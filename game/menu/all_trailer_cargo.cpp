#include "game/menu/all_trailer_cargo.h"

namespace game {

void AllTrailerCargo::Describe(engine::TypeInfo<AllTrailerCargo>& t) { t.Static("SelectedCargo", &SelectedCargo); }

namespace {
const bool registered = engine::RegisterComponent<AllTrailerCargo>("AllTrailerCargo");
}

}  // namespace game
