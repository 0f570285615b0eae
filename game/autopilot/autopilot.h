#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/math.h"
#include "engine/controls/driving_input.h"
#include "engine/core/ref.h"
#include "game/autopilot/route.h"

namespace engine {
class CarController;
class Clock;
class Collider;
class GameObject;
class Trailer;
class World;
}  // namespace engine

namespace game {

class PlayHandler;

// How a level went for the autopilot.
struct AutopilotReport {
    // DroveThrough: driven through the target without stopping (Autopilot::DriveThrough), and the
    // level was not completed.
    enum class Result { Running, Completed, Failed, DroveThrough };
    Result Outcome = Result::Running;
    // Why it failed: "timeout", "stuck", or the world rule's cause (LevelFailure).
    std::string Why;
    // Game seconds from the moment the level was in play to its end.
    double GameSeconds = 0;
    // Metres the truck drove, forwards and backwards.
    double Distance = 0;
    // Degrees between the truck and its hitched trailer at their worst.
    float WorstTrailerAngle = 0;
    // Metres per second at the slowest while the truck's parking sensor was inside the target.
    std::optional<float> SlowestInTarget;
};

// A driver that is not a person. It drives the level the driving scene has built, with the truck
// registered as the player's vehicle, through the player's own driving input (throttle, brake,
// steering, the hitch control) and nothing else: it backs under the trailer until it hitches, then
// follows the level's route markers, at their paces and slower for what lies ahead, forwards or
// backing the rig up, and stops with the truck's parking sensor (the trigger it carries) at the
// target's centre until the level ends. Call BeforeFrame() before
// each frame; it waits for the driving scene and for the level to be in play by itself. It reads
// the scene and changes nothing in it: its only outputs are DrivingInput::Hold and PressHitch.
class Autopilot {
public:
    // Game seconds in play after which the level counts as failed (timeout), and standing still
    // short of the target for this long counts as stuck.
    struct Limits {
        double TimeoutSeconds = 600;
        double StuckSeconds = 30;
    };

    Autopilot();
    explicit Autopilot(const Limits& limits);

    // Instead of stopping in the target, drives through it at `atLeast` metres per second or more
    // (from a run-up before it on) and ends once the truck's sensor has passed it.
    void DriveThrough(float atLeast) noexcept { throughPace_ = atLeast; }

    void BeforeFrame(engine::World& world);
    [[nodiscard]] bool Finished() const noexcept { return finished_; }
    [[nodiscard]] const AutopilotReport& Report() const noexcept { return report_; }

private:
    enum class Phase { WaitingForLevel, Hitching, Driving, Parked, Ended };

    bool FindLevel(engine::World& world);
    // Follows the level's state once per frame and ends the run when the level has ended or
    // the autopilot has given up.
    void Watch(engine::World& world);
    void Measure(const engine::Clock& clock);
    void Judge(const engine::Clock& clock, bool inPlay);
    void End(AutopilotReport::Result result, std::string why);
    void Hitch();
    void Drive();
    void DriveForward(float along);
    void BackUp(float along);
    [[nodiscard]] float Pace(float along, float stopAlong) const;
    // Where the truck's sensor is along the route, searched from `near` on.
    [[nodiscard]] float SensorAlong(float near) const;
    // Whether the sensor is inside the target's box, grown by `margin` metres.
    [[nodiscard]] bool SensorInTarget(float margin = 0) const;
    // Stops, or ends the run once through the target; true when it did either.
    bool Stopped(float remaining);
    struct Pedals {
        float Throttle = 0;
        float Brake = 0;
    };
    [[nodiscard]] Pedals PedalsFor(float wanted) const;
    [[nodiscard]] float SteerFor(float wheelAngleDegrees) const;
    void Command(Pedals pedals, float steer);

    Limits limits_;
    Phase phase_ = Phase::WaitingForLevel;
    bool finished_ = false;
    AutopilotReport report_;

    engine::Ref<PlayHandler> handler_;
    engine::Ref<engine::CarController> truck_;
    engine::Ref<engine::Trailer> trailer_;
    Route route_;
    engine::Ref<engine::Collider> sensor_;
    // The target's box in the world, which stays where it is.
    engine::Vec3 targetCentre_;
    engine::Quat targetRotation_;
    engine::Vec3 targetHalf_;
    float stopAlong_ = 0;    // where the sensor stops: the target's centre along the route
    float throughPace_ = 0;  // 0: stop in the target
    float along_ = 0;        // where the steering reference was last found along the route
    // The rig's measures along its own frames (metres, z forward).
    float rearAxle_ = 0;
    float wheelbase_ = 4;
    float trailerAxle_ = -6;
    float trailerBase_ = 10;

    double inPlaySince_ = 0;
    double stillSince_ = 0;
    double endedAt_ = 0;
    engine::Vec3 lastPosition_;
    engine::DrivingCommand command_;
};

}  // namespace game
