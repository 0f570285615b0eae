#pragma once

namespace engine {
class SettingsStore;
}

namespace game {

// The garage's rules, which the menu enforces and the command line's quick start checks again.

// A vehicle's price: the scene's unit price times its index, so vehicle 0 is free.
[[nodiscard]] constexpr int VehiclePrice(int unitPrice, int index) noexcept {
    return unitPrice * index;
}

// A vehicle is owned when its ownership key holds its own index; an absent key reads 0, so vehicle
// 0 is owned from the first run on.
[[nodiscard]] bool TruckOwned(const engine::SettingsStore& store, int truck);
[[nodiscard]] bool TrailerOwned(const engine::SettingsStore& store, int trailer);

// With c levels of a mode completed, levels 1 to c + 1 of it are open.
[[nodiscard]] bool LevelOpen(const engine::SettingsStore& store, bool offroad, int level);

}  // namespace game
