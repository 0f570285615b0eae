/*
 * Fills in the run's shared choice, with the mode set through ChooseMode so that Mode and Offroad
 * change together.
 */
#include "game/state/run_choice.h"

#include "game/state/levels.h"

namespace game {

void ChooseMode(int mode) noexcept {
    CurrentRun::Choice.Mode = mode;
    // Any mode but kModeOffroad gives false, 0 included.
    CurrentRun::Choice.Offroad = mode == kModeOffroad;
}

int ModeOf(bool offroad) noexcept {
    return offroad ? kModeOffroad : kModeParking;
}

void HandOver(const LevelStart& start) noexcept {
    RunChoice& choice = CurrentRun::Choice;
    ChooseMode(start.Mode);
    choice.Level = start.Level;
    choice.Truck = start.Truck;
    choice.Trailer = start.Trailer;
    choice.Cargo = start.Cargo;
    choice.Reward = start.Reward;
}

}  // namespace game
