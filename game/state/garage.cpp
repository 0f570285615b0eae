/*
 * Answers ownership and level access from the settings store without writing to it.
 */
#include "game/state/garage.h"

#include "engine/store/settings_store.h"
#include "game/state/levels.h"
#include "game/state/settings_keys.h"

namespace game {

bool TruckOwned(const engine::SettingsStore& store, int truck) {
    return store.GetInt(TruckKey(truck)) == truck;
}

bool TrailerOwned(const engine::SettingsStore& store, int trailer) {
    return store.GetInt(TrailerKey(trailer)) == trailer;
}

bool LevelOpen(const engine::SettingsStore& store, bool offroad, int level) {
    // With 2 levels completed, level 3 is open (2 >= 2) and level 4 is not (2 >= 3).
    return store.GetInt(ProgressKey(offroad)) >= level - 1;
}

}  // namespace game
