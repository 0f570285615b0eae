/*
 * Keeps one script's app session running and rebuilds it on a restart, holding in the context
 * whatever must outlast a session. OpenSession makes the session and its pacer, then puts the
 * screen size, overrides and ad settings into them; CloseSession saves the ad settings and elapsed
 * time before destroying both. Launch needs an open session, and RunFrame needs a launched scene.
 * After a frame the run's time goes to the local HTTP server, if it started, and its count of held
 * answers goes to the pacer.
 */
#include "engine/scenario/scenario_context.h"

#include <exception>

#include "engine/ads/ad_service.h"
#include "engine/app/app_session.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/platform.h"
#include "engine/base/screen.h"
#include "engine/net/http_test_server.h"
#include "engine/scenario/scenario_components.h"

namespace engine {

ScenarioContext::ScenarioContext(std::filesystem::path script, std::filesystem::path dataDir,
                                 std::function<void()> resetGameState, std::ostream& out)
    : script_(std::move(script)),
      dataDir_(std::move(dataDir)),
      resetGameState_(std::move(resetGameState)),
      out_(out) {
    RegisterScenarioComponents();
    // Known to the format even when the server cannot start: a script that uses it then fails
    // its line instead of reading an empty address.
    variables_["HTTP"] = std::nullopt;
    try {
        server_ = std::make_unique<HttpTestServer>();
        // A script's `http delay` counts the run's time, as its waits do: the frames go on at full
        // speed while every transfer in flight waits for it, instead of waiting out the wall clock.
        server_->SetRunTime(0);
        variables_["HTTP"] = server_->BaseUrl();
    } catch (const std::exception& e) {
        // Kept rather than thrown, so a script that never uses the server still runs; Server()
        // puts this text in its failure.
        serverError_ = e.what();
    }
    OpenSession();
}

ScenarioContext::~ScenarioContext() {
    CloseSession();
}

void ScenarioContext::OpenSession() {
    // Runs before the session is built, so the new app starts from the reset state; an empty hook
    // is skipped.
    if (resetGameState_) resetGameState_();
    AppOptions options;
    options.DataDir = dataDir_;
    session_ = std::make_unique<AppSession>(options);
    Screen::SetSize(screenWidth_, screenHeight_);
    pacer_ = std::make_unique<FramePacer>(session_->GetPlatform().Http());
    for (const FieldOverride& o : overrides_)
        session_->GetWorld().AddOverride(o);
    session_->GetPlatform().Ads().Settings() = adSettings_;
}

void ScenarioContext::SetScreenSize(float width, float height) {
    screenWidth_ = width;
    screenHeight_ = height;
    Screen::SetSize(width, height);
}

void ScenarioContext::CloseSession() {
    // Must come before the session goes, since RealTime() reads its clock. Sessions of 10 and 5
    // seconds leave 15 here.
    if (session_) endedSessionsTime_ += RealTime();
    // The pacer was built on the session's HTTP service, so it goes first.
    pacer_.reset();
    // What the stand-in ad network answers is the script's world, not the app's: it outlives a
    // restart, as the local HTTP server's routes do.
    if (session_) adSettings_ = session_->GetPlatform().Ads().Settings();
    session_.reset();
}

HttpTestServer& ScenarioContext::Server() {
    if (!server_) throw ScenarioFailure("the local HTTP server is not running: " + serverError_);
    return *server_;
}

World& ScenarioContext::GetWorld() {
    return Session().GetWorld();
}

AppSession& ScenarioContext::Session() {
    if (!session_) throw ScenarioFailure("the app is not running");
    return *session_;
}

World& ScenarioContext::LaunchedWorld() {
    if (!Launched()) throw ScenarioFailure("the app is not launched yet (launch first)");
    return GetWorld();
}

void ScenarioContext::AddOverride(FieldOverride o) {
    // The running world gets the override first; if that throws, nothing is recorded for later
    // sessions.
    GetWorld().AddOverride(o);
    overrides_.push_back(std::move(o));
}

std::string ScenarioContext::ResolveScene(const std::string& scene) const {
    if (scene.empty()) return scene;
    for (const SceneEntry& entry : session_->GetWorld().BuildList())
        if (entry.Name == scene) return scene;
    // For a script in tests/menu, the scene ../a.scene becomes tests/a.scene. A build-list name
    // has already won over a file of the same name.
    std::filesystem::path file = (script_.parent_path() / scene).lexically_normal();
    if (!std::filesystem::is_regular_file(file))
        throw ScenarioFailure("no scene " + scene + " in the build list, and no file " + scene +
                              " beside the script");
    return file.string();
}

void ScenarioContext::Launch(const std::string& scene) {
    if (Launched()) throw ScenarioFailure("the app is launched already (use restart)");
    // Outside the try, so a scene that cannot be found keeps its own message.
    std::string resolved = ResolveScene(scene);
    try {
        Session().Launch(resolved);
    } catch (const std::exception& e) {
        throw ScenarioFailure(std::string("the scene does not load: ") + e.what());
    }
    // Set only after a successful load, so a failed launch can be tried again. The name is kept as
    // written because Restart resolves it anew.
    launchedScene_ = scene;
}

void ScenarioContext::Restart() {
    if (!Launched()) throw ScenarioFailure("restart before launch (launch first)");
    std::string scene = *launchedScene_;
    // Launch refuses while this is set, so it is cleared after the copy is taken.
    launchedScene_.reset();
    CloseSession();
    OpenSession();
    Launch(scene);
}

void ScenarioContext::RunFrame() {
    try {
        LaunchedWorld().Frame(frameStep_);
        pacer_->AfterFrame(RealTime(), FollowRunTime());
    } catch (const ScenarioFailure&) {
        // ScenarioFailure is itself a std::exception; without this earlier handler its message
        // would gain the prefix below.
        throw;
    } catch (const std::exception& e) {
        throw ScenarioFailure(std::string("the frame failed: ") + e.what());
    }
}

int ScenarioContext::FollowRunTime() {
    if (!server_) return 0;
    // If earlier sessions ended at 12.5 seconds and this one reads 0.5, the server is told 13.
    server_->SetRunTime(endedSessionsTime_ + RealTime());
    return server_->HeldAnswers();
}

double ScenarioContext::RealTime() {
    return GetWorld().GetClock().RealTime();
}
double ScenarioContext::GameTime() {
    return GetWorld().GetClock().GameTime();
}

}  // namespace engine
