#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/input.h"
#include "engine/controls/key_bindings.h"

struct SDL_Window;
struct SDL_TouchFingerEvent;
struct SDL_Keysym;
struct _SDL_GameController;

namespace engine {

struct WindowOptions {
    std::string Title = "Haulage";
    int Width = 1280;  // window pixels
    int Height = 720;
    bool Fullscreen = false;
    // Samples per pixel; 0 or 1 for none. A display that has no such mode gets a window without.
    int Samples = 0;
    bool Vsync = true;
};

// The SDL window with its OpenGL 3.3 core context, and the player's devices. Each frame's events
// become the engine's input before the frame runs: pointer presses, moves and releases (each finger
// of a touch screen a pointer of its own) to Input, Escape (or the pad's B) as the back key, the pad's Start
// as the pause key, the window losing the focus or being minimised as FocusLost, Tab and Enter (or the pad's
// D-pad and A) to move and press the interface's focus, the held driving keys (as KeyBindings binds
// them: the arrows, space and H, with WASD beside the arrows while free) and the first game
// controller to DrivingInput, and the window's size to Screen. It shows DisplayMode's full screen.
class GameWindow {
public:
    // Throws std::runtime_error with SDL's reason when no window or context can be made.
    explicit GameWindow(const WindowOptions& options);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Takes every pending event; false once the player has closed the window.
    bool PumpEvents();
    void Swap();
    void ToggleFullscreen();
    void SetFullscreen(bool fullscreen);
    // Sees each pointer event (window pixels) before the game does; one it answers true for is
    // taken and never reaches the game (a full-screen video over the interface).
    void SetPointerFilter(std::function<bool(const PointerEvent&)> filter) {
        pointerFilter_ = std::move(filter);
    }
    // A press and release of the left button at a point in window pixels, queued as the system's
    // own events are, so it takes the same way to the interface as a player's click (tests, demos).
    void InjectClick(float x, float y);
    // One pointer event at a point in window pixels, queued the same way: the mouse's left button
    // (finger 0) or a finger of a touch screen (1 and up), so that drags and several fingers at once
    // can be played (tests, demos).
    void InjectPointer(PointerAction action, float x, float y, int finger);
    // A key going down or up, queued the same way; `name` is one of KeyNames(). False for another.
    bool InjectKey(std::string_view name, bool down);
    // The window losing the keyboard focus, queued as the system's own event is (tests: a virtual
    // display has no other window to take the focus).
    void InjectFocusLoss();
    // The keys InjectKey knows, for messages.
    [[nodiscard]] static const char* KeyNames();
    [[nodiscard]] static bool IsKeyName(std::string_view name);

    // The GL drawable's size in pixels (larger than the window on a high-density screen).
    [[nodiscard]] int DrawableWidth() const noexcept { return drawableWidth_; }
    [[nodiscard]] int DrawableHeight() const noexcept { return drawableHeight_; }

private:
    void Resized();
    void WindowEvent(int event);
    void OpenController(int index);
    void ControllerButton(int button);
    void Pointer(const PointerEvent& e);
    void Finger(const SDL_TouchFingerEvent& f);
    void ResolveBindings();
    [[nodiscard]] bool Held(DrivingAction action, int alternate) const;
    bool CaptureKey(const SDL_Keysym& key);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool fullscreen_ = false;
    // The keys held, by scan code, as the events tell them: the system's own keyboard state would
    // not see keys that come through the event queue alone.
    std::array<bool, 512> held_{};
    // The scan code of each driving action's key, as KeyBindings named them at bindingsVersion_.
    std::array<int, kDrivingActions> bound_{};
    unsigned bindingsVersion_ = ~0U;
    std::function<bool(const PointerEvent&)> pointerFilter_;
    // The system's id of the finger in each of the game's finger pointers (1 to MaxFingers).
    static constexpr std::int64_t kNoFinger = -1;
    static constexpr std::int64_t kInjectedTouch = 0x4861756c;
    std::array<std::int64_t, Input::MaxFingers> fingers_{};
};

}  // namespace engine
