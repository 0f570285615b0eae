/*
 * Keeps a single failure record together with the handler it was noted on. NoteFailure fills it,
 * and FailureOf gives it out only to a caller asking about that same handler, so a new handler
 * starts with no failure and nothing has to be reset.
 */
#include "game/world/level_failure.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/play/level_in_play.h"

namespace game {
namespace {

struct Noted {
    // A handler of an earlier load reads as gone, so its failure is never taken for this load's.
    engine::Ref<const LevelInPlay> Handler;
    LevelFailure Failure;
};

Noted& Last() {
    static Noted noted;
    return noted;
}

}  // namespace

void NoteFailure(const LevelInPlay& handler, FailureCause cause, std::string_view where,
                 std::string_view reason) {
    if (handler.OverPanel && handler.OverPanel->ActiveInHierarchy()) return;
    Noted& noted = Last();
    // Covers the time before the overlay is active: cargo dropped after an obstacle was hit leaves
    // Obstacle as the cause.
    if (noted.Handler == &handler && noted.Failure.Cause != FailureCause::None) return;
    noted.Handler = &handler;
    noted.Failure = {cause, std::string(where), std::string(reason)};
}

LevelFailure FailureOf(const LevelInPlay& handler) {
    const Noted& noted = Last();
    if (noted.Handler != &handler) return {};
    // Returned as a copy, so a later note does not change what the caller holds.
    return noted.Failure;
}

std::string_view Describe(FailureCause cause) noexcept {
    switch (cause) {
        case FailureCause::FailureZone:
            return "game over: into a failure zone";
        case FailureCause::Obstacle:
            return "game over: hit an obstacle";
        case FailureCause::CargoDropped:
            return "cargo dropped";
        case FailureCause::Fallen:
            return "fallen";
        case FailureCause::None:
            break;
    }
    return "none";
}

}  // namespace game
