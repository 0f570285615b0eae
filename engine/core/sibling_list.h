#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

// The ordered children of an object, or the roots of a scene. Taking an object out leaves a hole in
// its place instead of shifting the ones after it, so a teardown of many siblings costs as many
// steps as there are objects; the holes close, order kept, the next time the whole list is read.
class SiblingList {
public:
    using Slot = std::unique_ptr<GameObject>;

    SiblingList();
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;
    ~SiblingList();

    // The objects in order, with no holes.
    [[nodiscard]] const std::vector<Slot>& Items() const;
    [[nodiscard]] size_t Count() const { return Items().size(); }
    [[nodiscard]] bool Empty() const { return Count() == 0; }

    void Add(Slot object);
    // Null when the object is not in this list.
    Slot Take(const GameObject& object);
    // The object's slot, or SlotCount() when it is not in this list.
    [[nodiscard]] size_t Find(const GameObject& object) const;
    // The last object, holes at the end dropped first; null when none is left.
    [[nodiscard]] GameObject* Last();

    // For walks that may take objects out on the way: slots by index, a hole reading as null.
    [[nodiscard]] size_t SlotCount() const noexcept { return slots_.size(); }
    [[nodiscard]] GameObject* SlotAt(size_t index) const noexcept { return slots_[index].get(); }

private:
    void CloseHoles() const;

    // Closing holes keeps the same objects in the same order, so a reader's const view may do it.
    mutable std::vector<Slot> slots_;
    mutable bool holes_ = false;
};

}  // namespace engine
