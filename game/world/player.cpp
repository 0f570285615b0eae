/*
 * Sets the truck up for the chosen run and passes its trigger contacts on to the shared mission
 * rules. Awake picks a start marker from CurrentRun::Choice; Start finds the LevelInPlay that the
 * contact handlers then dereference, and sets the headlight. Each tagged contact bundles this
 * component, that handler, its own islevelFail and whether the target counts at that moment, and
 * leaves the outcome to the mission functions.
 */
#include "game/world/player.h"

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/store/settings_store.h"
#include "game/play/level_in_play.h"
#include "game/state/run_choice.h"
#include "game/state/settings_keys.h"
#include "game/state/trucks.h"
#include "game/world/mission_rules.h"
#include "game/world/start_marker.h"
#include "game/world/trailer_attach_h.h"

namespace game {
namespace {

constexpr std::string_view kVehicle = "Vehicle";

}  // namespace

// Trucks that take no trailer keep the pose the scene gives them.
void Player::Awake() {
    if (TakesNoTrailer(CurrentRun::Choice.Truck)) return;
    // Levels count from 1 and markers from 0: off-road level 3 uses PlayerStartingPos[2], while
    // parking level 3 uses entry 0.
    PlaceAtStart(Owner(), CurrentRun::Choice.Offroad ? PlayerStartingPos : PlayerStartingPosParking,
                 CurrentRun::Choice.Offroad ? CurrentRun::Choice.Level - 1 : 0);
}

void Player::Start() {
    engine::Log::Write("In");
    PlayHndler = engine::FindObjectOfType<LevelInPlay>();
    // The headlight follows the night look the player chose in the menu (the integer "Day"); the
    // older "DayOrNight" string is still honoured, though nothing in the game writes it any more.
    const engine::SettingsStore& store = engine::World::Current().Store();
    // A "Day" of 1 means night, despite the key's name; either setting is enough on its own.
    const bool night = store.GetInt(keys::Day) == 1 || store.GetString(keys::DayOrNight) == "Night";
    if (HeadLight) HeadLight->SetActive(night);
}

bool Player::IsVehicle() const {
    return Owner().CompareTag(kVehicle);
}

// Worked out afresh at each contact, so hitching while already inside the target takes effect at
// the next stay callback.
bool Player::TargetCounts() {
    return TrailerAttachH::IsTrailerAttach || TakesNoTrailer(CurrentRun::Choice.Truck);
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (!IsVehicle()) return;
    mission::OnEntry({*this, *PlayHndler, islevelFail, TargetCounts()}, other);
}

void Player::OnTriggerStay(engine::Collider& other) {
    if (!IsVehicle()) return;
    mission::OnStay({*this, *PlayHndler, islevelFail, TargetCounts()}, other);
}

void Player::OnTriggerExit(engine::Collider& other) {
    // Entry and stay drop an untagged object, but leaving has a separate rule for one.
    if (!IsVehicle()) {
        mission::OnExitUntagged(other);
        return;
    }
    mission::OnExit({*this, *PlayHndler, islevelFail, TargetCounts()}, other);
}

engine::Routine Player::RollBack() {
    return mission::RollBack(PlayHndler);
}

void Player::Describe(engine::TypeInfo<Player>& t) {
    t.Field("HeadLight", &Player::HeadLight)
        .Field("PlayerStartingPos", &Player::PlayerStartingPos)
        .Field("PlayerStartingPosParking", &Player::PlayerStartingPosParking)
        .Field("islevelFail", &Player::islevelFail)
        .Field("PlayHndler", &Player::PlayHndler);
    t.Routine(mission::kRollBack, &Player::RollBack);
}

namespace {
const bool registered = engine::RegisterComponent<Player>("Player");
}

}  // namespace game
