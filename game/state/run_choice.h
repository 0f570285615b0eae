#pragma once

namespace game {

// What the garage hands to the driving scene: made in the menu, read back as the level is built.
// The menu and the driving scene share it and neither includes the other.
struct RunChoice {
    // 1-based; 0 until a level is chosen in the run.
    int Level = 0;
    // kModeOffroad or kModeParking; 0 until a mode is chosen in the run.
    int Mode = 0;
    // In step with Mode: false for parking and before any mode is chosen.
    bool Offroad = false;
    int Truck = 0;
    int Trailer = 0;
    int Cargo = 0;
    // Paid when the level is completed: the reward of the cargo chosen.
    int Reward = 0;
};

// One copy per run, at its start values when the app starts and kept across scene changes.
struct CurrentRun {
    static inline RunChoice Choice;
    // The house-ad pop-up has been offered during this visit of the menu; the driving scene's
    // creation ends the visit.
    static inline bool HouseAdOffered = false;
};

// Sets the run's mode, both of its names at once.
void ChooseMode(int mode) noexcept;
[[nodiscard]] int ModeOf(bool offroad) noexcept;

// The garage's hand-over: the level to drive with its rig, cargo and reward, as the driving scene
// will read them.
struct LevelStart {
    int Mode = 0;
    int Level = 0;
    int Truck = 0;
    int Trailer = 0;
    int Cargo = 0;
    int Reward = 0;
};
void HandOver(const LevelStart& start) noexcept;

}  // namespace game
