#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class FontFace;
class GameObject;

// What the player could meet on a canvas at the Screen's current size, checked without running it.
// Each page and panel is looked at in turn: the canvas as it stands, and every widget that is off
// shown with its parents (a page shows alone among its sibling pages, the widgets that cover their
// parent). In each, every widget shown must lie inside the screen, and no two interactable widgets
// may overlap, unless they carry one RectTransform::OverlapGroup (on themselves or a parent) or
// the earlier lies under a raycast target over the whole screen (a panel's backdrop), where no
// press reaches it. Returns one line per fault, naming the widgets, the screen and the page.
class LayoutCheck {
public:
    // Which widgets a player presses: buttons, and whatever else the caller's controls are.
    using Interactable = std::function<bool(const GameObject&)>;

    [[nodiscard]] static std::vector<std::string> Run(const GameObject& canvas,
                                                      const Interactable& interactable);

    // Every text of the canvas, shown or not, in the language in use (see Translation), laid out in
    // its rect as the painter lays it: one whose lines pass the rect's width or whose block passes
    // its height even at the smallest size it may shrink to. One line per such text, naming the
    // widget, what it says and the room it would need. Texts do not depend on the screen's size.
    [[nodiscard]] static std::vector<std::string> TextsThatDoNotFit(const GameObject& canvas,
                                                                    const FontFace& face);
};

}  // namespace engine
