/*
 * Builds one world's services, registers them with its frame by raw pointer while keeping
 * ownership, and lets other code reach the running instance through Current, which throws when
 * there is none.
 */
#include "engine/app/platform.h"

#include <stdexcept>

#include "engine/ads/ad_service.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

Platform::Platform(World& world)
    : world_(world),
      ui_(std::make_unique<UiSystem>(world)),
      ads_(std::make_unique<AdService>(world.GetClock())),
      http_(std::make_unique<HttpClient>()) {
    world_.AddSystem(ui_.get());
    world_.AddSystem(ads_.get());
    world_.AddSystem(http_.get());
    // The physics system adds itself to the frame.
    physics_ = std::make_unique<PhysicsSystem>(world_);
}

// This body runs before the members are destroyed, so the world has dropped its pointers to http_,
// ads_ and ui_ before their owners free them.
Platform::~Platform() {
    world_.RemoveSystem(http_.get());
    physics_.reset();
    world_.RemoveSystem(ads_.get());
    world_.RemoveSystem(ui_.get());
}

Platform& Platform::Current() {
    Platform* platform = CurrentInstance<Platform>::Get();
    if (!platform) throw std::logic_error("no platform is running");
    return *platform;
}

bool Platform::HasCurrent() noexcept {
    return CurrentInstance<Platform>::Get() != nullptr;
}

}  // namespace engine
