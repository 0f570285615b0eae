#pragma once

namespace game {

// How the truck's engine and tyres sound at a moment: the loops' pitch (1 as recorded) and volume.
struct LoopNote {
    float Pitch = 1;
    float Volume = 0;
};

// The engine through a gearbox of kGears equal steps of the road speed: the revs climb through
// each gear and drop at the change, and a throttle held open sounds louder and a little higher.
// `speed` in metres per second either way, `topSpeed` the truck's, `throttle` -1 to 1.
[[nodiscard]] LoopNote EngineNote(float speed, float topSpeed, float throttle);

// Tyres scrubbing sideways: silent below a walking-pace slide, full at a hard drift. A locked
// handbrake at speed skids as well, and hard braking (`brake` 0 to 1) at speed squeals. Speeds in
// metres per second; off the ground, silence.
[[nodiscard]] LoopNote TyreNote(float speed, float sideSpeed, float brake, bool handbrake, bool onGround);

// A step of `current` toward `target` that closes most of the gap in about a fifth of a second of
// real time, so a sound never jumps when a wheel bumps.
[[nodiscard]] float Approach(float current, float target, float seconds);

inline constexpr int kGears = 4;

}  // namespace game
