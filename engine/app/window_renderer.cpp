#include "engine/app/window_renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/game_window.h"
#include "engine/app/platform.h"
#include "engine/app/video_ad_screen.h"
#include "engine/base/file_write.h"
#include "engine/base/input.h"
#include "engine/base/log.h"
#include "engine/base/resources.h"
#include "engine/base/screen.h"
#include "engine/core/world.h"
#include "engine/net/picture_decoder.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

// The materials' textures are the game's own PNG files, read by the one picture decoder.
Sprite ReadPicture(std::string_view bytes, const std::string& name, std::string& error) {
    PictureDecoder::Result result = PictureDecoder::Decode(bytes, name);
    if (!result.Picture) error = result.Error;
    return result.Picture;
}

}  // namespace

WindowRenderer::WindowRenderer(World& world, const GameWindow& window)
    : world_(world),
      window_(window),
      scene_(Resources::Root() / "assets" / "models", ReadPicture),
      ui_(ReadPicture) {
    world_.AddSystem(this);
}

WindowRenderer::~WindowRenderer() {
    world_.RemoveSystem(this);
}

void WindowRenderer::OnRender() {
    const int w = window_.DrawableWidth(), h = window_.DrawableHeight();
    // The top quality level draws the view off screen and smooths its edges on the way to the
    // window; the others, cheaper on a software renderer, straight into the window. The interface,
    // all straight edges and smoothed glyphs, is drawn on the window's own frame at every level.
    if (RenderSettings::GetQualityLevel() >= SmoothQuality && target_.Begin(w, h)) {
        scene_.Draw(world_, w, h);
        target_.End();
    } else
        scene_.Draw(world_, w, h);
    UiPainter::PointerState pointer;
    if (Platform::HasCurrent()) {
        const UiSystem& ui = Platform::Current().Ui();
        pointer.Hovered =
            ui.ButtonAt(ui.ScreenToReferenceX(Input::MouseX()), ui.ScreenToReferenceY(Input::MouseY()));
        pointer.Held = Input::GetMouseButton(0);
        pointer.Focused = ui.Focused();
    }
    ui_.Draw(world_, w, h, pointer);
    if (video_ && video_->Showing()) DrawVideoAd(w, h);
}

void WindowRenderer::OnSceneUnloading(engine::Scene& /*scene*/) {
    scene_.ForgetSceneMeshes();
}

void WindowRenderer::DrawVideoAd(int width, int height) {
    const float sw = Screen::Width(), sh = Screen::Height();
    const VideoAdScreen::Square close = VideoAdScreen::CloseControl(sw, sh);
    UiPainter::VideoAdState state;
    state.Played = video_->Played();
    state.SecondsLeft = static_cast<int>(std::ceil(video_->Remaining()));
    state.Close = {CanvasSpace::FromScreen(close.X), CanvasSpace::FromScreen(close.Y),
                   CanvasSpace::FromScreen(close.Side), CanvasSpace::FromScreen(close.Side)};
    state.CloseHovered = close.Contains(Input::MouseX(), Input::MouseY());
    ui_.DrawVideoAd(width, height, state);
}

bool WindowRenderer::SaveScreenshot(const std::filesystem::path& file) const {
    const int w = window_.DrawableWidth(), h = window_.DrawableHeight();
    if (w <= 0 || h <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top, a picture's top to bottom.
    stbi_flip_vertically_on_write(1);
    // stb's own file writer does not check its writes: on a full disk it would leave a picture cut
    // short and report success. The picture is made in memory and written checked to the end.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, w, h, 3, pixels.data(), w * 3) == 0) return false;
    const std::string error = WriteWholeFile(file, png);
    if (!error.empty()) Log::Error("screenshot: " + error);
    return error.empty();
}

}  // namespace engine
