#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class GameObject;
class Routine;

enum class FieldKind { Bool, Int, Float, String, Color, Vec3, Object, Component, Template, Call };

const char* FieldKindName(FieldKind kind);

struct TypeDesc;

struct FieldDesc {
    std::string Name;
    FieldKind Kind = FieldKind::Int;
    bool IsArray = false;
    // For component references: the referenced type, resolved lazily by the registry.
    std::type_index ComponentType = typeid(void);
    std::function<void(Component&, const Value&)> Set;
    std::function<Value(const Component&)> Get;
    // Static fields of game state have these instead of Get and Set; Reset puts back the type's
    // default, as at app start.
    std::function<Value()> GetStatic;
    std::function<void(const Value&)> SetStatic;
    std::function<void()> Reset;

    [[nodiscard]] const TypeDesc* ReferencedType() const;
    [[nodiscard]] std::string KindName() const;
};

struct MethodDesc {
    std::string Name;
    ArgKind Arg = ArgKind::None;
    std::function<void(Component&, const engine::Arg&)> Call;
};

struct RoutineDesc {
    std::string Name;
    ArgKind Arg = ArgKind::None;
    std::function<Routine(Component&, const engine::Arg&)> Make;
};

// What the engine knows of a component class: its name, how to make one, and its fields, methods
// and routines by name. Scene files, button bindings and scenario scripts all go through this.
struct TypeDesc {
    std::string Name;
    std::type_index Type = typeid(void);
    std::type_index BaseType = typeid(void);
    std::function<std::unique_ptr<Component>()> Create;
    std::function<bool(const Component&)> IsInstance;
    std::vector<FieldDesc> Fields;
    // Game state: class-level fields, one copy per run.
    std::vector<FieldDesc> Statics;
    std::vector<MethodDesc> Methods;
    std::vector<RoutineDesc> Routines;
    // Which per-frame steps the type has a body for: the world visits a component only for those,
    // as most components (renderers, colliders) have none and there are thousands of them.
    bool HasFixedUpdate = true;
    bool HasUpdate = true;
    bool HasLateUpdate = true;

    [[nodiscard]] const TypeDesc* Base() const;
    [[nodiscard]] const FieldDesc* FindField(std::string_view name) const;
    [[nodiscard]] const FieldDesc* FindStatic(std::string_view name) const;
    // Prefers the overload whose argument kind matches; an int also serves a float parameter.
    [[nodiscard]] const MethodDesc* FindMethod(std::string_view name, ArgKind given = ArgKind::None) const;
    [[nodiscard]] const RoutineDesc* FindRoutine(std::string_view name, ArgKind given = ArgKind::None) const;
};

class TypeRegistry {
public:
    static TypeDesc& Add(std::string name, std::type_index type);
    [[nodiscard]] static const TypeDesc* Find(std::string_view name);
    [[nodiscard]] static const TypeDesc* Find(std::type_index type);
    [[nodiscard]] static std::vector<const TypeDesc*> All();
    // Puts every static field of every registered class back to its default: a new run of the app.
    static void ResetStatics();
};

namespace detail {

template <class T>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind Kind = FieldKind::Bool;
    static Value ToValue(const bool& v) { return v; }
    static void FromValue(bool& out, const Value& v) { out = v.As<bool>(); }
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind Kind = FieldKind::Int;
    static Value ToValue(const int& v) { return v; }
    static void FromValue(int& out, const Value& v) { out = v.As<int>(); }
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind Kind = FieldKind::Float;
    static Value ToValue(const float& v) { return static_cast<double>(v); }
    static void FromValue(float& out, const Value& v) { out = static_cast<float>(v.As<double>()); }
};
template <>
struct FieldTraits<double> {
    static constexpr FieldKind Kind = FieldKind::Float;
    static Value ToValue(const double& v) { return v; }
    static void FromValue(double& out, const Value& v) { out = v.As<double>(); }
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind Kind = FieldKind::String;
    static Value ToValue(const std::string& v) { return v; }
    static void FromValue(std::string& out, const Value& v) { out = v.As<std::string>(); }
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind Kind = FieldKind::Color;
    static Value ToValue(const Color& v) { return v; }
    static void FromValue(Color& out, const Value& v) { out = v.As<Color>(); }
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind Kind = FieldKind::Vec3;
    static Value ToValue(const Vec3& v) { return v; }
    static void FromValue(Vec3& out, const Value& v) { out = v.As<Vec3>(); }
};
template <>
struct FieldTraits<SceneTemplate> {
    static constexpr FieldKind Kind = FieldKind::Template;
    static Value ToValue(const SceneTemplate& v) { return v; }
    static void FromValue(SceneTemplate& out, const Value& v) { out = v.As<SceneTemplate>(); }
};
template <>
struct FieldTraits<Ref<GameObject>> {
    static constexpr FieldKind Kind = FieldKind::Object;
    static Value ToValue(const Ref<GameObject>& v) { return v.Get(); }
    static void FromValue(Ref<GameObject>& out, const Value& v) {
        out = v.Is<GameObject*>() ? Ref<GameObject>(v.As<GameObject*>()) : Ref<GameObject>();
    }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
    static constexpr FieldKind Kind = FieldKind::Component;
    static Value ToValue(const Ref<C>& v) { return static_cast<Component*>(v.Get()); }
    static void FromValue(Ref<C>& out, const Value& v) {
        out = v.Is<Component*>() ? Ref<C>(dynamic_cast<C*>(v.As<Component*>())) : Ref<C>();
    }
};

