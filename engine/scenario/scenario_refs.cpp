/*
 * Turns the reference text of a script into an object in the world. ResolveScenarioRef chooses by
 * the first character between a component type, a tag and a path, and FollowChildren then walks
 * the /Name and /#N steps that remain. The resolvers return a reference or throw ScenarioFailure,
 * so their callers need no null test. The full reference text travels along so that messages can
 * quote it.
 */
#include "engine/scenario/scenario_refs.h"

#include <charconv>
#include <optional>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/scenario/scenario_parser.h"

namespace engine {
namespace {

// The object of the first component of a type, preferring one active in the scene.
Component* FirstOfType(World& world, const TypeDesc& type) {
    Component* inactive = nullptr;
    for (Component* c : world.AllComponents()) {
        if (!c || !c->IsAlive() || !type.IsInstance(*c)) continue;
        if (c->Owner().ActiveInHierarchy()) return c;
        // Keeps the earliest inactive match, which is the result only when the whole list has no
        // active one.
        if (!inactive) inactive = c;
    }
    return inactive;
}

GameObject* ObjectOf(const Value& value) {
    if (value.Is<GameObject*>()) return value.As<GameObject*>();
    // A null component reference gives a null object, which FollowField reports as referring to
    // nothing.
    if (value.Is<Component*>() && value.As<Component*>()) return &value.As<Component*>()->Owner();
    return nullptr;
}

// The digits of an array index or a child index; anything else is no index.
std::optional<size_t> ReadIndex(std::string_view text) {
    size_t index = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The whole text must be digits: "2x" stops early and fails the end test, "-1" is refused for
    // an unsigned type, and a number too large for size_t sets an error code.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return index;
}

Value ElementAt(const Value& list, std::string_view indexText, std::string_view ref) {
    const std::optional<size_t> read = ReadIndex(indexText);
    if (!read) throw ScenarioFailure("bad index [" + std::string(indexText) + "] in " + std::string(ref));
    const size_t index = *read;
    const ValueList& elements = list.As<ValueList>();
    if (index >= elements.size())
        throw ScenarioFailure(std::string(ref) + ": index " + std::to_string(index) + " is past the end (" +
                              std::to_string(elements.size()) + " elements)");
    // Returned by value, because FollowField assigns the result over the list it was taken from.
    return elements[index];
}

// @Type.Field or @Type.Field[i]: the object the field refers to.
GameObject& FollowField(const Component& owner, std::string_view fieldPart, std::string_view ref) {
    std::string_view fieldName = fieldPart;
    std::string_view indexText;
    bool indexed = false;
    if (size_t open = fieldPart.find('['); open != std::string_view::npos) {
        if (fieldPart.back() != ']') throw ScenarioFailure("missing ] in " + std::string(ref));
        fieldName = fieldPart.substr(0, open);
        // For Doors[2], open is 5 and the size is 8, so the index text is one character from
        // position 6. The check for a final ] keeps this length from going below zero.
        indexText = fieldPart.substr(open + 1, fieldPart.size() - open - 2);
        indexed = true;
    }
    const FieldDesc* field = owner.Type().FindField(fieldName);
    if (!field) throw ScenarioFailure(owner.Type().Name + " has no field " + std::string(fieldName));
    if (field->Kind != FieldKind::Object && field->Kind != FieldKind::Component)
        throw ScenarioFailure(owner.Type().Name + "." + std::string(fieldName) + " is not a reference");
    // An array needs an index and a single reference must not have one; guessing element 0 could
    // hide a script mistake.
    if (indexed != field->IsArray)
        throw ScenarioFailure(owner.Type().Name + "." + std::string(fieldName) +
                              (field->IsArray ? " is an array: give an index" : " is not an array"));
    Value value = field->Get(owner);
    if (indexed) value = ElementAt(value, indexText, ref);
    GameObject* object = ObjectOf(value);
    // A field may be empty or still point to an object that is no longer alive; both fail the
    // line.
    if (!object || !object->IsAlive()) throw ScenarioFailure(std::string(ref) + " refers to nothing");
    return *object;
}

// Without a dot, the whole head is the type name and the component's owner is the result. With
// one, the field is read from the component FirstOfType picked, and other components of that type
// are not tried.
GameObject& ResolveTypeHead(World& world, std::string_view head, std::string_view ref) {
    size_t dot = head.find('.');
    const TypeDesc& type = RequireType(head.substr(0, dot));
    Component* c = FirstOfType(world, type);
    if (!c) throw ScenarioFailure("no " + type.Name + " in the scene (" + std::string(ref) + ")");
    if (dot == std::string_view::npos) return c->Owner();
    return FollowField(*c, head.substr(dot + 1), ref);
}

GameObject& ResolveTagHead(World& world, std::string_view tag) {
    GameObject* found = nullptr;
    world.ForEachObject([&](GameObject& o) {
        // The visit goes on after a match, so the test of found keeps the first. Inactive objects
        // never match, whereas a type reference can fall back to one.
        if (!found && o.ActiveInHierarchy() && o.CompareTag(tag)) found = &o;
    });
    if (!found) throw ScenarioFailure("no active object tagged " + std::string(tag));
    return *found;
}

// The active scene is searched first, so an object there hides a survivor of scene loads with the
// same path.
GameObject& ResolvePath(World& world, std::string_view path) {
    GameObject* found = world.ActiveScene() ? world.ActiveScene()->FindPath(path) : nullptr;
    if (!found) found = world.Survivors().FindPath(path);
    if (!found || !found->IsAlive()) throw ScenarioFailure("no object at " + std::string(path));
    return *found;
}

// One step of a /#N suffix: the child at that index, counting inactive children as the
// object's own child list does.
GameObject& ChildAt(const GameObject& object, std::string_view indexText, std::string_view ref) {
    const std::optional<size_t> index = ReadIndex(indexText);
    if (!index)
        throw ScenarioFailure("bad child index #" + std::string(indexText) + " in " + std::string(ref));
    GameObject* child = object.GetChild(*index);
    if (!child || !child->IsAlive())
        throw ScenarioFailure(std::string(ref) + ": child index " + std::to_string(*index) +
                              " is past the end (" + DescribeObject(object) + " has " +
                              std::to_string(object.ChildCount()) + " children)");
    return *child;
}

GameObject& ChildNamed(const GameObject& object, std::string_view name) {
    // An empty name comes from a doubled or trailing slash. It fails the line, so @Door/ is not
    // taken as @Door.
    GameObject* child = name.empty() ? nullptr : object.FindChild(name);
    if (!child || !child->IsAlive())
        throw ScenarioFailure(DescribeObject(object) + " has no child " + std::string(name));
    return *child;
}

// The /Name and /#N steps after a reference's head.
GameObject& FollowChildren(GameObject& start, std::string_view suffix, std::string_view ref) {
    GameObject* object = &start;
    // At each turn the suffix is empty or starts with '/'. For /Panel/#1 the first step is Panel,
    // leaving /#1, and the second takes the child at index 1.
    while (!suffix.empty()) {
        suffix.remove_prefix(1);  // the '/'
        size_t next = suffix.find('/');
        std::string_view step = suffix.substr(0, next);
        object = step.starts_with('#') ? &ChildAt(*object, step.substr(1), ref) : &ChildNamed(*object, step);
        suffix = next == std::string_view::npos ? std::string_view() : suffix.substr(next);
    }
    return *object;
}

// A path's names go to the scene's own lookup up to the first /#N step; from there on the steps
// are followed one by one. A leading /#N is no path.
GameObject& ResolvePathRef(World& world, std::string_view ref) {
    // The search starts at 1 so that a leading /# is not taken as a step without a parent.
    // /Menu/List/#2/Icon looks up /Menu/List as a path, then follows /#2 and /Icon.
    const size_t firstIndex = ref.find("/#", 1);
    if (firstIndex == std::string_view::npos) return ResolvePath(world, ref);
    return FollowChildren(ResolvePath(world, ref.substr(0, firstIndex)), ref.substr(firstIndex), ref);
}

}  // namespace

// Turns a failed registry lookup into a failed line, so callers can use the descriptor at once.
const TypeDesc& RequireType(std::string_view name) {
    const TypeDesc* type = TypeRegistry::Find(name);
    if (!type) throw ScenarioFailure("unknown component type " + std::string(name));
    return *type;
}

// Returns null when there is no match and leaves the message to the caller. Disabled components
// are found too, which the enabled query relies on.
Component* FindComponentOfType(const GameObject& object, const TypeDesc& type) {
    for (const auto& c : object.Components())
        if (c->IsAlive() && type.IsInstance(*c)) return c.get();
    return nullptr;
}

// Must not return: callers go on to use the component pointer without testing it again.
void FailMissingComponent(const GameObject& object, std::string_view what) {
    throw ScenarioFailure(DescribeObject(object) + " has no " + std::string(what));
}

std::string DescribeObject(const GameObject& object) {
    return object.Path();
}

GameObject& ResolveScenarioRef(World& world, std::string_view ref) {
    if (ref.empty()) throw ScenarioFailure("empty reference");
    if (ref.front() == '/') return ResolvePathRef(world, ref);
    if (ref.front() != '@' && ref.front() != '#')
        throw ScenarioFailure("bad reference " + std::string(ref) + " (use @Type, #Tag or /Path)");
    size_t slash = ref.find('/');
    // In @Door.Target/Knob the slash is at 12, so the head is the 11 characters of Door.Target,
    // without the leading mark.
    std::string_view head =
        ref.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
    if (head.empty()) throw ScenarioFailure("bad reference " + std::string(ref));
    GameObject& start = ref.front() == '@' ? ResolveTypeHead(world, head, ref) : ResolveTagHead(world, head);
    // Without a slash the suffix is empty and FollowChildren returns the start object itself.
    return FollowChildren(start, slash == std::string_view::npos ? std::string_view() : ref.substr(slash),
                          ref);
}

}  // namespace engine
