#include "engine/vehicle/player_vehicle.h"

#include "engine/core/ref.h"
#include "engine/vehicle/car_controller.h"

namespace engine {
namespace {

Ref<CarController>& Registered() {
    static Ref<CarController> car;
    return car;
}

}  // namespace

void PlayerVehicle::Register(CarController& car) {
    Registered() = &car;
}

void PlayerVehicle::Deregister() {
    Registered() = nullptr;
}

CarController* PlayerVehicle::Current() {
    return Registered().Get();
}

}  // namespace engine
