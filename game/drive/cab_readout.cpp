/*
 * Works out the readout's visibility afresh in each LateUpdate from the active state of three
 * scene objects and keeps no state of its own.
 */
#include "game/drive/cab_readout.h"

#include "engine/core/game_object.h"

namespace game {

void CabReadout::LateUpdate() {
    if (!Readout) return;
    // A missing Interior or InPlay keeps the readout off, while a missing Dashboard counts as
    // hidden.
    const bool shown = Interior && Interior->ActiveInHierarchy() &&
                       !(Dashboard && Dashboard->ActiveInHierarchy()) && InPlay &&
                       InPlay->ActiveInHierarchy();
    // Compares the readout's own switch, so SetActive runs only on a change.
    if (Readout->ActiveSelf() != shown) Readout->SetActive(shown);
}

void CabReadout::Describe(engine::TypeInfo<CabReadout>& t) {
    t.Field("Interior", &CabReadout::Interior)
        .Field("Dashboard", &CabReadout::Dashboard)
        .Field("InPlay", &CabReadout::InPlay)
        .Field("Readout", &CabReadout::Readout);
}

namespace {
const bool registered = engine::RegisterComponent<CabReadout>("CabReadout");
}

}  // namespace game
