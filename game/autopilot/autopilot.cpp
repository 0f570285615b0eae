#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/trailer.h"
#include "engine/vehicle/wheel.h"
#include "game/drive/play_handler.h"
#include "game/world/level_failure.h"
#include "game/world/level_target.h"

namespace game {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegrees = 180 / kPi;

// How the autopilot drives. Forwards it steers the truck's rear axle at a point this far ahead on
// the route (the scene generator checks every course with the same rule), brakes gently for what
// lies ahead and more firmly for the stop.
constexpr float kLookahead = 8;
constexpr float kBrakeAhead = 0.8f;
constexpr float kStopBrake = 0.6f;
constexpr float kPlanAhead = 60;
// Backing up it steers the trailer's axle at a point this far back along the route: it asks for
// the hitch angle that bends the trailer's path that way and turns the truck to close on that angle
// within about 1 / kAngleGain metres.
constexpr float kBackLookahead = 10;
constexpr float kAngleGain = 0.5f;
constexpr float kWidestBackingAngle = 25 / kDegrees;
// Backing under the trailer at the depot, at a walking pace.
constexpr float kHitchSpeed = 0.8f;
// Close enough to the stop, and slow enough, to set the brake and wait for the gauge.
constexpr float kStopWithin = 0.5f;
constexpr float kStoppedSpeed = 0.4f;
// Waiting in the target longer than this means the rig is not where the gauge counts it.
constexpr double kParkedLongest = 20;
// Driving through the target: the pace it holds from this far before the target's centre, and how
// far clear of the target the sensor is when the pass is over (a last report may lag a step).
constexpr float kThroughRunUp = 40;
constexpr float kClearOfTarget = 0.5f;
// After the level's end the panel that shows it is waited for this long (real seconds).
constexpr double kPanelWait = 10;

float Yaw(const engine::GameObject& object) {
    const engine::Vec3 f = object.Forward();
    return std::atan2(f.x, f.z);
}

float Wrap(float angle) {
    while (angle > kPi)
        angle -= 2 * kPi;
    while (angle < -kPi)
        angle += 2 * kPi;
    return angle;
}

GroundPoint Along(const engine::GameObject& object, float z) {
    const engine::Vec3 p = object.TransformPoint({0, 0, z});
    return {p.x, p.z};
}

GroundPoint Ground(engine::Vec3 p) {
    return {p.x, p.z};
}

float Bearing(GroundPoint from, GroundPoint to) {
    return std::atan2(to.X - from.X, to.Z - from.Z);
}

// The truck's parking sensor: the trigger it carries, which the target sees.
engine::Collider* FindSensor(const engine::GameObject& body) {
    for (const auto& child : body.Children()) {
        auto* collider = child->GetComponent<engine::Collider>();
        if (collider && collider->IsTrigger) return collider;
    }
    return nullptr;
}

bool IsDriven(const engine::Wheel& wheel) {
    return wheel.Driven;
}

bool IsSteered(const engine::Wheel& wheel) {
    return wheel.Steered;
}

bool IsRoadWheel(const engine::Wheel& wheel) {
    return !wheel.LandingGear;
}

// The mean z of the wheels on an object's children that `pick` chooses, in its own frame.
float AxleZ(const engine::GameObject& body, bool (*pick)(const engine::Wheel&), float otherwise) {
    float sum = 0;
    int count = 0;
    for (const auto& child : body.Children()) {
        const auto* wheel = child->GetComponent<engine::Wheel>();
        if (!wheel || !pick(*wheel)) continue;
        sum += child->LocalPosition.z;
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : otherwise;
}

}  // namespace

Autopilot::Autopilot() : Autopilot(Limits{}) {}

Autopilot::Autopilot(const Limits& limits) : limits_(limits) {}

void Autopilot::BeforeFrame(engine::World& world) {
    if (finished_) return;
    if (phase_ == Phase::WaitingForLevel && !truck_ && !FindLevel(world)) return;
    Watch(world);
    switch (phase_) {
        case Phase::Hitching:
            Hitch();
            break;
        case Phase::Driving:
            Drive();
            break;
        case Phase::Parked:
            Command({0, 1}, 0);
            break;
        case Phase::WaitingForLevel:
        case Phase::Ended:
            break;
    }
}

bool Autopilot::FindLevel(engine::World& world) {
    handler_ = world.FindObjectOfType<PlayHandler>();
    engine::CarController* truck = engine::PlayerVehicle::Current();
    if (!handler_ || !truck) return false;
    route_ = Route::FromScene(world);
    const engine::GameObject* target = FindLevelTarget(world);
    const engine::BoxCollider* box = target ? target->GetComponent<engine::BoxCollider>() : nullptr;
    sensor_ = FindSensor(truck->Owner());
    if (route_.Empty() || !box || !sensor_) {
        End(AutopilotReport::Result::Failed, route_.Empty() ? "the level has no route"
                                             : !box         ? "the level has no target"
                                                            : "the truck has no parking sensor");
        // No level will end to show a panel.
        finished_ = true;
        return false;
    }
    truck_ = truck;
    trailer_ = world.FindObjectOfType<engine::Trailer>();
    targetCentre_ = target->TransformPoint(box->Center);
    targetRotation_ = target->Rotation();
    targetHalf_ = box->Size.Scaled(target->LossyScale()) * 0.5f;
    stopAlong_ = route_.Project(Ground(targetCentre_), 0, route_.Length());

    const engine::GameObject& body = truck->Owner();
    rearAxle_ = AxleZ(body, IsDriven, -2);
    wheelbase_ = std::max(1.0f, AxleZ(body, IsSteered, 2) - rearAxle_);
    if (const engine::Trailer* trailer = trailer_.Get()) {
        trailerAxle_ = AxleZ(trailer->Owner(), IsRoadWheel, -6);
        trailerBase_ = std::max(1.0f, trailer->Kingpin.z - trailerAxle_);
    }
    lastPosition_ = body.Position();
    return true;
}

void Autopilot::Watch(engine::World& world) {
    const engine::Clock& clock = world.GetClock();
    if (phase_ == Phase::Ended) {
        const bool panel = handler_ && (handler_->ParkingLevelCompletedanel->ActiveInHierarchy() ||
                                        handler_->GameOverPanel->ActiveInHierarchy());
        if (!handler_ || panel || clock.RealTime() - endedAt_ > kPanelWait) finished_ = true;
        return;
    }
    if (!handler_ || !truck_) {
        End(AutopilotReport::Result::Failed, "the driving scene went away");
        return;
    }
    const bool inPlay = handler_->ScreenButtons->ActiveInHierarchy();
    if (phase_ == Phase::WaitingForLevel) {
        if (!inPlay) return;
        phase_ = trailer_ ? Phase::Hitching : Phase::Driving;
        inPlaySince_ = stillSince_ = clock.GameTime();
        lastPosition_ = truck_->Owner().Position();
        along_ = route_.Project(Ground(lastPosition_), 0, route_.Length());
    }
    Measure(clock);
    Judge(clock, inPlay);
    if (phase_ == Phase::Ended) endedAt_ = clock.RealTime();
}

void Autopilot::Measure(const engine::Clock& clock) {
    const engine::GameObject& body = truck_->Owner();
    const engine::Vec3 position = body.Position();
    report_.Distance += (position - lastPosition_).Length();
    lastPosition_ = position;
    if (const engine::Trailer* trailer = trailer_.Get(); trailer && trailer->Hitched)
        report_.WorstTrailerAngle =
            std::max(report_.WorstTrailerAngle, std::abs(Wrap(Yaw(body) - Yaw(trailer->Owner()))) * kDegrees);
    report_.GameSeconds = clock.GameTime() - inPlaySince_;
    if (SensorInTarget())
        report_.SlowestInTarget =
            std::min(report_.SlowestInTarget.value_or(std::abs(truck_->Speed)), std::abs(truck_->Speed));
    if (std::abs(truck_->Speed) > kStoppedSpeed) stillSince_ = clock.GameTime();
}

void Autopilot::Judge(const engine::Clock& clock, bool inPlay) {
    const double still = clock.GameTime() - stillSince_;
    if (handler_->OverPanel->ActiveInHierarchy()) {
        const LevelFailure failure = FailureOf(*handler_);
        std::string why(Describe(failure.Cause));
        if (!failure.Where.empty()) why += " (" + failure.Where + ")";
        End(AutopilotReport::Result::Failed, std::move(why));
    } else if (!inPlay) {
        // Out of play with no failure under way: the gauge filled and the level completed.
        End(AutopilotReport::Result::Completed, {});
    } else if (phase_ != Phase::Hitching && trailer_ && !trailer_->Hitched) {
        End(AutopilotReport::Result::Failed, "the trailer came unhitched");
    } else if (report_.GameSeconds > limits_.TimeoutSeconds) {
        End(AutopilotReport::Result::Failed, "timeout");
    } else if (phase_ == Phase::Parked && still > kParkedLongest) {
        End(AutopilotReport::Result::Failed, "timeout: stopped in the target, the gauge does not fill");
    } else if (phase_ != Phase::Parked && still > limits_.StuckSeconds) {
        End(AutopilotReport::Result::Failed, "timeout: stuck");
    }
}

void Autopilot::End(AutopilotReport::Result result, std::string why) {
    report_.Outcome = result;
    report_.Why = std::move(why);
    phase_ = Phase::Ended;
    engine::DrivingInput::ReleaseHold();
    if (!handler_) finished_ = true;
}

void Autopilot::Hitch() {
    engine::Trailer* trailer = trailer_.Get();
    if (!trailer || trailer->Hitched) {
        phase_ = Phase::Driving;
        Drive();
        return;
    }
    // Straight back under the trailer. One that does not hitch itself is hitched with the hitch
    // control once within reach, as a player would; pressed at a trailer that hitches itself, the
    // press could meet it hitched already and unhitch it.
    const float reach = (truck_->CouplingPosition() - trailer->KingpinPosition()).Length();
    if (!trailer->AutoHitch && reach < trailer->HitchRange && !truck_->HitchRequested())
        engine::DrivingInput::PressHitch();
    Command(PedalsFor(-kHitchSpeed), 0);
}

void Autopilot::Drive() {
    const Route::Point& here = route_.Points()[route_.SegmentAt(along_)];
    if (here.Reverse)
        BackUp(along_);
    else
        DriveForward(along_);
}

float Autopilot::Pace(float along, float remaining) const {
    const float pace = route_.PaceAt(along, kBrakeAhead, kPlanAhead);
    if (throughPace_ > 0) return remaining < kThroughRunUp ? std::max(pace, throughPace_) : pace;
    return std::min(pace, std::sqrt(2 * kStopBrake * std::max(0.0f, remaining)));
}

float Autopilot::SensorAlong(float near) const {
    return route_.Project(Ground(sensor_->Owner().Position()), near, 20);
}

bool Autopilot::SensorInTarget(float margin) const {
    if (!sensor_) return false;
    const engine::Vec3 local = targetRotation_.Inverse().Rotate(sensor_->Owner().Position() - targetCentre_);
    return std::abs(local.x) <= targetHalf_.x + margin && std::abs(local.y) <= targetHalf_.y + margin &&
           std::abs(local.z) <= targetHalf_.z + margin;
}

bool Autopilot::Stopped(float remaining) {
    if (throughPace_ > 0) {
        if (remaining > 0 || SensorInTarget(kClearOfTarget)) return false;
        End(AutopilotReport::Result::DroveThrough, {});
        finished_ = true;
        return true;
    }
    if (remaining >= kStopWithin || std::abs(truck_->Speed) >= kStoppedSpeed) return false;
    phase_ = Phase::Parked;
    Command({0, 1}, 0);
    return true;
}

void Autopilot::DriveForward(float along) {
    const engine::GameObject& body = truck_->Owner();
    const GroundPoint rear = Along(body, rearAxle_);
    along_ = route_.Project(rear, along);
    const GroundPoint goal = route_.At(along_ + kLookahead);
    const float alpha = Wrap(Bearing(rear, goal) - Yaw(body));
    const float wheel = std::atan(2 * wheelbase_ * std::sin(alpha) / kLookahead) * kDegrees;
    const float remaining = stopAlong_ - SensorAlong(along_);
    if (Stopped(remaining)) return;
    Command(PedalsFor(Pace(along_, remaining)), SteerFor(wheel));
}

void Autopilot::BackUp(float along) {
    const engine::GameObject& body = truck_->Owner();
    const float yaw = Yaw(body);
    float wheel = 0;
    float remaining = 0;
    if (const engine::Trailer* trailer = trailer_.Get(); trailer && trailer->Hitched) {
        // The trailer's axle leads; its path is bent by the hitch angle, which the truck sets.
        const engine::GameObject& towed = trailer->Owner();
        const float trailerYaw = Yaw(towed);
        const GroundPoint axle = Along(towed, trailerAxle_);
        along_ = route_.Project(axle, along);
        const GroundPoint goal = route_.At(along_ + kBackLookahead);
        const float alpha = Wrap(Bearing(axle, goal) - (trailerYaw + kPi));
        const float curvature = 2 * std::sin(alpha) / kBackLookahead;
        const float wanted = std::clamp(-std::asin(std::clamp(trailerBase_ * curvature, -0.7f, 0.7f)),
                                        -kWidestBackingAngle, kWidestBackingAngle);
        const float angle = Wrap(yaw - trailerYaw);
        wheel = std::atan(wheelbase_ * (std::sin(angle) / trailerBase_ - kAngleGain * (wanted - angle))) *
                kDegrees;
        // The sensor, at the hitch, trails the trailer's axle by the trailer's base.
        remaining = stopAlong_ - SensorAlong(along_ - trailerBase_);
    } else {
        const GroundPoint rear = Along(body, rearAxle_);
        along_ = route_.Project(rear, along);
        const GroundPoint goal = route_.At(along_ + kBackLookahead);
        const float alpha = Wrap(Bearing(rear, goal) - (yaw + kPi));
        wheel = -std::atan(2 * wheelbase_ * std::sin(alpha) / kBackLookahead) * kDegrees;
        remaining = stopAlong_ - SensorAlong(along_);
    }
    if (Stopped(remaining)) return;
    Command(PedalsFor(-Pace(along_, remaining)), SteerFor(wheel));
}

// Throttle (negative: reverse) and brake for the wanted speed along the truck's own axis
// (negative: backwards).
Autopilot::Pedals Autopilot::PedalsFor(float wanted) const {
    const float sign = wanted >= 0 ? 1.0f : -1.0f;
    // How much slower than wanted it goes, in the wanted direction.
    const float shortfall = (wanted - truck_->Speed) * sign;
    if (shortfall < -0.3f) return {0, std::clamp(-shortfall * 0.4f, 0.0f, 1.0f)};
    return {sign * std::clamp(0.15f + 0.5f * shortfall, 0.0f, 1.0f), 0};
}

float Autopilot::SteerFor(float wheelAngleDegrees) const {
    const float lock = truck_->SteerLimit(truck_->Speed);
    return lock > 0 ? std::clamp(wheelAngleDegrees / lock, -1.0f, 1.0f) : 0;
}

void Autopilot::Command(Pedals pedals, float steer) {
    command_.Throttle = pedals.Throttle;
    command_.Brake = pedals.Brake;
    command_.Steer = steer;
    command_.Handbrake = false;
    engine::DrivingInput::Hold(command_);
}

}  // namespace game
