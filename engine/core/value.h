#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/scene_template.h"

namespace engine {

class GameObject;
class Component;

// Argument of a method or routine called by name: none, an int, a float or a string.
enum class ArgKind { None, Int, Float, String };

struct Arg {
    ArgKind Kind = ArgKind::None;
    int Int = 0;
    double Float = 0;
    std::string String;

    static Arg None() { return {}; }
    static Arg OfInt(int i) { return {ArgKind::Int, i, static_cast<double>(i), {}}; }
    static Arg OfFloat(double f) { return {ArgKind::Float, static_cast<int>(f), f, {}}; }
    static Arg OfString(std::string s) { return {ArgKind::String, 0, 0, std::move(s)}; }
};

// A call that scene data binds to an event (a button's click, a trailer's hitch): a method of a
// component type on a target object, with an optional argument.
struct CallBinding {
    GameObject* Target = nullptr;  // checked through TargetToken before use
    std::weak_ptr<const bool> TargetToken;
    std::string Type;
    std::string Method;
    Arg Argument;

    // Invokes the method on the target's component of that type; false (and a log line) when the
    // target is gone or lacks the component.
    bool Invoke() const;
};

// A field value as the type registry moves it between scene files, components and scripts.
struct Value;
using ValueList = std::vector<Value>;

struct Value {
    std::variant<std::monostate, bool, int, double, std::string, Color, Vec3, GameObject*, Component*,
                 SceneTemplate, CallBinding, ValueList>
        v;

    Value() = default;
    // Out of line: copying, moving and destroying the variant instantiates a visit over every
    // alternative, code that every source passing a Value would otherwise compile again.
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();
    // Not for a Value itself, which a non-const copy would otherwise bind to ahead of the copy
    // constructor.
    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Value>) Value(T&& value) : v(std::forward<T>(value)) {}

    template <class T>
    [[nodiscard]] bool Is() const noexcept {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    [[nodiscard]] const T& As() const {
        return std::get<T>(v);
    }
};

}  // namespace engine
