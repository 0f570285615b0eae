/*
 * Checks a canvas's layout from its rects alone, changing nothing in the scene. Run lists the
 * canvas and every switched-off widget, then walks the whole tree once for each of them with a new
 * View that treats that widget and its parents as shown. A walk visits parents before children and
 * siblings in order, remembering the pressable widgets met so far, so each new one is compared
 * with those before it. TextsThatDoNotFit is a separate pass over the same tree that ignores what
 * is shown. Both append to one list of messages.
 */
#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/screen.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/translation.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// A rect laid flush with an edge may pass it by a rounding error.
constexpr float kSlack = 0.5f;

std::string ScreenName() {
    return std::to_string(static_cast<int>(Screen::Width())) + " x " +
           std::to_string(static_cast<int>(Screen::Height()));
}

// True for equal rects too. With the slack, an inner left edge at -0.4 still counts as inside an
// outer one at 0, while -0.6 does not.
bool Covers(const UiRect& outer, const UiRect& inner) {
    return inner.X >= outer.X - kSlack && inner.Y >= outer.Y - kSlack &&
           inner.X + inner.Width <= outer.X + outer.Width + kSlack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + kSlack;
}

// Being a page is judged by geometry alone: a widget with its own rect that fills its parent's,
// whatever it holds.
bool IsPage(const GameObject& o) {
    return o.GetComponent<RectTransform>() && o.Parent() && Covers(WidgetRect(o), WidgetRect(*o.Parent()));
}

bool IsOnChain(const GameObject& o, const std::vector<const GameObject*>& chain) {
    return std::find(chain.begin(), chain.end(), &o) != chain.end();
}

// The nearest group wins: the widget's own first, then its parents' in turn, so a group set on a
// panel holds for all its children that name no other.
std::string GroupOf(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->Parent())
        if (const auto* rect = at->GetComponent<RectTransform>(); rect && !rect->OverlapGroup.empty())
            return rect->OverlapGroup;
    return {};
}

// One walk of the canvas with one widget shown. It keeps references to its arguments, so it must
// not outlive them, and its state serves a single walk.
class View {
public:
    View(const GameObject& canvas, const GameObject& shown, const LayoutCheck::Interactable& interactable,
         std::vector<std::string>& faults)
        : canvas_(canvas), interactable_(interactable), faults_(faults) {
        // The widget itself is on the chain as well as its parents, since all of them must be on
        // for it to be seen.
        for (const GameObject* o = &shown; o; o = o->Parent())
            chain_.push_back(o);
        name_ = shown.Path();
        screen_ = {0, 0, CanvasSpace::Width(), CanvasSpace::Height()};
    }

    void Walk(const GameObject& o) {
        if (!Shown(o)) return;
        const bool laidOut = o.GetComponent<RectTransform>() != nullptr;
        const UiRect rect = WidgetRect(o);
        if (laidOut && !Covers(screen_, rect)) Fault(o.Path() + " lies outside the screen");
        // This comes before Press, so a full-screen target that is itself interactable is not
        // reported against what it covers, yet is still compared with whatever comes after it.
        if (const auto* image = o.GetComponent<Image>();
            image && image->Enabled() && image->RaycastTarget && Covers(rect, screen_))
            pressable_.clear();
        if (laidOut && interactable_(o)) Press(o, rect);
        for (const auto& child : o.Children())
            Walk(*child);
    }

private:
    bool Shown(const GameObject& o) const {
        // The chain counts as shown even where a widget on it is switched off.
        if (&o == &canvas_ || IsOnChain(o, chain_)) return true;
        // A page of the chain shows alone among its sibling pages.
        const GameObject* parent = o.Parent();
        // With page A active and its hidden sibling B on the chain, A is left out although it is
        // active; otherwise its buttons would be reported as overlapping B's.
        if (parent && IsOnChain(*parent, chain_) && IsPage(o))
            for (const auto& sibling : parent->Children())
                if (IsOnChain(*sibling, chain_) && IsPage(*sibling)) return false;
        return o.ActiveSelf();
    }

    void Press(const GameObject& o, const UiRect& rect) {
        // The empty test matters: two widgets without a group both yield an empty name, which
        // would otherwise pass for a shared one.
        const std::string group = GroupOf(o);
        for (const auto& [other, otherRect] : pressable_)
            if (rect.Overlaps(otherRect) && (group.empty() || group != GroupOf(*other)))
                Fault(o.Path() + " overlaps " + other->Path());
        pressable_.emplace_back(&o, rect);
    }

    void Fault(const std::string& what) {
        faults_.push_back(what + " at " + ScreenName() + " (" + name_ + " shown)");
    }

    const GameObject& canvas_;
    const LayoutCheck::Interactable& interactable_;
    std::vector<std::string>& faults_;
    std::vector<const GameObject*> chain_;
    std::string name_;
    UiRect screen_;
    std::vector<std::pair<const GameObject*, UiRect>> pressable_;
};

void CollectHidden(const GameObject& o, std::vector<const GameObject*>& out) {
    for (const auto& child : o.Children()) {
        // Hidden widgets inside hidden ones are listed too, so a popup within a closed panel gets
        // a walk of its own.
        if (!child->ActiveSelf()) out.push_back(child.get());
        CollectHidden(*child, out);
    }
}

void CheckTexts(const GameObject& o, const FontFace& face, TextLayout& layout,
                std::vector<std::string>& faults) {
    if (const auto* text = o.GetComponent<Text>(); text && o.GetComponent<RectTransform>()) {
        const std::string_view shown = text->Shown();
        const UiRect r = WidgetRect(o);
        // The one layout is reused for every text, so its results must be read before the next
        // call to Lay.
        layout.Lay(face, shown, static_cast<float>(text->FontSize), static_cast<float>(text->MinFontSize),
                   r.Width, r.Height);
        if (!layout.Fits()) {
            // Rounded up, so that a need of 100.2 against a width of 100 reads as 101 against 100.
            const auto whole = [](float v) { return std::to_string(static_cast<int>(std::ceil(v))); };
            faults.push_back(o.Path() + " \"" + std::string(shown) + "\" needs " + whole(layout.Width()) +
                             " x " + whole(layout.Height()) + " at size " + whole(layout.Size()) + ", has " +
                             whole(r.Width) + " x " + whole(r.Height));
        }
    }
    for (const auto& child : o.Children())
        CheckTexts(*child, face, layout, faults);
}

}  // namespace

std::vector<std::string> LayoutCheck::TextsThatDoNotFit(const GameObject& canvas, const FontFace& face) {
    std::vector<std::string> faults;
    TextLayout layout;
    CheckTexts(canvas, face, layout, faults);
    return faults;
}

std::vector<std::string> LayoutCheck::Run(const GameObject& canvas, const Interactable& interactable) {
    // The canvas goes first: its chain holds no page below it, so that walk shows the widgets just
    // as they are switched.
    std::vector<const GameObject*> shown{&canvas};
    CollectHidden(canvas, shown);
    std::vector<std::string> faults;
    for (const GameObject* page : shown)
        View(canvas, *page, interactable, faults).Walk(canvas);
    return faults;
}

}  // namespace engine
