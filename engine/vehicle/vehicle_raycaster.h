#pragma once

#include <vector>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace engine::detail {

// Wheel rays that see only solid geometry: trigger volumes are outside the ray's collision groups,
// and the vehicle's own body and the bodies linked to it (a hitched trailer, its truck) are skipped.
// Bullet's default raycaster stops at the closest hit of any kind and ignores static geometry that
// is not a rigid body, both wrong here.
class VehicleRaycaster final : public btVehicleRaycaster {
public:
    explicit VehicleRaycaster(btCollisionWorld& world) : world_(world) {}

    void SetIgnored(std::vector<const btCollisionObject*> ignored) { ignored_ = std::move(ignored); }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    std::vector<const btCollisionObject*> ignored_;
};

}  // namespace engine::detail
