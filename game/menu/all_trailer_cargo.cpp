/*
 * Switches the cargo models so that one shows at a time, and keeps the picked index in static
 * state that outlasts the scene.
 */
#include "game/menu/all_trailer_cargo.h"

#include "engine/base/log.h"

namespace game {

void AllTrailerCargo::OnSelectTrailerCargo(int whichCargoNo) {
    if (!HasCargo(whichCargoNo)) {
        engine::Log::Write("No such cargo");
        return;
    }
    // Hiding all of them first means the previous pick, or the scene's own choice, need not be
    // known.
    for (const auto& cargo : FromCargoList)
        cargo->SetActive(false);
    FromCargoList[static_cast<size_t>(whichCargoNo)]->SetActive(true);
    SelectedCargo = whichCargoNo;
}

void AllTrailerCargo::Describe(engine::TypeInfo<AllTrailerCargo>& t) {
    t.Field("FromCargoList", &AllTrailerCargo::FromCargoList)
        .Static("SelectedCargo", &SelectedCargo)
        .Method("OnSelectTrailerCargo", &AllTrailerCargo::OnSelectTrailerCargo);
}

namespace {
const bool registered = engine::RegisterComponent<AllTrailerCargo>("AllTrailerCargo");
}

}  // namespace game
