#include "game/world/failure_watchers.h"

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "game/play/level_in_play.h"
#include "game/world/mission_rules.h"

namespace game {
namespace {

constexpr std::string_view kTerrain = "Terrain";
constexpr std::string_view kPart = "Part";

}  // namespace

// A contact outside play is not remembered: a later touch in play still fails the level.
void CargoHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.OtherObject->CompareTag(kTerrain)) return;
    if (!mission::InPlay(*PlayHndler)) return;
    if (DropSound) DropSound->Play();
    mission::StartGameOver(*PlayHndler, FailureCause::CargoDropped, Owner());
}

void CargoHandler::Describe(engine::TypeInfo<CargoHandler>& t) {
    t.Field("PlayHndler", &CargoHandler::PlayHndler).Field("DropSound", &CargoHandler::DropSound);
}

void OnFall::Start() {
    PlayHndler = engine::FindObjectOfType<LevelInPlay>();
}

// A fall counts in the opening seconds and after completion too; only failure already under way
// stops it.
void OnFall::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.OtherObject->CompareTag(kTerrain)) return;
    if (!PlayHndler->OverPanel->ActiveInHierarchy())
        mission::StartGameOver(*PlayHndler, FailureCause::Fallen, Owner());
}

void OnFall::Describe(engine::TypeInfo<OnFall>& t) {
    t.Field("PlayHndler", &OnFall::PlayHndler);
}

void levelovr::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject->CompareTag(kPart)) engine::Log::Write("hjjhjhjhjhjhjj");
}

void levelovr::Describe(engine::TypeInfo<levelovr>&) {}

namespace {
const bool cargoRegistered = engine::RegisterComponent<CargoHandler>("CargoHandler");
const bool fallRegistered = engine::RegisterComponent<OnFall>("OnFall");
const bool partRegistered = engine::RegisterComponent<levelovr>("levelovr");
}  // namespace

}  // namespace game
