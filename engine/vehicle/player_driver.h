#pragma once

#include "engine/base/current_instance.h"
#include "engine/vehicle/driving_command.h"

namespace engine {

// Where the player vehicle takes its driving from, once every physics step: the player's driving
// input, which lives above the vehicle and installs itself as one of these. The newest one alive
// drives; with none, the player vehicle stands with its controls let go.
class PlayerDriver {
public:
    struct Step {
        DrivingCommand Command;
        bool Hitch = false;  // the hitch control was pressed
    };

    // The driving for this physics step (a hitch press is taken by it).
    [[nodiscard]] virtual Step TakeStep() = 0;

    [[nodiscard]] static PlayerDriver* Current() noexcept { return CurrentInstance<PlayerDriver>::Get(); }

protected:
    PlayerDriver() = default;
    PlayerDriver(const PlayerDriver&) = delete;
    PlayerDriver& operator=(const PlayerDriver&) = delete;
    ~PlayerDriver() = default;
};

}  // namespace engine
