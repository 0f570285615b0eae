/*
 * Shows one of two notices for 1.6 real seconds when the trailer hitches or comes loose. Both
 * event methods clear the old state with TakeDown, then start a routine by the name Describe
 * registers it under. That routine is Show, which switches its notice on, waits and switches it
 * off.
 */
#include "game/world/hitch_notice.h"

#include "engine/core/game_object.h"
#include "engine/routine/routine.h"

namespace game {
namespace {

constexpr const char* kHitchedRoutine = "HitchedNoticeC";
constexpr const char* kUnhitchedRoutine = "UnhitchedNoticeC";
// Real seconds: a trailer that comes loose as the level ends (and the game slows) still has its
// notice taken down in time.
constexpr double kNoticeSeconds = 1.6;

void SwitchOff(const HitchNotice::ObjectRef& notice) {
    if (notice) notice->SetActive(false);
}

}  // namespace

void HitchNotice::OnHitched() {
    // Must come before the start: a routine left waiting would switch the new notice off early.
    // Hitched at 0 s and again at 1 s, the second showing would end at 1.6 s instead of 2.6 s.
    TakeDown();
    if (Instruction) Instruction->SetActive(false);
    StartRoutine(kHitchedRoutine);
}

void HitchNotice::OnUnhitched() {
    TakeDown();
    StartRoutine(kUnhitchedRoutine);
}

void HitchNotice::TakeDown() {
    StopRoutine(kHitchedRoutine);
    StopRoutine(kUnhitchedRoutine);
    // A stopped routine never reaches its own SwitchOff, so the notices are taken down here.
    SwitchOff(HitchedNotice);
    SwitchOff(UnhitchedNotice);
}

engine::Routine HitchNotice::HitchedNoticeC() {
    return Show(HitchedNotice);
}

engine::Routine HitchNotice::UnhitchedNoticeC() {
    return Show(UnhitchedNotice);
}

engine::Routine HitchNotice::Show(ObjectRef notice) {
    if (notice) notice->SetActive(true);
    if (HitchSound) HitchSound->Play();
    co_await engine::WaitForSecondsRealtime{kNoticeSeconds};
    SwitchOff(notice);
}

void HitchNotice::Describe(engine::TypeInfo<HitchNotice>& t) {
    t.Field("HitchedNotice", &HitchNotice::HitchedNotice)
        .Field("UnhitchedNotice", &HitchNotice::UnhitchedNotice)
        .Field("HitchSound", &HitchNotice::HitchSound)
        .Field("Instruction", &HitchNotice::Instruction);
    t.Method("OnHitched", &HitchNotice::OnHitched).Method("OnUnhitched", &HitchNotice::OnUnhitched);
    t.Routine(kHitchedRoutine, &HitchNotice::HitchedNoticeC)
        .Routine(kUnhitchedRoutine, &HitchNotice::UnhitchedNoticeC);
}

namespace {
const bool registered = engine::RegisterComponent<HitchNotice>("HitchNotice");
}

}  // namespace game
