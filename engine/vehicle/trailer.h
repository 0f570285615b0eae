#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/vehicle/wheeled_body.h"

namespace engine {

class CarController;

// A trailer on its own wheels, hitched to a truck by a joint at its kingpin. It hitches when the
// truck's coupling comes within reach of the kingpin at a low relative speed: on its own
// (AutoHitch), or when the truck's hitch control is pressed or Hitch() is called. The joint
// leaves the trailer free to turn about its kingpin and to pitch a little, and the two bodies do
// not collide with each other while linked. Hitching and unhitching take effect at a physics step
// boundary (the trailer's fixed step, before the Bullet step), and then raise OnAttach or OnDetach.
//
// While unhitched, the trailer's landing gear (wheels marked LandingGear) holds its front up and its
// parking brake holds it still; hitched, the gear is up and it brakes with its truck.
class Trailer : public WheeledBody {
public:
    Vec3 Kingpin{0, 1.2f, 4};  // in the own frame
    float HitchRange = 0.6f;   // metres between kingpin and coupling
    float HitchSpeed = 1.5f;   // metres per second between the two, at most
    bool AutoHitch = true;
    float YawLimit = 95;       // degrees either way: a jack-knife stops there
    float PitchLimit = 12;     // degrees either way
    float RollLimit = 3;       // degrees either way
    float PullInSpeed = 1;     // metres per second at which the joint closes the gap left at hitching
    float BrakeForce = 90000;  // newtons at full brake, over the braked wheels
    float ParkingBrakeForce = 60000;
    // The truck to hitch to; empty: the registered player vehicle.
    Ref<CarController> Truck;
    // Scene bindings: game operations run when the trailer has been hitched or unhitched.
    std::vector<CallBinding> OnAttach;
    std::vector<CallBinding> OnDetach;

    // Kept by the trailer.
    bool Hitched = false;

    // Hitch at the next step if a truck's coupling is within reach; unhitch at the next step.
    void Hitch();
    void Unhitch();
    [[nodiscard]] CarController* HitchedTo() const { return hitchedTo_.Get(); }
    [[nodiscard]] Vec3 KingpinPosition() const;

    void OnDestroy() override;

    static void Describe(TypeInfo<Trailer>& t);

protected:
    void Drive(float step) override;

private:
    [[nodiscard]] CarController* Candidate() const;
    [[nodiscard]] bool WithinReach(const CarController& truck) const;
    bool Attach(CarController& truck);
    void Detach(bool raise);
    void UpdateJoint(float step);
    void Raise(const std::vector<CallBinding>& bindings);

    Ref<CarController> hitchedTo_;
    int joint_ = 0;
    Vec3 gap_;  // kingpin minus coupling in the truck's body frame, closed by the joint over time
    bool hitchRequested_ = false;
    bool unhitchRequested_ = false;
    // After an unhitch, auto-hitching waits until the coupling has left the reach.
    bool autoArmed_ = true;
};

}  // namespace engine
