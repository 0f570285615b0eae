#pragma once

// Broadphase groups. Bullet pairs two objects only when each one's group is in the other's mask,
// so static geometry never pairs with static geometry, and rays (wheels, queries) that carry the
// Ray group see solids only: trigger volumes leave Ray out of their masks.

namespace engine::detail {

enum CollisionGroup : int {
    kGroupStatic = 1 << 0,
    kGroupMoving = 1 << 1,
    kGroupStaticTrigger = 1 << 2,
    kGroupMovingTrigger = 1 << 3,
    kGroupRay = 1 << 4,
};

inline constexpr int kMaskStatic = kGroupMoving | kGroupMovingTrigger | kGroupRay;
inline constexpr int kMaskMoving =
    kGroupStatic | kGroupMoving | kGroupStaticTrigger | kGroupMovingTrigger | kGroupRay;
inline constexpr int kMaskStaticTrigger = kGroupMoving | kGroupMovingTrigger;
inline constexpr int kMaskMovingTrigger =
    kGroupStatic | kGroupMoving | kGroupStaticTrigger | kGroupMovingTrigger;
inline constexpr int kMaskRay = kGroupStatic | kGroupMoving;

}  // namespace engine::detail
