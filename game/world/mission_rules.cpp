/*
 * Turns trigger contacts into level outcomes by the tag of the volume touched. Failure volumes and
 * hurdles lead to StartGameOver. At the target, OnEntry shows the gauge, OnStay fills it until the
 * level completes, and OnExit starts RollBack to empty it. The gauge belongs to the handler, while
 * the drain is started and stopped on each side's own component.
 */
#include "game/world/mission_rules.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "game/play/level_in_play.h"
#include "game/world/failure_reason.h"

namespace game::mission {
namespace {

// The tags the world rules compare, matched exactly.
constexpr std::string_view kGameOver = "GameOver";
constexpr std::string_view kHurdle = "Hurdle";
constexpr std::string_view kFinalStop = "FinalStop";
constexpr std::string_view kBarrier = "barrier";
constexpr const char* kIsEnter = "IsEnter";

void SwitchOffBox(engine::GameObject& object) {
    if (auto* box = object.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void SetGateOpen(engine::GameObject& gate, bool open) {
    if (auto* animator = gate.GetComponent<engine::Animator>()) animator->SetBool(kIsEnter, open);
}

}  // namespace

bool InPlay(const LevelInPlay& handler) {
    return handler.ScreenButtons->ActiveInHierarchy();
}

void StartGameOver(LevelInPlay& handler, FailureCause cause, const engine::GameObject& where) {
    const auto* reason = where.GetComponent<FailureReason>();
    // Noted before the routine starts, because NoteFailure ignores a failure once the overlay is
    // up.
    NoteFailure(handler, cause, where.Path(), reason ? std::string_view(reason->Reason) : std::string_view());
    handler.StartRoutine(LevelInPlay::kOnGameOverCo, engine::Arg::OfFloat(kFailureWait));
}

void OnEntry(const Side& side, engine::Collider& other) {
    engine::GameObject& volume = other.Owner();
    if (volume.CompareTag(kGameOver)) {
        // Spent whether or not the level is in play yet.
        SwitchOffBox(volume);
        if (InPlay(side.Handler)) StartGameOver(side.Handler, FailureCause::FailureZone, volume);
    } else if (volume.CompareTag(kHurdle)) {
        if (side.LevelFailed) return;
        // Set even outside play: a hurdle touched too early uses up this side's report for as long
        // as the flag stays set.
        side.LevelFailed = true;
        if (InPlay(side.Handler)) StartGameOver(side.Handler, FailureCause::Obstacle, volume);
    } else if (volume.CompareTag(kFinalStop)) {
        if (!side.TargetCounts) return;
        // A drain still running from an earlier exit would lower the gauge while OnStay raises it.
        side.Self.StopRoutine(kRollBack);
        side.Handler.ParkingImage->SetActive(true);
    } else if (volume.CompareTag(kBarrier)) {
        SetGateOpen(volume, true);
    }
}

void OnStay(const Side& side, engine::Collider& other) {
    engine::GameObject& volume = other.Owner();
    if (volume.CompareTag(kFinalStop)) {
        if (!side.TargetCounts) return;
        engine::Image& gauge = *side.Handler.ParkingFillImage;
        // From empty, 0.99 / 0.005 takes about 198 reports; two sides reporting in the same step
        // need about half as many steps.
        gauge.SetFillAmount(gauge.FillAmount() + kFillPerReport);
        if (gauge.FillAmount() < kCompleteAt) return;
        // Off first: the rest of this step's reports from the target stay silent, so the level
        // completes and pays once even with truck and trailer inside together.
        SwitchOffBox(volume);
        side.Handler.OnLevelComplete();
    } else if (volume.CompareTag(kBarrier)) {
        // Repeated on every report, so a gate closed by one collider leaving opens again while
        // another is still inside.
        SetGateOpen(volume, true);
    }
}

void OnExit(const Side& side, engine::Collider& other) {
    if (other.Owner().CompareTag(kFinalStop)) side.Self.StartRoutine(kRollBack);
}

void OnExitUntagged(engine::Collider& other) {
    if (other.Owner().CompareTag(kBarrier)) SetGateOpen(other.Owner(), false);
}

engine::Routine RollBack(engine::Ref<LevelInPlay> handler) {
    // The check comes first: leaving with a nearly empty gauge clears it at once.
    while (handler) {
        engine::Image& gauge = *handler->ParkingFillImage;
        // A gauge at 0.5 takes about 45 steps of 0.01 to get here; the last 0.05 is then cleared
        // in one go and the image hidden.
        if (gauge.FillAmount() < kDrainEndsBelow) {
            gauge.SetFillAmount(0);
            handler->ParkingImage->SetActive(false);
            co_return;
        }
        co_await engine::WaitForSeconds{kDrainWaitSeconds};
        // The handler may have gone during the wait, so it is tested again before use.
        if (!handler) co_return;
        engine::Image& drained = *handler->ParkingFillImage;
        drained.SetFillAmount(drained.FillAmount() - kDrainStep);
    }
}

}  // namespace game::mission
