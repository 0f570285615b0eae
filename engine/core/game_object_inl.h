/*
 * Finds and adds components by their C++ type. The Component members stand here because they need
 * GameObject's full definition.
 */
#pragma once

// Template members of GameObject, kept apart so that game_object.h reads as the interface.

#include <typeindex>

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    // The cast is unchecked: it relies on the description registered for T creating a T.
    return static_cast<T*>(AddComponent(std::type_index(typeid(T))));
}

template <class T>
T* GameObject::GetComponent() const {
    // With dynamic_cast a base class also finds derived components, the first added winning.
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get()); match && c->IsAlive()) return match;
    return nullptr;
}

// Searches depth first, this object before its children, and does not skip inactive ones.
template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : children_.Items())
        if (auto* found = child->GetComponentInChildren<T>()) return found;
    return nullptr;
}

inline bool Component::IsActiveAndEnabled() const noexcept {
    return enabled_ && owner_->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
