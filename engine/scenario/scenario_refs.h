#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace engine {

class World;
struct TypeDesc;

// Finds the object a scenario REF names: @Type, #Tag, @Type.Field, @Type.Field[i] or /A/B/C,
// each optionally followed by /Child names and /#N child indices (from 0), in any mix. Throws
// ScenarioFailure saying what was not found.
[[nodiscard]] GameObject& ResolveScenarioRef(World& world, std::string_view ref);

// A registered type by name; an unknown name fails the line.
[[nodiscard]] const TypeDesc& RequireType(std::string_view name);

// The first component of `type` (or derived from it) on the object, or null.
[[nodiscard]] Component* FindComponentOfType(const GameObject& object, const TypeDesc& type);

// The component a query or command needs on the object; `what` names it in the failure
// ("a text widget").
template <class T>
T& RequireComponent(const GameObject& object, std::string_view what);

// How failure messages name an object: its path.
[[nodiscard]] std::string DescribeObject(const GameObject& object);

[[noreturn]] void FailMissingComponent(const GameObject& object, std::string_view what);

template <class T>
T& RequireComponent(const GameObject& object, std::string_view what) {
    for (const auto& c : object.Components())
        if (c->IsAlive())
            if (auto* match = dynamic_cast<T*>(c.get())) return *match;
    FailMissingComponent(object, what);
}

}  // namespace engine
