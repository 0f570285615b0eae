/*
 * Keeps one key name for each driving action, plus at most one action waiting for a new key. A
 * captured key goes from Offer through Bind, which swaps keys between actions so that no two share
 * one. Changes to the table raise a version number that readers can compare.
 */
#include "engine/controls/key_bindings.h"

#include <algorithm>

#include "engine/base/run_scope.h"

namespace engine {
namespace {

// In DrivingAction order, since the action's value is the index: Hitch is 5, so "H".
constexpr std::array<std::string_view, kDrivingActions> kDefaults = {"Up",    "Down",  "Left",
                                                                     "Right", "Space", "H"};
constexpr std::size_t kLongestName = 32;

struct State {
    std::array<std::string, kDrivingActions> bound;
    unsigned version = 0;
    std::optional<DrivingAction> capturing;
};

State& Bindings() {
    // Filled on first use, so even a call during static initialisation finds the defaults.
    static State state = [] {
        State s;
        std::ranges::copy(kDefaults, s.bound.begin());
        return s;
    }();
    return state;
}

std::size_t Index(DrivingAction action) {
    return static_cast<std::size_t>(action);
}

bool IsKeyName(std::string_view name) {
    return !name.empty() && name.size() <= kLongestName &&
           std::ranges::all_of(name, [](char c) { return c >= ' ' && c <= '~'; });
}

const bool resetEachRun = RunScope::ResetAtStart([] { KeyBindings::Reset(); });

}  // namespace

std::string_view KeyBindings::Bound(DrivingAction action) {
    return Bindings().bound[Index(action)];
}

std::string_view KeyBindings::Default(DrivingAction action) {
    return kDefaults[Index(action)];
}

bool KeyBindings::Bind(DrivingAction action, std::string_view keyName) {
    if (!IsKeyName(keyName)) return false;
    State& state = Bindings();
    std::string& slot = state.bound[Index(action)];
    // Rebinding the same key leaves the version alone, so readers don't reload.
    if (slot == keyName) return true;
    // One key, one action: the action that had this key takes the freed one.
    for (std::string& other : state.bound)
        if (other == keyName) other = slot;
    // Overwritten only after the loop, which still needs the old key: binding Hitch to "Space"
    // first gives Handbrake "H".
    slot = keyName;
    ++state.version;
    return true;
}

unsigned KeyBindings::Version() {
    return Bindings().version;
}

void KeyBindings::StartCapture(DrivingAction action) {
    Bindings().capturing = action;
}

void KeyBindings::CancelCapture() {
    Bindings().capturing.reset();
}

std::optional<DrivingAction> KeyBindings::Capturing() {
    return Bindings().capturing;
}

void KeyBindings::Offer(std::string_view keyName) {
    State& state = Bindings();
    if (!state.capturing) return;
    const DrivingAction action = *state.capturing;
    // The wait ends before Bind runs, so a rejected name ends it too and the old key stays.
    state.capturing.reset();
    Bind(action, keyName);
}

void KeyBindings::Reset() {
    State& state = Bindings();
    std::ranges::copy(kDefaults, state.bound.begin());
    state.capturing.reset();
    // Counts on rather than returning to 0, so a reader holding an earlier number notices the
    // reset.
    ++state.version;
}

}  // namespace engine
