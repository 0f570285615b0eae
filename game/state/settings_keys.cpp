/*
 * Builds ownership keys from a prefix and a decimal index, so TrailerKey(3) gives "TrailerNo3".
 */
#include "game/state/settings_keys.h"

namespace game {

std::string TruckKey(int index) {
    return std::string(keys::TruckOwnershipPrefix) + std::to_string(index);
}

std::string TrailerKey(int index) {
    return std::string(keys::TrailerOwnershipPrefix) + std::to_string(index);
}

}  // namespace game
