#pragma once

#include <memory>

#include "engine/base/current_instance.h"
#include "engine/base/run_scope.h"

namespace engine {

class AdService;
class HttpClient;
class PhysicsSystem;
class World;
class UiSystem;

// The platform services of one running world (UI input, HTTP, ads, and in time physics), installed
// into its frame, and the run whose state the app-wide services keep (input, the screen, the driving
// input, the player vehicle, the quit request; the render settings and the audio pause begin anew).
// The app and the scenario runner make one per run.
class Platform {
public:
    explicit Platform(World& world);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    ~Platform();

    [[nodiscard]] static Platform& Current();
    [[nodiscard]] static bool HasCurrent() noexcept;

    [[nodiscard]] World& GetWorld() noexcept { return world_; }
    [[nodiscard]] UiSystem& Ui() noexcept { return *ui_; }
    [[nodiscard]] AdService& Ads() noexcept { return *ads_; }
    [[nodiscard]] HttpClient& Http() noexcept { return *http_; }
    [[nodiscard]] PhysicsSystem& Physics() noexcept { return *physics_; }

private:
    // First, so that the run's state outlives the services that read it.
    RunScope run_;
    World& world_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<PhysicsSystem> physics_;
    CurrentInstance<Platform> current_{*this};
};

}  // namespace engine
