#pragma once

namespace game {

// What the driving-scene controller asks of the scene's trailer: show a cargo and leave it behind.
// The trailer's component implements it, so the controller needs nothing of the world rules.
class CargoCarrier {
public:
    virtual void OnSelectTrailerCargo(int WhichCargoNo) = 0;

protected:
    CargoCarrier() = default;
    CargoCarrier(const CargoCarrier&) = default;
    CargoCarrier& operator=(const CargoCarrier&) = default;
    ~CargoCarrier() = default;
};

}  // namespace game
