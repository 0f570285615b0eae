#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/rewarded_video_ad.h"
#include "engine/core/world.h"
#include "engine/scenario/scenario_parser.h"

namespace engine {

class AppSession;
class FramePacer;
class HttpTestServer;

// The state one scenario file runs in: its app session (store open from the first line on), the
// overrides and scene that every launch and restart repeat, the frame step, where print goes, the
// stand-in ad network's settings and the file's local HTTP server (both for the whole file, so
// they hold across a restart).
class ScenarioContext {
public:
    static constexpr double kDefaultFrameStep = 0.016666;

    ScenarioContext(std::filesystem::path script, std::filesystem::path dataDir,
                    std::function<void()> resetGameState, std::ostream& out);
    ScenarioContext(const ScenarioContext&) = delete;
    ScenarioContext& operator=(const ScenarioContext&) = delete;
    ~ScenarioContext();

    [[nodiscard]] const std::filesystem::path& Script() const noexcept { return script_; }
    [[nodiscard]] std::ostream& Out() noexcept { return out_; }
    [[nodiscard]] ScenarioVariables& Variables() noexcept { return variables_; }
    // "FILE:LINE" of the line running now, for print.
    [[nodiscard]] const std::string& Location() const noexcept { return location_; }
    void SetLocation(std::string location) { location_ = std::move(location); }

    // The running app's world; store queries and set-up commands work before launch.
    [[nodiscard]] World& GetWorld();
    [[nodiscard]] AppSession& Session();
    // The world once a scene is loaded; before launch this fails the line.
    [[nodiscard]] World& LaunchedWorld();
    [[nodiscard]] bool Launched() const noexcept { return launchedScene_.has_value(); }

    // The local server that ${HTTP} names; fails the line when it could not be started.
    [[nodiscard]] HttpTestServer& Server();

    void AddOverride(FieldOverride o);
    // Builds the scene: build index 0 when `scene` is empty, a build-list name, or a file
    // relative to the script.
    void Launch(const std::string& scene);
    // Ends the app (the store is committed) and starts it again as the last launch did.
    void Restart();

    [[nodiscard]] double FrameStep() const noexcept { return frameStep_; }
    void SetFrameStep(double seconds) noexcept { frameStep_ = seconds; }
    // The screen the interface and cameras are laid out for, as a window of that size would have
    // it; kept across a restart.
    static constexpr float kDefaultScreenWidth = 1280;
    static constexpr float kDefaultScreenHeight = 720;
    void SetScreenSize(float width, float height);
    void RunFrame();
    [[nodiscard]] double RealTime();
    [[nodiscard]] double GameTime();

private:
    void OpenSession();
    void CloseSession();
    // Tells the local server the run's time and returns how many answers it holds back on it.
    int FollowRunTime();
    [[nodiscard]] std::string ResolveScene(const std::string& scene) const;

    std::filesystem::path script_;
    std::filesystem::path dataDir_;
    std::function<void()> resetGameState_;
    std::ostream& out_;
    std::unique_ptr<HttpTestServer> server_;
    std::string serverError_;
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<FramePacer> pacer_;
    std::vector<FieldOverride> overrides_;
    AdSettings adSettings_;
    std::optional<std::string> launchedScene_;
    double frameStep_ = kDefaultFrameStep;
    float screenWidth_ = kDefaultScreenWidth;
    float screenHeight_ = kDefaultScreenHeight;
    // The real time of the sessions before a restart, so the server's clock never goes back.
    double endedSessionsTime_ = 0;
    ScenarioVariables variables_;
    std::string location_;
};

}  // namespace engine
