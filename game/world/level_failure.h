#pragma once

#include <string>
#include <string_view>

namespace game {

class LevelInPlay;

// Why a level failed, as the world rule that failed it saw it. The game shows every failure the
// same way; a driver that is not a person (and whoever reads its report) wants to know which.
enum class FailureCause { None, FailureZone, Obstacle, CargoDropped, Fallen };

struct LevelFailure {
    FailureCause Cause = FailureCause::None;
    // The path of the object that made the contact's other side: the volume, the cargo, the body.
    std::string Where;
    // The words that object gives for failing a level (its FailureReason), or empty.
    std::string Reason;
};

// Notes the cause of a failure that is about to start on `handler`; only the first failure of a
// load of the driving scene is kept (a later one finds the failure overlay up and is ignored).
void NoteFailure(const LevelInPlay& handler, FailureCause cause, std::string_view where,
                 std::string_view reason = {});
// The failure noted on this handler, or one whose Cause is None.
[[nodiscard]] LevelFailure FailureOf(const LevelInPlay& handler);
[[nodiscard]] std::string_view Describe(FailureCause cause) noexcept;

}  // namespace game
