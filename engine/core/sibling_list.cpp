/*
 * Keeps an ordered list of owned objects where removal from the middle leaves a null slot. Take
 * only marks the hole, and Items compacts the slots before handing them out. Each object carries
 * its slot number in siblingIndex_, so Find seldom has to search.
 */
#include "engine/core/sibling_list.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

// Defined here because deleting the slots needs GameObject to be complete.
SiblingList::SiblingList() = default;

SiblingList::~SiblingList() = default;

const std::vector<SiblingList::Slot>& SiblingList::Items() const {
    if (holes_) CloseHoles();
    return slots_;
}

void SiblingList::CloseHoles() const {
    // [A, null, C] becomes [A, C], so C's index must drop from 2 to 1.
    std::erase(slots_, nullptr);
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i]->siblingIndex_ = i;
    holes_ = false;
}

void SiblingList::Add(Slot object) {
    object->siblingIndex_ = slots_.size();
    slots_.push_back(std::move(object));
}

size_t SiblingList::Find(const GameObject& object) const {
    const size_t hint = object.siblingIndex_;
    // The index may be left over from another list, so the slot must hold this very object.
    if (hint < slots_.size() && slots_[hint].get() == &object) return hint;
    // The hint is kept by Add and CloseHoles; an object placed by other means is searched for.
    auto it =
        std::find_if(slots_.begin(), slots_.end(), [&object](const Slot& s) { return s.get() == &object; });
    return static_cast<size_t>(it - slots_.begin());
}

SiblingList::Slot SiblingList::Take(const GameObject& object) {
    const size_t index = Find(object);
    if (index == slots_.size()) return nullptr;
    Slot taken = std::move(slots_[index]);
    // Popping may expose an older hole at the end; Last drops those.
    if (index + 1 == slots_.size())
        slots_.pop_back();
    else
        holes_ = true;
    return taken;
}

GameObject* SiblingList::Last() {
    while (!slots_.empty() && !slots_.back())
        slots_.pop_back();
    if (slots_.empty()) holes_ = false;
    return slots_.empty() ? nullptr : slots_.back().get();
}

}  // namespace engine
