/*
 * Computes the pitch and volume of the engine and tyre loops from the truck's motion and controls.
 * Nothing is remembered between calls: the caller passes each loop's present value to Approach,
 * which eases it toward the note.
 */
#include "game/drive/engine_note.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kIdlePitch = 0.75f;
constexpr float kRedlinePitch = 1.9f;
constexpr float kThrottleLift = 0.15f;
// Revs at the bottom of a gear after a change up; first gear starts from idle.
constexpr float kGearLowRevs = 0.35f;
constexpr float kIdleVolume = 0.35f;
constexpr float kSlideStart = 1.0f;  // metres per second sideways before a tyre is heard
constexpr float kSlideFull = 5.0f;
constexpr float kHandbrakeSkidSpeed = 2.0f;
constexpr float kBrakeSquealSpeed = 4.0f;
constexpr float kBrakeSquealFrom = 0.6f;  // share of full braking
constexpr float kApproachRate = 10.0f;    // per second

}  // namespace

LoopNote EngineNote(float speed, float topSpeed, float throttle) {
    const float share = topSpeed > 0 ? std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f) : 0.0f;
    // At 15 of a top speed of 40 this is 1.5: second gear, half way up, so revs are 0.35 + 0.65 *
    // 0.5 = 0.675.
    const float geared = share * kGears;
    // At top speed `geared` equals kGears; the cap keeps the last gear at full revs instead of
    // opening one more.
    const int gear = std::min(static_cast<int>(geared), kGears - 1);
    const float inGear = geared - static_cast<float>(gear);
    const float low = gear == 0 ? 0.0f : kGearLowRevs;
    const float revs = low + (1 - low) * inGear;
    const float open = std::clamp(std::abs(throttle), 0.0f, 1.0f);
    return {kIdlePitch + (kRedlinePitch - kIdlePitch) * revs + kThrottleLift * open,
            std::min(1.0f, kIdleVolume + 0.45f * open + 0.2f * revs)};
}

LoopNote TyreNote(float speed, float sideSpeed, float brake, bool handbrake, bool onGround) {
    if (!onGround) return {1, 0};
    // The loudest cause wins rather than the sum. A 3 m/s slide gives 0.5, and braking alone
    // reaches at most 0.5.
    float slide = std::clamp((std::abs(sideSpeed) - kSlideStart) / (kSlideFull - kSlideStart), 0.0f, 1.0f);
    if (handbrake && std::abs(speed) > kHandbrakeSkidSpeed) slide = std::max(slide, 0.7f);
    if (std::abs(speed) > kBrakeSquealSpeed && brake > kBrakeSquealFrom)
        slide = std::max(slide, 0.5f * (brake - kBrakeSquealFrom) / (1 - kBrakeSquealFrom));
    return {0.9f + 0.2f * std::min(1.0f, std::abs(speed) / 20.0f), slide};
}

float Approach(float current, float target, float seconds) {
    // Exponential easing makes two half steps equal one whole step, so the response doesn't depend
    // on the frame rate.
    const float t = 1 - std::exp(-kApproachRate * std::max(0.0f, seconds));
    return current + (target - current) * t;
}

}  // namespace game
