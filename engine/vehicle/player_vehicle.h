#pragma once

namespace engine {

class CarController;

// The one vehicle that takes the player's driving input and that the chase camera follows.
class PlayerVehicle {
public:
    // Takes the place of any vehicle registered before.
    static void Register(CarController& car);
    // No vehicle takes the player's input any more (the one that did lets go of its controls);
    // the camera drops its target.
    static void Deregister();
    // The registered vehicle, or null (also once it is destroyed).
    [[nodiscard]] static CarController* Current();
};

}  // namespace engine
