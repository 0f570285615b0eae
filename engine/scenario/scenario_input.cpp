/*
 * Runs a method or starts a routine on one of an object's components by name, for a script line.
 * Both entry points read the argument text to see what kind it looks like, let that kind take part
 * in the lookup on the object's living components, then convert the text to the kind the found
 * descriptor declares. Script mistakes leave as ScenarioFailure.
 */
#include "engine/scenario/scenario_input.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/scenario/scenario_parser.h"
#include "engine/scenario/scenario_refs.h"
#include "engine/scenario/scenario_value.h"

namespace engine {
namespace {

// The integer test comes first because an integer also parses as a number: "3" gives Int, "0.5"
// Float and "abc" String. A null pointer means no argument, which is not the same as an empty
// string.
ArgKind KindOf(const std::string* text) {
    if (!text) return ArgKind::None;
    if (ParseScenarioInt(*text)) return ArgKind::Int;
    if (ParseScenarioNumber(*text)) return ArgKind::Float;
    return ArgKind::String;
}

// The argument as the method or routine takes it; a mismatch fails the line.
Arg ConvertArg(const std::string* text, ArgKind wanted, std::string_view name) {
    ArgKind given = KindOf(text);
    const std::string what(name);
    if (wanted == ArgKind::None) {
        if (text) throw ScenarioFailure(what + " takes no argument");
        return Arg::None();
    }
    if (!text) throw ScenarioFailure(what + " needs an argument");
    switch (wanted) {
        case ArgKind::Int:
            if (given != ArgKind::Int) throw ScenarioFailure(what + " takes an integer, got " + *text);
            return Arg::OfInt(*ParseScenarioInt(*text));
        case ArgKind::Float:
            // An Int text passes too, so "2" is accepted where a float is wanted.
            if (given == ArgKind::String) throw ScenarioFailure(what + " takes a number, got " + *text);
            return Arg::OfFloat(*ParseScenarioNumber(*text));
        default:
            return Arg::OfString(*text);
    }
}

// Both halves of the pair are set or both are null, so callers test the component alone.
template <class Desc, class Find>
std::pair<Component*, const Desc*> FindOnObject(GameObject& object, Find find) {
    for (const auto& c : object.Components()) {
        if (!c->IsAlive()) continue;
        if (const Desc* desc = find(c->Type())) return {c.get(), desc};
    }
    return {nullptr, nullptr};
}

}  // namespace

void CallScenarioMethod(GameObject& object, std::string_view method, const std::string* argument) {
    ArgKind given = KindOf(argument);
    auto [component, desc] =
        FindOnObject<MethodDesc>(object, [&](const TypeDesc& t) { return t.FindMethod(method, given); });
    if (!component)
        throw ScenarioFailure(DescribeObject(object) + " has no component with a method " +
                              std::string(method));
    // Conversion stays outside the try block: a mismatched argument must fail the line, while an
    // exception from the method itself is only logged.
    Arg arg = ConvertArg(argument, desc->Arg, component->Type().Name + "." + std::string(method));
    try {
        desc->Call(*component, arg);
    } catch (const std::exception& e) {
        Log::Write(std::string(method) + " of " + component->Type().Name + " on " + object.Path() +
                   " failed: " + e.what());
    }
}

void StartScenarioRoutine(GameObject& object, std::string_view routine, const std::string* argument) {
    ArgKind given = KindOf(argument);
    auto [component, desc] =
        FindOnObject<RoutineDesc>(object, [&](const TypeDesc& t) { return t.FindRoutine(routine, given); });
    if (!component)
        throw ScenarioFailure(DescribeObject(object) + " has no component with a routine " +
                              std::string(routine));
    Arg arg = ConvertArg(argument, desc->Arg, component->Type().Name + "." + std::string(routine));
    (void)component->StartRoutine(routine, arg);
}

}  // namespace engine
