#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace game {

// Where the target's pointer goes on the canvas, in reference pixels: the badge's top-left corner
// and the arrow it shows.
struct PointerPlace {
    enum class Heading { Down, Up, Left, Right };
    float X = 0, Y = 0;
    Heading Points = Heading::Down;
    bool OnScreen = false;
};

// Places a badge of `width` x `height` for a point seen at `view` in the camera's frame (x right,
// y up, z ahead), with the tangents of half the view's angles across and up. A point in view has
// the badge just above it, pointing down at it (or, where the area keeps the badge off the point,
// pointing the way to it); one out of view or behind the camera has it at the edge of `area` in the
// point's direction, pointing out that way. The badge always lies within `area`. The canvas is the
// interface's, in reference pixels, as wide and tall as the screen's shape makes it.
[[nodiscard]] PointerPlace PlacePointer(engine::Vec3 view, float tanX, float tanY, const engine::UiRect& area,
                                        float width, float height,
                                        float canvasWidth = engine::Canvas::ReferenceWidth,
                                        float canvasHeight = engine::Canvas::ReferenceHeight);

// Points the player to the level's target ("FinalStop") from a badge on the canvas and names how
// far away it is in whole metres ("120 m"): beside the target while it is in view, at the edge of
// its area towards it while it is out of view or behind the camera. The badge is hidden while there
// is no target, truck or camera. Its text is written only when the whole metres change.
class TargetPointer : public engine::Component {
public:
    // The widget that moves, with the arrow and the distance text under it. The arrow is a box
    // whose child images are laid out as the steps of a triangle pointing the way.
    engine::Ref<engine::GameObject> Badge;
    engine::Ref<engine::GameObject> Arrow;
    engine::Ref<engine::Text> Distance;
    // Where on the canvas the badge may go (reference pixels): clear of the in-play buttons.
    float AreaX = 0, AreaY = 0, AreaWidth = 1920, AreaHeight = 1080;
    // Metres above the target's centre that the badge points at while the target is in view.
    float Above = 0;

    void LateUpdate() override;

    static void Describe(engine::TypeInfo<TargetPointer>& t);

private:
    void ShowBadge(bool on);
    void ShowMetres(int metres);
    void ShowArrow(PointerPlace::Heading arrow);

    engine::Ref<const engine::GameObject> target_;
    bool searched_ = false;
    int shownMetres_ = -1;
    PointerPlace::Heading shownArrow_ = PointerPlace::Heading::Down;
    bool arrowShown_ = false;
};

}  // namespace game
