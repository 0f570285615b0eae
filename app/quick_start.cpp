/*
 * Starts a level straight from a set of choices, and prints the trucks, trailers, cargos and
 * levels with their locks. StartLevel fills gaps in the choice from the current run, then checks
 * vehicles, cargo and level, and returns the first complaint as text. Only after the last check
 * does it change the menu, hand the run over and ask for the driving scene, so a refused start
 * leaves them alone. Apart from the level list, these functions need a world that already holds a
 * MainUI.
 */
#include "app/quick_start.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/ads/ads_manager.h"
#include "game/menu/main_ui.h"
#include "game/state/garage.h"
#include "game/state/levels.h"
#include "game/state/run_choice.h"
#include "game/state/trucks.h"

namespace {

// A world without the menu is a broken setup rather than a bad choice, so it throws instead of
// returning a message as StartLevel's checks do.
game::MainUI& Menu(engine::World& world) {
    auto* menu = world.FindObjectOfType<game::MainUI>();
    if (!menu) throw std::runtime_error("the menu scene has no MainUI");
    return *menu;
}

// Works on its own copy, so the menu's label keeps its breaks while the list gets one line per
// cargo: "a\nb" prints as "a b".
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Empty means the vehicle may be driven. The range comes first and unlockAll does not lift it:
// with a count of 3, index 3 is refused as outside 0 to 2 even in practice.
std::string CheckVehicle(const char* what, int index, int count, bool owned, bool unlockAll) {
    if (index < 0 || index >= count)
        return std::string("there is no ") + what + " " + std::to_string(index) + " (the garage has 0 to " +
               std::to_string(count - 1) + ")";
    if (!owned && !unlockAll)
        return std::string(what) + " " + std::to_string(index) +
               " is not bought yet: buy it in the garage, or practise with --unlock-all";
    return {};
}

}  // namespace

std::string StartLevel(engine::World& world, const QuickStart& start) {
    game::MainUI& menu = Menu(world);
    const engine::SettingsStore& store = world.Store();
    const game::RunChoice& current = game::CurrentRun::Choice;
    const int truck = start.Truck.value_or(current.Truck);
    const int trailer = start.Trailer.value_or(current.Trailer);
    const int cargo = start.Cargo.value_or(current.Cargo);
    if (start.Level < 1 || start.Level > game::kLevelsPerMode)
        return "there is no level " + std::to_string(start.Level) + " (levels 1 to 16)";
    std::string error = CheckVehicle("truck", truck, static_cast<int>(menu.Trucks.size()),
                                     game::TruckOwned(store, truck), start.UnlockAll);
    // A truck that drives solo skips this check, so a trailer that is not bought cannot block it;
    // the trailer number is still handed over unchanged.
    if (error.empty() && !game::TakesNoTrailer(truck))
        error = CheckVehicle("trailer", trailer, static_cast<int>(menu.TruckTrailers.size()),
                             game::TrailerOwned(store, trailer), start.UnlockAll);
    if (!error.empty()) return error;
    // A cargo's number is its position in this list. The test below rules out a negative number
    // before the cast to size_t, and unlike the locks, an offer that is not open stays refused in
    // practice too.
    const std::vector<game::MainUI::CargoOffer> cargos = menu.CargoOffers();
    if (cargo < 0 || cargo >= static_cast<int>(cargos.size()) || !cargos[static_cast<size_t>(cargo)].Offered)
        return "there is no cargo " + std::to_string(cargo);
    // Level 5 locked tells the player to complete level 4.
    if (!start.UnlockAll && !game::LevelOpen(store, start.Offroad, start.Level))
        return "level " + std::to_string(start.Level) + " is locked: complete level " +
               std::to_string(start.Level - 1) + " first, or practise with --unlock-all";

    // The menu's trailer shows the cargo, as the cargo button would have it.
    menu.OnSelectTrailerCargo(cargo);
    // The choice goes over before the scene is asked for, so it is in place whenever the load
    // takes effect.
    game::HandOver({.Mode = game::ModeOf(start.Offroad),
                    .Level = start.Level,
                    .Truck = truck,
                    .Trailer = trailer,
                    .Cargo = cargo,
                    .Reward = cargos[static_cast<size_t>(cargo)].Reward});
    game::AdsManager::Instance().ShowInterstitial();
    world.LoadScene(game::kDrivingScene);
    return {};
}

// The number printed is the index StartLevel takes for the truck, checked there against this same
// list.
void PrintTrucks(engine::World& world) {
    game::MainUI& menu = Menu(world);
    const engine::SettingsStore& store = world.Store();
    for (size_t i = 0; i < menu.Trucks.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string name = menu.TruckName(index, "Truck " + std::to_string(index));
        std::printf("truck %d  %-14s price %6d  %s%s\n", index, name.c_str(),
                    game::VehiclePrice(menu.TruckPrice, index),
                    game::TruckOwned(store, index) ? "owned" : "for sale",
                    game::TakesNoTrailer(index) ? "  (drives solo)" : "");
    }
}

void PrintTrailers(engine::World& world) {
    game::MainUI& menu = Menu(world);
    const engine::SettingsStore& store = world.Store();
    for (size_t i = 0; i < menu.TruckTrailers.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string name = menu.TrailerName(index, "Trailer " + std::to_string(index));
        std::printf("trailer %d  %-14s price %6d  %s\n", index, name.c_str(),
                    game::VehiclePrice(menu.TrailerPrice, index),
                    game::TrailerOwned(store, index) ? "owned" : "for sale");
    }
    // Cargos are numbered by their place in the offers, as StartLevel reads them.
    const std::vector<game::MainUI::CargoOffer> cargos = menu.CargoOffers();
    for (size_t i = 0; i < cargos.size(); ++i)
        std::printf("cargo %zu  %s  reward %d\n", i, OneLine(cargos[i].Label).c_str(), cargos[i].Reward);
}

// Reads only the store, so it needs no menu. Each mode gets one line, with a locked level shown as
// "5(locked)".
void PrintLevels(engine::World& world) {
    const engine::SettingsStore& store = world.Store();
    for (bool offroad : {true, false}) {
        std::printf("%s:", offroad ? "offroad" : "parking");
        for (int level = 1; level <= game::kLevelsPerMode; ++level)
            std::printf(" %d%s", level, game::LevelOpen(store, offroad, level) ? "" : "(locked)");
        std::printf("\n");
    }
}
