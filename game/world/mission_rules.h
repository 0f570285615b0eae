#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "game/world/level_failure.h"

namespace engine {
class Collider;
class Component;
class GameObject;
}  // namespace engine

namespace game {

class LevelInPlay;

// The trigger rules the truck and the trailer share: failure volumes, obstacles, the target volume
// with its parking fill, and barrier gates. Each side keeps its own guard flag and its own drain.
namespace mission {

inline constexpr const char* kRollBack = "RollBack";
inline constexpr float kFillPerReport = 0.005f;
inline constexpr float kCompleteAt = 0.99f;
inline constexpr float kDrainStep = 0.01f;
inline constexpr double kDrainWaitSeconds = 0.001;
inline constexpr float kDrainEndsBelow = 0.05f;
inline constexpr float kFailureWait = 2;

// What differs between the truck and the trailer: whether the target volume counts this side now.
struct Side {
    engine::Component& Self;
    LevelInPlay& Handler;
    bool& LevelFailed;
    bool TargetCounts;
};

void OnEntry(const Side& side, engine::Collider& other);
void OnStay(const Side& side, engine::Collider& other);
// The rule for a side whose own object carries its tag; ExitUntagged for one that does not.
void OnExit(const Side& side, engine::Collider& other);
void OnExitUntagged(engine::Collider& other);

// The drain of the parking fill after leaving the target: started by name on each side.
engine::Routine RollBack(engine::Ref<LevelInPlay> handler);

// The one way every world rule fails the level; `cause` and the object that made the contact are
// noted for whoever asks why (LevelFailure).
void StartGameOver(LevelInPlay& handler, FailureCause cause, const engine::GameObject& where);
[[nodiscard]] bool InPlay(const LevelInPlay& handler);

}  // namespace mission
}  // namespace game
