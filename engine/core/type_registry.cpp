/*
 * Keeps one table of component type descriptions for the whole program, reachable by name and by
 * C++ type, and answers lookups against it. Registration fills a description once; scene data,
 * bindings and scripts then find types, fields, methods and routines through it by name. Field,
 * method and routine lookups start at the class itself and climb through Base(), while statics
 * stay with the class that declares them. CallBinding::Invoke joins these parts: type by name,
 * component on the target, method by name, then the call.
 */
#include "engine/core/type_registry.h"

#include <exception>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

// byName owns the descriptions and byType only points at them, so both maps must be filled
// together.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeDesc>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeDesc*> byType;
};

// Built on first use, so static initialisers in other sources can register types whatever order
// they run in.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool ArgFits(ArgKind wanted, ArgKind given) {
    return wanted == given || (wanted == ArgKind::Float && given == ArgKind::Int);
}

// A fit in a base class beats a name-only match in the derived one. With SetLevel(float)
// registered, an int argument fits and returns it; a string fits nothing, so the first SetLevel
// met is returned as the fallback.
template <class D>
const D* FindByName(const TypeDesc* type, std::vector<D> TypeDesc::*list, std::string_view name,
                    ArgKind given) {
    const D* byNameOnly = nullptr;
    for (; type; type = type->Base()) {
        for (const D& d : type->*list) {
            if (d.Name != name) continue;
            if (ArgFits(d.Arg, given)) return &d;
            if (!byNameOnly) byNameOnly = &d;
        }
    }
    return byNameOnly;
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Vec3:
            return "vector";
        case FieldKind::Object:
            return "object reference";
        case FieldKind::Component:
            return "component reference";
        case FieldKind::Template:
            return "template";
        case FieldKind::Call:
            return "call";
    }
    return "?";
}

// True means the method was found and called, even if it threw; false means it was never reached.
bool CallBinding::Invoke() const {
    // The token is tested first because Target is a raw pointer that must not be followed once its
    // object is gone.
    if (TargetToken.expired() || !Target) {
        Log::Error("Call " + Type + "." + Method + ": its target is gone");
        return false;
    }
    const TypeDesc* type = TypeRegistry::Find(Type);
    Component* component = type ? Target->GetComponent(*type) : nullptr;
    const MethodDesc* method = type ? type->FindMethod(Method, Argument.Kind) : nullptr;
    if (!component || !method) {
        Log::Error("Call " + Type + "." + Method + ": no such component or method on " + Target->Path());
        return false;
    }
    // The method is game code: its failure is logged with the component and object, and the
    // caller (a click, a hitch) goes on.
    // The path is taken first: the method may destroy its target.
    const std::string where = Target->Path();
    try {
        method->Call(*component, Argument);
    } catch (const std::exception& e) {
        Log::Error("Call " + Type + "." + Method + " on " + where + " failed: " + e.what());
    } catch (...) {
        Log::Error("Call " + Type + "." + Method + " on " + where + " failed: an unknown error");
    }
    return true;
}

// Looked up on each call, so the referenced class may register after the class that holds the
// field.
const TypeDesc* FieldDesc::ReferencedType() const {
    return TypeRegistry::Find(ComponentType);
}

// An array of references to a type registered as Door reads "array of Door reference"; an
// unregistered type gives "array of component reference".
std::string FieldDesc::KindName() const {
    std::string name = FieldKindName(Kind);
    if (Kind == FieldKind::Component) {
        const TypeDesc* ref = ReferencedType();
        name = (ref ? ref->Name : std::string("component")) + " reference";
    }
    return IsArray ? "array of " + name : name;
}

// Null ends a climb, both at a class with no declared base and at a base that is not registered.
const TypeDesc* TypeDesc::Base() const {
    return BaseType == typeid(void) ? nullptr : TypeRegistry::Find(BaseType);
}

// The derived class is searched first, so its field hides a base field of the same name.
const FieldDesc* TypeDesc::FindField(std::string_view name) const {
    for (const TypeDesc* type = this; type; type = type->Base())
        for (const FieldDesc& f : type->Fields)
            if (f.Name == name) return &f;
    return nullptr;
}

const FieldDesc* TypeDesc::FindStatic(std::string_view name) const {
    for (const FieldDesc& f : Statics)
        if (f.Name == name) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::FindMethod(std::string_view name, ArgKind given) const {
    return FindByName(this, &TypeDesc::Methods, name, given);
}

const RoutineDesc* TypeDesc::FindRoutine(std::string_view name, ArgKind given) const {
    return FindByName(this, &TypeDesc::Routines, name, given);
}

// The description lives on the heap, so the returned reference stays valid as the maps grow and
// the caller can go on filling it in.
TypeDesc& TypeRegistry::Add(std::string name, std::type_index type) {
    Registry& registry = TheRegistry();
    auto desc = std::make_unique<TypeDesc>();
    desc->Name = name;
    desc->Type = type;
    TypeDesc& ref = *desc;
    registry.byType[type] = &ref;
    registry.byName[std::move(name)] = std::move(desc);
    return ref;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second.get();
}

const TypeDesc* TypeRegistry::Find(std::type_index type) {
    Registry& registry = TheRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}

// Sorted by name, as the map is; the pointers remain the registry's.
std::vector<const TypeDesc*> TypeRegistry::All() {
    std::vector<const TypeDesc*> all;
    for (const auto& [name, desc] : TheRegistry().byName)
        all.push_back(desc.get());
    return all;
}

void TypeRegistry::ResetStatics() {
    for (const auto& [name, desc] : TheRegistry().byName)
        for (const FieldDesc& f : desc->Statics)
            f.Reset();
}

}  // namespace engine
