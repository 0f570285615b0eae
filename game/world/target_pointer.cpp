#include "game/world/target_pointer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/base/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_space.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "game/world/level_target.h"

namespace game {
namespace {

using engine::Canvas;
using Heading = PointerPlace::Heading;

// Nearer than this ahead of the eye a point counts as beside or behind it.
constexpr float kNearest = 0.1f;
// A way across or down the screen smaller than this is no way at all.
constexpr float kNoWay = 1e-6f;

// Step `i` of `count` of a triangle that fills the middle square of a `box` and points `heading`:
// the widest step is at the back, the narrowest at the tip.
engine::UiRect ArrowStep(Heading heading, size_t i, size_t count, float boxWidth, float boxHeight) {
    const float side = std::min(boxWidth, boxHeight);
    const float step = side / static_cast<float>(count);
    const float length = side * static_cast<float>(count - i) / static_cast<float>(count);
    const float left = (boxWidth - side) / 2, top = (boxHeight - side) / 2;
    const float along = static_cast<float>(i) * step;
    switch (heading) {
        case Heading::Down:
            return {(boxWidth - length) / 2, top + along, length, step};
        case Heading::Up:
            return {(boxWidth - length) / 2, top + side - along - step, length, step};
        case Heading::Right:
            return {left + along, (boxHeight - length) / 2, step, length};
        case Heading::Left:
            break;
    }
    return {left + side - along - step, (boxHeight - length) / 2, step, length};
}

float Clamped(float value, float low, float high) {
    return high < low ? low : std::clamp(value, low, high);
}

PointerPlace InArea(PointerPlace place, const engine::UiRect& area, float width, float height) {
    place.X = Clamped(place.X, area.X, area.X + area.Width - width);
    place.Y = Clamped(place.Y, area.Y, area.Y + area.Height - height);
    return place;
}

// A badge kept off the point it should stand over points the way to it instead.
PointerPlace Beside(float x, float y, const engine::UiRect& area, float width, float height) {
    PointerPlace place = InArea({x - width / 2, y - height, Heading::Down, true}, area, width, height);
    if (y < place.Y)
        place.Points = Heading::Up;
    else if (x < place.X)
        place.Points = Heading::Left;
    else if (x > place.X + width)
        place.Points = Heading::Right;
    return place;
}

}  // namespace

PointerPlace PlacePointer(engine::Vec3 view, float tanX, float tanY, const engine::UiRect& area, float width,
                          float height, float canvasWidth, float canvasHeight) {
    if (view.z > kNearest) {
        // Reference pixels: the canvas covers the view as it is drawn.
        const float x = (0.5f + view.x / (view.z * tanX) / 2) * canvasWidth;
        const float y = (0.5f - view.y / (view.z * tanY) / 2) * canvasHeight;
        if (x >= 0 && x <= canvasWidth && y >= 0 && y <= canvasHeight)
            return Beside(x, y, area, width, height);
    }
    // Out of view: the way to turn, from the middle of the area, in the screen's own proportions.
    // Straight behind and below the eye (a chase camera's view of a target at its back) reads as
    // down.
    float dx = view.x / tanX * canvasWidth;
    float dy = -view.y / tanY * canvasHeight;
    if (std::abs(dx) < kNoWay && std::abs(dy) < kNoWay) dy = 1;
    const float reachX = std::max(0.0f, area.Width - width) / 2;
    const float reachY = std::max(0.0f, area.Height - height) / 2;
    const float toSide =
        std::abs(dx) > kNoWay ? reachX / std::abs(dx) : std::numeric_limits<float>::infinity();
    const float toTopOrBottom =
        std::abs(dy) > kNoWay ? reachY / std::abs(dy) : std::numeric_limits<float>::infinity();
    const float t = std::min(toSide, toTopOrBottom);
    const Heading arrow = toSide < toTopOrBottom ? (dx < 0 ? Heading::Left : Heading::Right)
                                                 : (dy < 0 ? Heading::Up : Heading::Down);
    const float centreX = area.X + area.Width / 2 + dx * t;
    const float centreY = area.Y + area.Height / 2 + dy * t;
    return InArea({centreX - width / 2, centreY - height / 2, arrow, false}, area, width, height);
}

void TargetPointer::LateUpdate() {
    // Looked for once: the level is built before the in-play layer first shows, and a walk over the
    // scene's objects is no step for every frame.
    if (!searched_) {
        target_ = FindLevelTarget(engine::World::Current());
        searched_ = true;
    }
    const engine::CarController* truck = engine::PlayerVehicle::Current();
    const engine::Camera* camera = engine::Camera::Drawing();
    auto* rect = Badge ? Badge->GetComponent<engine::RectTransform>() : nullptr;
    if (!target_ || !truck || !camera || !rect) {
        ShowBadge(false);
        return;
    }
    const engine::Vec3 goal = target_->Position();
    const engine::Vec3 from = truck->Owner().Position();
    ShowMetres(static_cast<int>(std::lround(std::hypot(goal.x - from.x, goal.z - from.z))));

    const engine::GameObject& eye = camera->Owner();
    const engine::Vec3 view =
        eye.Rotation().Inverse().Rotate(goal + engine::Vec3{0, Above, 0} - eye.Position());
    const float tanY = std::tan(camera->FieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float tanX = tanY * engine::Screen::Width() / engine::Screen::Height();
    // The band is laid out on the 1920 x 1080 canvas; a screen of another shape grows the canvas,
    // and the band keeps to its middle.
    const float canvasWidth = engine::CanvasSpace::Width(), canvasHeight = engine::CanvasSpace::Height();
    const engine::UiRect band{AreaX + (canvasWidth - Canvas::ReferenceWidth) / 2,
                              AreaY + (canvasHeight - Canvas::ReferenceHeight) / 2, AreaWidth, AreaHeight};
    const PointerPlace place =
        PlacePointer(view, tanX, tanY, band, rect->Width, rect->Height, canvasWidth, canvasHeight);
    rect->X = place.X;
    rect->Y = place.Y;
    ShowArrow(place.Points);
    ShowBadge(true);
}

void TargetPointer::ShowBadge(bool on) {
    if (Badge && Badge->ActiveSelf() != on) Badge->SetActive(on);
}

void TargetPointer::ShowMetres(int metres) {
    if (metres == shownMetres_ || !Distance) return;
    std::array<char, 16> figure{};
    const auto end = std::to_chars(figure.data(), figure.data() + figure.size() - 2, metres).ptr;
    end[0] = ' ';
    end[1] = 'm';
    // Short enough for the string's own buffer: no allocation as the metres count down.
    Distance->Value.assign(figure.data(), end + 2);
    shownMetres_ = metres;
}

void TargetPointer::ShowArrow(Heading arrow) {
    if ((arrowShown_ && arrow == shownArrow_) || !Arrow) return;
    const auto* box = Arrow->GetComponent<engine::RectTransform>();
    if (!box) return;
    const auto& steps = Arrow->Children();
    for (size_t i = 0; i < steps.size(); ++i) {
        auto* rect = steps[i]->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::UiRect r = ArrowStep(arrow, i, steps.size(), box->Width, box->Height);
        rect->X = r.X, rect->Y = r.Y, rect->Width = r.Width, rect->Height = r.Height;
    }
    shownArrow_ = arrow;
    arrowShown_ = true;
}

void TargetPointer::Describe(engine::TypeInfo<TargetPointer>& t) {
    t.Field("Badge", &TargetPointer::Badge)
        .Field("Arrow", &TargetPointer::Arrow)
        .Field("Distance", &TargetPointer::Distance)
        .Field("AreaX", &TargetPointer::AreaX)
        .Field("AreaY", &TargetPointer::AreaY)
        .Field("AreaWidth", &TargetPointer::AreaWidth)
        .Field("AreaHeight", &TargetPointer::AreaHeight)
        .Field("Above", &TargetPointer::Above);
}

namespace {
const bool registered = engine::RegisterComponent<TargetPointer>("TargetPointer");
}

}  // namespace game
