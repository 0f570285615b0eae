/*
 * Keeps a static hitch flag, which the truck's target rule reads, in step with the marker child's
 * visibility.
 */
#include "game/world/trailer_attach_h.h"

namespace game {

// A scene loaded after a hitched run starts unhitched.
void TrailerAttachH::Start() {
    IsTrailerAttach = false;
}

void TrailerAttachH::OnTAttach() {
    ShowMarker(false);
    IsTrailerAttach = true;
}

void TrailerAttachH::OnTDetach() {
    ShowMarker(true);
    IsTrailerAttach = false;
}

void TrailerAttachH::ShowMarker(bool on) {
    // Without a first child only the marker step is skipped; the callers still change the flag.
    if (engine::GameObject* marker = Owner().GetChild(0)) marker->SetActive(on);
}

void TrailerAttachH::Describe(engine::TypeInfo<TrailerAttachH>& t) {
    t.Static("IsTrailerAttach", &IsTrailerAttach);
    t.Method("OnTAttach", &TrailerAttachH::OnTAttach).Method("OnTDetach", &TrailerAttachH::OnTDetach);
}

namespace {
const bool registered = engine::RegisterComponent<TrailerAttachH>("TrailerAttachH");
}

}  // namespace game
