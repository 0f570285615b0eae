#pragma once

#include <memory>

#include "engine/base/current_instance.h"

namespace engine {

class AdService;
class HttpClient;
class PhysicsSystem;
class World;
class UiSystem;

// The platform services of one running world (UI input, HTTP, ads, and in time physics), installed
// into its frame. The app and the scenario runner make one per run.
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

    // App-wide state outside any scene, back to how a new run of the app finds it: render settings,
    // the audio pause, the quit request, queued input and driving input, the screen size, the
    // player vehicle.
    static void ResetRunState();

private:
    World& world_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<PhysicsSystem> physics_;
    CurrentInstance<Platform> current_{*this};
};

}  // namespace engine
