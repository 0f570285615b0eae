/*
 * Puts the trailer at its start marker, shows the cargo picked for the run and hands trigger
 * contacts to the same mission rules the truck uses. Start has to find the LevelInPlay before the
 * first tagged contact, since the handlers dereference it. The islevelFail flag handed over is
 * this component's own, separate from the truck's. With a truck that takes no trailer the contacts
 * are dropped, though placing and loading still go ahead.
 */
#include "game/world/trailer_handler.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/play/level_in_play.h"
#include "game/state/run_choice.h"
#include "game/state/trucks.h"
#include "game/world/mission_rules.h"
#include "game/world/start_marker.h"

namespace game {
namespace {

constexpr std::string_view kTrailer = "Trailer";

}  // namespace

void TrailerHandler::Awake() {
    // Off-road level 1 takes entry 0 and level 5 takes entry 4. Unlike the truck's placing, this
    // does not depend on which truck is chosen.
    PlaceAtStart(Owner(), CurrentRun::Choice.Offroad ? TrailerStartingPos : TrailerParkingPos,
                 CurrentRun::Choice.Offroad ? CurrentRun::Choice.Level - 1 : 0);
}

void TrailerHandler::Start() {
    PlayHndler = engine::FindObjectOfType<LevelInPlay>();
    const int cargo = CurrentRun::Choice.Cargo;
    // The size is cast to int to keep the comparison signed. With four models index 3 is the last
    // accepted, and an empty list refuses every index; a refusal also leaves Cell as the scene set
    // it.
    if (cargo < 0 || cargo >= static_cast<int>(FromCargoList.size())) {
        engine::Log::Write("No cargo " + std::to_string(cargo) + " on " + Owner().Path());
        return;
    }
    FromCargoList[static_cast<size_t>(cargo)]->SetActive(true);
    if (cargo == 0 || cargo == 1) Cell->SetActive(true);
}

// The index comes from the caller, not from the chosen run, so it gets its own range check; a bad
// one is logged and nothing is detached.
void TrailerHandler::OnSelectTrailerCargo(int WhichCargoNo) {
    if (WhichCargoNo < 0 || WhichCargoNo >= static_cast<int>(FromCargoList.size())) {
        engine::Log::Write("No cargo " + std::to_string(WhichCargoNo) + " on " + Owner().Path());
        return;
    }
    engine::GameObject& cargo = *FromCargoList[static_cast<size_t>(WhichCargoNo)];
    cargo.SetActive(true);
    // Left where it stands when the trailer drives on.
    cargo.SetParent(nullptr);
}

bool TrailerHandler::Ignored() {
    return TakesNoTrailer(CurrentRun::Choice.Truck);
}

bool TrailerHandler::IsTrailer() const {
    return Owner().CompareTag(kTrailer);
}

// The target counts the trailer whether or not it is hitched: a trailer pushed in completes too.
void TrailerHandler::OnTriggerEnter(engine::Collider& other) {
    if (Ignored() || !IsTrailer()) return;
    mission::OnEntry({*this, *PlayHndler, islevelFail, true}, other);
}

void TrailerHandler::OnTriggerStay(engine::Collider& other) {
    if (Ignored() || !IsTrailer()) return;
    mission::OnStay({*this, *PlayHndler, islevelFail, true}, other);
}

void TrailerHandler::OnTriggerExit(engine::Collider& other) {
    // Tested before the tag, so that an untagged exit is dropped too; the truck's handler has no
    // such test.
    if (Ignored()) return;
    if (!IsTrailer()) {
        mission::OnExitUntagged(other);
        return;
    }
    mission::OnExit({*this, *PlayHndler, islevelFail, true}, other);
}

engine::Routine TrailerHandler::RollBack() {
    return mission::RollBack(PlayHndler);
}

void TrailerHandler::Describe(engine::TypeInfo<TrailerHandler>& t) {
    t.Field("TrailerStartingPos", &TrailerHandler::TrailerStartingPos)
        .Field("TrailerParkingPos", &TrailerHandler::TrailerParkingPos)
        .Field("FromCargoList", &TrailerHandler::FromCargoList)
        .Field("Cell", &TrailerHandler::Cell)
        .Field("islevelFail", &TrailerHandler::islevelFail)
        .Field("PlayHndler", &TrailerHandler::PlayHndler);
    t.Method("OnSelectTrailerCargo", &TrailerHandler::OnSelectTrailerCargo)
        .Routine(mission::kRollBack, &TrailerHandler::RollBack);
}

namespace {
const bool registered = engine::RegisterComponent<TrailerHandler>("TrailerHandler");
}

}  // namespace game