template <>
struct FieldTraits<CallBinding> {
    static constexpr FieldKind Kind = FieldKind::Call;
    static Value ToValue(const CallBinding& v) { return v; }
    static void FromValue(CallBinding& out, const Value& v) { out = v.As<CallBinding>(); }
};

template <class T>
struct ElementOf {
    using Type = T;
    static constexpr bool IsArray = false;
};
template <class T>
struct ElementOf<std::vector<T>> {
    using Type = T;
    static constexpr bool IsArray = true;
};
template <class T>
struct ComponentOf {
    using Type = void;
};
template <class C>
struct ComponentOf<Ref<C>> {
    using Type = C;
};

template <class M>
struct MethodTraits;
template <class T, class R>
struct MethodTraits<R (T::*)()> {
    static constexpr ArgKind Kind = ArgKind::None;
    template <class F>
    static auto Bind(F fn) {
        return [fn](Component& c, const Arg&) { return (static_cast<T&>(c).*fn)(); };
    }
};
// Queries such as MoveOnAfterAd: callable like any method, the result is the caller's.
template <class T, class R>
struct MethodTraits<R (T::*)() const> {
    static constexpr ArgKind Kind = ArgKind::None;
    template <class F>
    static auto Bind(F fn) {
        return [fn](Component& c, const Arg&) { return (static_cast<const T&>(c).*fn)(); };
    }
};
template <class T, class R>
struct MethodTraits<R (T::*)() const noexcept> : MethodTraits<R (T::*)() const> {};
template <class T, class R>
struct MethodTraits<R (T::*)(int)> {
    static constexpr ArgKind Kind = ArgKind::Int;
    template <class F>
    static auto Bind(F fn) {
        return [fn](Component& c, const Arg& a) { return (static_cast<T&>(c).*fn)(a.Int); };
    }
};
template <class T, class R>
struct MethodTraits<R (T::*)(float)> {
    static constexpr ArgKind Kind = ArgKind::Float;
    template <class F>
    static auto Bind(F fn) {
        return [fn](Component& c, const Arg& a) {
            return (static_cast<T&>(c).*fn)(static_cast<float>(a.Float));
        };
    }
};
template <class T, class R, class S>
requires std::is_convertible_v<const std::string&, S>
struct MethodTraits<R (T::*)(S)> {
    static constexpr ArgKind Kind = ArgKind::String;
    template <class F>
    static auto Bind(F fn) {
        return [fn](Component& c, const Arg& a) { return (static_cast<T&>(c).*fn)(a.String); };
    }
};

}  // namespace detail

