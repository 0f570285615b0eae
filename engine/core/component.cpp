/*
 * Handles a component's enabled switch and passes its routines and delayed calls to the current
 * world's scheduler, with the component itself as their owner. Calls by name are first resolved
 * through the type's table, and a failed lookup is logged. Starting is refused once the component
 * is dead or being destroyed.
 */
#include "engine/core/component.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The world hears only of switching off, and only for a component that has awoken.
    if (!enabled && awoken_ && World::HasCurrent()) World::Current().OnComponentSwitchedOff(*this);
}

void Component::StartRoutine(Routine routine, std::string_view name) {
    // Dropped silently; enabled_ plays no part here, only the object's activity.
    if (!IsAlive() || destroying_ || !owner_->ActiveInHierarchy()) return;
    World::Current().Routines().Start(*this, std::move(routine), name);
}

bool Component::StartRoutine(std::string_view name, const Arg& arg) {
    const RoutineDesc* desc = type_->FindRoutine(name, arg.Kind);
    if (!desc) {
        Log::Error("No routine " + std::string(name) + " on " + type_->Name);
        return false;
    }
    // The table also answers by name alone; a routine must not run on an argument it cannot read.
    if (desc->Arg != arg.Kind && !(desc->Arg == ArgKind::Float && arg.Kind == ArgKind::Int)) {
        // An Int argument passes for a Float routine, but a Float for an Int routine ends here.
        Log::Error("Routine " + std::string(name) + " on " + type_->Name + " takes another kind of argument");
        return false;
    }
    // Repeats the other overload's test because that one returns nothing; without it a dropped
    // start would be reported as true.
    if (!IsAlive() || destroying_ || !owner_->ActiveInHierarchy()) return false;
    StartRoutine(desc->Make(*this, arg), desc->Name);
    return true;
}

void Component::StopRoutine(std::string_view name) {
    World::Current().Routines().Stop(*this, name);
}

void Component::StopAllRoutines() {
    World::Current().Routines().StopAll(*this);
}

int Component::RunningRoutines(std::string_view name) const {
    return World::Current().Routines().Count(*this, name);
}

void Component::Invoke(std::string_view method, double seconds) {
    // Unlike StartRoutine, an inactive object may still schedule a call.
    if (!IsAlive() || destroying_) return;
    const MethodDesc* desc = type_->FindMethod(method, ArgKind::None);
    if (!desc || desc->Arg != ArgKind::None) {
        Log::Error("No method " + std::string(method) + " on " + type_->Name + " to invoke");
        return;
    }
    World& world = World::Current();
    // The scheduler gets a due time, not a delay: 1.5 seconds asked at game time 12 becomes 13.5.
    world.Routines().Invoke(*this, *desc, world.GetClock().GameTime() + seconds);
}

void Component::CancelInvoke(std::string_view method) {
    World::Current().Routines().CancelInvoke(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return World::Current().Routines().IsInvoking(*this, method);
}

}  // namespace engine
