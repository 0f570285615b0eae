#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/texture.h"

namespace engine {

// A picture widget. The fill amount (0 to 1) shows a part of it, as progress bars and gauges do.
class Image : public Component {
public:
    Color Tint{1, 1, 1, 1};
    std::string SpriteName;
    bool RaycastTarget = true;
    // A picture made at run time (a download); takes the place of SpriteName when set.
    Sprite RuntimeSprite;

    [[nodiscard]] float FillAmount() const { return fill_; }
    void SetFillAmount(float amount) { fill_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

    static void Describe(TypeInfo<Image>& t);

private:
    float fill_ = 1;
};

class Text : public Component {
public:
    std::string Value;
    int FontSize = 40;
    Color Tint{1, 1, 1, 1};
    bool RaycastTarget = false;

    static void Describe(TypeInfo<Text>& t);
};

// A button fires its bindings in order when clicked while active in the scene, enabled and interactable.
class Button : public Component {
public:
    bool Interactable = true;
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