// The builder a component class fills in its static Describe(TypeInfo<Self>&).
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    template <class B>
    TypeInfo& Base() {
        desc_.BaseType = typeid(B);
        return *this;
    }

    template <class F>
    TypeInfo& Field(std::string name, F T::*member) {
        using Element = typename detail::ElementOf<F>::Type;
        using Traits = detail::FieldTraits<Element>;
        FieldDesc field;
        field.Name = std::move(name);
        field.Kind = Traits::Kind;
        field.IsArray = detail::ElementOf<F>::IsArray;
        if constexpr (!std::is_void_v<typename detail::ComponentOf<Element>::Type>)
            field.ComponentType = typeid(typename detail::ComponentOf<Element>::Type);
        if constexpr (detail::ElementOf<F>::IsArray) {
            field.Get = [member](const Component& c) {
                ValueList list;
                for (const auto& e : static_cast<const T&>(c).*member)
                    list.push_back(Traits::ToValue(e));
                return Value(std::move(list));
            };
            field.Set = [member](Component& c, const Value& v) {
                auto& out = static_cast<T&>(c).*member;
                out.clear();
                for (const auto& e : v.As<ValueList>())
                    Traits::FromValue(out.emplace_back(), e);
            };
        } else {
            field.Get = [member](const Component& c) {
                return Traits::ToValue(static_cast<const T&>(c).*member);
            };
            field.Set = [member](Component& c, const Value& v) {
                Traits::FromValue(static_cast<T&>(c).*member, v);
            };
        }
        desc_.Fields.push_back(std::move(field));
        return *this;
    }

    // A static field of game state, starting at its type's default in every run.
    template <class F>
    TypeInfo& Static(std::string name, F* variable) {
        using Traits = detail::FieldTraits<F>;
        FieldDesc field;
        field.Name = std::move(name);
        field.Kind = Traits::Kind;
        field.GetStatic = [variable] { return Traits::ToValue(*variable); };
        field.SetStatic = [variable](const Value& v) { Traits::FromValue(*variable, v); };
        field.Reset = [variable] { *variable = F{}; };
        desc_.Statics.push_back(std::move(field));
        return *this;
    }

    // A field read and written through accessors, for values the component keeps in range. The
    // setter takes the value as it is or by const reference (a string is not copied twice).
    template <class F, class S>
    requires std::is_same_v<std::remove_cvref_t<S>, F> TypeInfo& Property(std::string name,
                                                                          F (T::*getter)() const,
                                                                          void (T::*setter)(S)) {
        using Traits = detail::FieldTraits<F>;
        FieldDesc field;
        field.Name = std::move(name);
        field.Kind = Traits::Kind;
        field.Get = [getter](const Component& c) {
            return Traits::ToValue((static_cast<const T&>(c).*getter)());
        };
        field.Set = [setter](Component& c, const Value& v) {
            F value{};
            Traits::FromValue(value, v);
            (static_cast<T&>(c).*setter)(value);
        };
        desc_.Fields.push_back(std::move(field));
        return *this;
    }

    template <class M>
    requires std::is_member_function_pointer_v<M> TypeInfo& Method(std::string name, M method) {
        using Traits = detail::MethodTraits<M>;
        desc_.Methods.push_back({std::move(name), Traits::Kind,
                                 [call = Traits::Bind(method)](Component& c, const Arg& a) { call(c, a); }});
        return *this;
    }

    // A method without an argument carried out by `fn`: for operations whose own parameters no
    // button or script can give, such as event handlers, which `fn` calls with stand-in values.
    template <class F>
    requires(!std::is_member_function_pointer_v<F> &&
             std::is_invocable_v<F, T&>) TypeInfo& Method(std::string name, F fn) {
        desc_.Methods.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const Arg&) { fn(static_cast<T&>(c)); }});
        return *this;
    }

    template <class M>
    TypeInfo& Routine(std::string name, M routine) {
        using Traits = detail::MethodTraits<M>;
        desc_.Routines.push_back({std::move(name), Traits::Kind, Traits::Bind(routine)});
        return *this;
    }

private:
    TypeDesc& desc_;
};

// Registers a component class under its name; call from a static initialiser in the class's source:
//   static const bool registered = engine::RegisterComponent<MainUI>("MainUI");
// True when T's step is Component's own empty one: no class between T and Component declares it.
// A step T keeps out of reach reads as declared, so it is still called.
template <class T>
concept InheritsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept InheritsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

template <class T>
bool RegisterComponent(std::string name) {
    TypeDesc& desc = TypeRegistry::Add(std::move(name), typeid(T));
    desc.HasFixedUpdate = !InheritsFixedUpdate<T>;
    desc.HasUpdate = !InheritsUpdate<T>;
    desc.HasLateUpdate = !InheritsLateUpdate<T>;
    // An abstract base (the fields and references its kinds share) is registered with no maker: a
    // scene that names it is refused as naming no component type.
    if constexpr (!std::is_abstract_v<T>) desc.Create = [] { return std::unique_ptr<Component>(new T()); };
    desc.IsInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeInfo<T> info(desc);
    T::Describe(info);
    return true;
}

}  // namespace engine
