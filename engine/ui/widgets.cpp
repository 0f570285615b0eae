/*
 * Describes the widgets' fields to the type registry under the names used for them in data, and
 * holds the behaviour behind them: text alignment by name, translated text, button clicks and
 * animator flags. The registration at the end ties each type to its component name. A click runs a
 * button's bindings one after another and contains their exceptions, so UiSystem sees only whether
 * the click was taken.
 */
#include "engine/ui/widgets.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "engine/base/log.h"
#include "engine/ui/translation.h"

namespace engine {

void Image::Describe(TypeInfo<Image>& t) {
    // FillAmount is a property so that a value set by name is clamped too: 1.5 is stored as 1.
    t.Field("Tint", &Image::Tint)
        .Field("SpriteName", &Image::SpriteName)
        .Field("RaycastTarget", &Image::RaycastTarget)
        .Field("Border", &Image::Border)
        .Field("RadialFill", &Image::RadialFill)
        .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount);
}

void Text::Describe(TypeInfo<Text>& t) {
    t.Field("Value", &Text::Value)
        .Field("FontSize", &Text::FontSize)
        .Field("MinFontSize", &Text::MinFontSize)
        .Field("Tint", &Text::Tint)
        .Field("RaycastTarget", &Text::RaycastTarget)
        .Field("Translated", &Text::Translated)
        .Property("Alignment", &Text::Alignment, &Text::SetAlignment);
}

namespace {

// Indexed by the value of Text::Align (Start 0, Middle 1, End 2), so the order here must match the
// enum.
constexpr std::string_view kRows[] = {"Upper", "Middle", "Lower"};
constexpr std::string_view kColumns[] = {"Left", "Center", "Right"};

}  // namespace

// Untranslated, the view points into Value and lasts only until Value changes.
std::string_view Text::Shown() const {
    return Translated ? Translation::Of(Value) : std::string_view(Value);
}

// Row first, then column: vertical End and horizontal Start give "LowerLeft".
std::string Text::Alignment() const {
    return std::string(kRows[static_cast<int>(vertical_)]) +
           std::string(kColumns[static_cast<int>(horizontal_)]);
}

// Compares against all nine row and column pairs, case included; "UpperRight" matches at row 0,
// column 2.
void Text::SetAlignment(const std::string& name) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (name == std::string(kRows[row]) + std::string(kColumns[column])) {
                vertical_ = static_cast<Align>(row);
                horizontal_ = static_cast<Align>(column);
                return;
            }
    throw std::invalid_argument("no text alignment named \"" + name +
                                "\" (UpperLeft ... MiddleCenter ... LowerRight)");
}

bool Button::Click() {
    if (!IsAlive() || !IsActiveAndEnabled() || !Interactable) return false;
    // A binding may destroy this button or load a scene; the list is copied for that reason.
    const std::vector<CallBinding> bindings = OnClick;
    for (const CallBinding& binding : bindings) {
        // Caught per binding, so one that throws a std::exception is logged and the next still
        // runs.
        try {
            binding.Invoke();
        } catch (const std::exception& e) {
            Log::Error("Button " + Owner().Name + ": " + binding.Type + "." + binding.Method +
                       " failed: " + e.what());
        }
    }
    // Means the click was accepted, even with no bindings or when some failed.
    return true;
}

void Button::Describe(TypeInfo<Button>& t) {
    t.Field("Interactable", &Button::Interactable)
        .Field("TakesFocus", &Button::TakesFocus)
        .Field("MarksChoice", &Button::MarksChoice)
        .Field("OnClick", &Button::OnClick);
}

// A name never set reads as false, and looking it up adds no entry.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Describe(TypeInfo<Animator>& t) {
    t.Field("Parameters", &Animator::Parameters).Field("Controller", &Animator::Controller);
}

namespace {
// The constant exists to run these calls during static initialisation; && stops at the first that
// returns false.
const bool registered = RegisterComponent<Image>("Image") && RegisterComponent<Text>("Text") &&
                        RegisterComponent<Button>("Button") && RegisterComponent<Animator>("Animator");
}

}  // namespace engine
