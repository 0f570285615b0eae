// The game in a web page: the same session, window and renderer as the desktop's window run, with
// the browser calling each frame (requestAnimationFrame) instead of a loop that waits. The page
// (web/index.html, web/pre.js) has by then put the game's files in place and loaded the player's
// saved data folder from the browser's storage.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/ads/ad_service.h"
#include "engine/app/app_session.h"
#include "engine/app/application.h"
#include "engine/app/game_window.h"
#include "engine/app/link_opener.h"
#include "engine/app/platform.h"
#include "engine/app/video_ad_screen.h"
#include "engine/app/window_renderer.h"
#include "engine/audio/mixer_output.h"
#include "engine/base/screen.h"
#include "engine/core/world.h"
#include "game/state/game_state.h"

namespace {

// The folder web/pre.js mirrors to the browser's storage.
constexpr const char* kDataFolder = "/data/haulage";
// A frame longer than this (a tab in the background, a stall) counts as this long, as on the desktop.
constexpr double kLongestFrame = 0.1;

engine::AppOptions SessionOptions() {
    engine::AppOptions options;
    options.AppName = "haulage";
    options.DataDir = kDataFolder;
    game::ResetGameState();
    return options;
}

// The canvas fills the page: the window starts at its size and follows it from there.
engine::WindowOptions CanvasWindow() {
    engine::WindowOptions options;
    double width = 0, height = 0;
    if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS &&
        width >= 1 && height >= 1) {
        options.Width = static_cast<int>(width);
        options.Height = static_cast<int>(height);
    }
    return options;
}

class WebRun {
public:
    WebRun()
        : session_(SessionOptions()),
          window_(CanvasWindow()),
          renderer_(session_.GetWorld(), window_),
          video_(session_.GetPlatform().Ads().RewardedVideo()) {
        renderer_.Scene().SetSkyColour("sky/day", {0.52f, 0.7f, 0.92f, 1});
        renderer_.Scene().SetSkyColour("sky/night", {0.02f, 0.03f, 0.09f, 1});
        sound_ = engine::MixerOutput::OpenOrSilence(session_.GetWorld());
        renderer_.SetVideoAd(&video_);
        window_.SetPointerFilter([this](const engine::PointerEvent& e) {
            return video_.TakePointer(e, engine::Screen::Width(), engine::Screen::Height());
        });
        engine::LinkOpener::SetMode(engine::LinkOpener::Mode::Launch);
        session_.Launch();
        session_.Frame(0);
        last_ = emscripten_get_now();
    }

    // One frame; false once the game has quit.
    bool Frame() {
        video_.Update(session_.GetWorld().GetClock().RealTime());
        if (!window_.PumpEvents() || engine::Application::QuitRequested()) return false;
        const double now = emscripten_get_now();
        const double step = std::min((now - last_) / 1000, kLongestFrame);
        last_ = now;
        session_.Frame(step);
        window_.Swap();
        // The run's time, which the game's clocks follow (long frames cut short), for the page and
        // its tests: a scripted hold of a key lasts so much of it on a slow machine too.
        EM_ASM({ Module.runTime = $0; }, session_.GetWorld().GetClock().RealTime());
        if (!firstFrameTold_) {
            firstFrameTold_ = true;
            EM_ASM(if (Module.firstFrame) Module.firstFrame(););
        }
        return true;
    }

private:
    engine::AppSession session_;
    engine::GameWindow window_;
    engine::WindowRenderer renderer_;
    std::unique_ptr<engine::MixerOutput> sound_;
    engine::VideoAdScreen video_;
    double last_ = 0;
    bool firstFrameTold_ = false;
};

WebRun* theRun = nullptr;

void Tell(const std::string& what) {
    EM_ASM(
        {
            if (Module.gameStopped) Module.gameStopped(UTF8ToString($0));
        },
        what.c_str());
}

void RunFrame() {
    try {
        if (theRun->Frame()) return;
        // The session's end commits the store, which the page copies to its storage.
        delete theRun;
        theRun = nullptr;
        emscripten_cancel_main_loop();
        Tell("");
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "haulage: %s\n", e.what());
        Tell(e.what());
    }
}

}  // namespace

int main() {
    try {
        theRun = new WebRun();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "haulage: %s\n", e.what());
        Tell(e.what());
        return 1;
    }
    // 0: at the display's rate; the browser's frame callback never blocks, and neither does a frame.
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
