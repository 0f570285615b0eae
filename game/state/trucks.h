#pragma once

namespace game {

// Trucks 1 and 2 drive without a trailer: the menu skips the trailer page for them and the driving
// scene switches none on.
[[nodiscard]] constexpr bool TakesNoTrailer(int truck) noexcept {
    return truck == 1 || truck == 2;
}

// The longest rig, the hardest to take through a course: the heavy tractor, with the longest
// wheelbase, and the extendable trailer.
inline constexpr int kLongestRigTruck = 5;
inline constexpr int kLongestRigTrailer = 3;

}  // namespace game
