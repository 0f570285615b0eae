#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The target volume of the level being played: the first object active in the scene tagged
// "FinalStop", or null.
[[nodiscard]] const engine::GameObject* FindLevelTarget(const engine::World& world);

}  // namespace game
