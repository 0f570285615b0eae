#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a key of the keyboard does while driving.
enum class DrivingAction { Throttle, Brake, Left, Right, Handbrake, Hitch };
inline constexpr int kDrivingActions = 6;

// The key each driving action is bound to, by the window layer's key name ("Up", "Space", "W"), and
// the one action waiting for its new key, if any. The window reads the names (again whenever
// Version changes) and offers every key pressed while an action waits.
class KeyBindings {
public:
    [[nodiscard]] static std::string_view Bound(DrivingAction action);
    [[nodiscard]] static std::string_view Default(DrivingAction action);
    // A name that is empty, too long or not printable leaves the binding as it was; false then.
    static bool Bind(DrivingAction action, std::string_view keyName);
    // Changes with every binding made, so a reader knows when to look again.
    [[nodiscard]] static unsigned Version();
    // The action to bind to the next key the window offers.
    static void StartCapture(DrivingAction action);
    static void CancelCapture();
    [[nodiscard]] static std::optional<DrivingAction> Capturing();
    // The window: a key pressed while an action waits; binds it and ends the wait. A key already
    // bound to another action is moved to this one, the other taking this one's old key.
    static void Offer(std::string_view keyName);
    // Every action on its default key, none waiting.
    static void Reset();
};

}  // namespace engine
