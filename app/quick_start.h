#pragma once

#include <optional>
#include <string>

namespace engine {
class World;
}

// A level chosen on the command line: the same game state the garage would hand over, set through
// the menu's own operations once the menu has started, without its pages and loading screen.
struct QuickStart {
    bool Offroad = true;
    int Level = 1;
    // Empty: the stored current choice, as the garage opens on it.
    std::optional<int> Truck;
    std::optional<int> Trailer;
    std::optional<int> Cargo;
    // Practice: every truck, trailer and level open; nothing about it is stored.
    bool UnlockAll = false;
};

// Checks the choice against the menu scene and the store, sets it up and asks for the driving
// scene. Returns an empty string when the load is on its way, else why it cannot be played.
[[nodiscard]] std::string StartLevel(engine::World& world, const QuickStart& start);

// What the scenes hold, for --list-trucks, --list-trailers and --list-levels, with the locks of
// this data directory.
void PrintTrucks(engine::World& world);
void PrintTrailers(engine::World& world);
void PrintLevels(engine::World& world);
