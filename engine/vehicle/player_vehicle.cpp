#include "engine/vehicle/player_vehicle.h"

#include "engine/base/run_scope.h"
#include "engine/core/ref.h"
#include "engine/vehicle/car_controller.h"

namespace engine {
namespace {

struct Registration {
    Ref<CarController> car;
};

Ref<CarController>& Registered() {
    return RunScope::State<Registration>().car;
}

}  // namespace

void PlayerVehicle::Register(CarController& car) {
    if (Registered().Get() != &car) Deregister();
    Registered() = &car;
}

void PlayerVehicle::Deregister() {
    // Let go of the controls: the car must not drive on with the player's last input.
    if (CarController* car = Registered().Get()) car->Command = {};
    Registered() = nullptr;
}

CarController* PlayerVehicle::Current() {
    return Registered().Get();
}

}  // namespace engine
