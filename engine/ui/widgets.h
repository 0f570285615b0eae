#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/texture.h"

namespace engine {

// A picture widget: the picture assets/textures/<SpriteName>.png in its tint, or a rectangle of the
// tint alone when it names none. The fill amount (0 to 1) shows a part of it, as progress bars and
// gauges do: from the left, or clockwise from the top for a radial fill (a loading ring).
class Image : public Component {
public:
    Color Tint{1, 1, 1, 1};
    std::string SpriteName;
    // Reference pixels of each corner kept at that size while the rest stretches: the picture's outer
    // quarter on each side is its corners and edges, so a rounded face fits any rect. 0 stretches
    // the whole picture.
    float Border = 0;
    bool RadialFill = false;
    bool RaycastTarget = true;
    // A picture made at run time (a download); takes the place of SpriteName when set.
    Sprite RuntimeSprite;

    [[nodiscard]] float FillAmount() const { return fill_; }
    void SetFillAmount(float amount) { fill_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

    static void Describe(TypeInfo<Image>& t);

private:
    float fill_ = 1;
};

// Lines of text in the interface font, wrapped at word breaks within the widget's rect and placed
// in it by their alignment; shrunk towards MinFontSize when they do not fit it at FontSize.
class Text : public Component {
public:
    enum class Align { Start, Middle, End };

    std::string Value;
    int FontSize = 40;
    // The smallest size the text may shrink to; 0 keeps FontSize.
    int MinFontSize = 0;
    Color Tint{1, 1, 1, 1};
    bool RaycastTarget = false;
    // False for words that are not the interface's own, such as a key's name, which the catalogues
    // cannot know: they are shown as they are in every language.
    bool Translated = true;

    // The words as the player reads them, in the interface's language.
    [[nodiscard]] std::string_view Shown() const;

    // Across (left, centre, right) and down (top, middle, bottom) the rect.
    [[nodiscard]] Align Horizontal() const noexcept { return horizontal_; }
    [[nodiscard]] Align Vertical() const noexcept { return vertical_; }
    // The alignment by the name scenes write: "UpperLeft", "UpperCenter", "UpperRight",
    // "MiddleLeft", "MiddleCenter" (the default), "MiddleRight", "LowerLeft", "LowerCenter" or
    // "LowerRight". Another name throws std::invalid_argument and changes nothing.
    [[nodiscard]] std::string Alignment() const;
    void SetAlignment(const std::string& name);

    static void Describe(TypeInfo<Text>& t);

private:
    Align horizontal_ = Align::Middle;
    Align vertical_ = Align::Middle;
};

// A button fires its bindings in order when clicked while active in the scene, enabled and interactable.
class Button : public Component {
public:
    bool Interactable = true;
    // While no button has the keyboard's or gamepad's focus, one with this set takes it whenever it
    // can be pressed, so that Enter (a pad's A) presses it without a Tab first: for a notice that
    // waits to be closed.
    bool TakesFocus = false;
    // One of a setting's buttons, where the one of the state in force is not interactable: drawn
    // while not interactable as the chosen one (lit, with a tick), not as a button that is off.
    bool MarksChoice = false;
    std::vector<CallBinding> OnClick;

    // True when the click was taken.
    bool Click();
    static void Describe(TypeInfo<Button>& t);
};

// Drives a widget's animation from named boolean parameters.
class Animator : public Component {
public:
    std::vector<std::string> Parameters;
    std::string Controller;

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    [[nodiscard]] bool GetBool(const std::string& name) const;

    static void Describe(TypeInfo<Animator>& t);

private:
    std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace engine
