#pragma once

#include <deque>
#include <vector>

namespace engine {

// Escape is the back key (the phone's back button too). Submit, FocusNext and FocusPrevious move
// and press the interface's focus, for a keyboard or a gamepad: Submit presses the focused button,
// FocusNext and FocusPrevious step through the buttons. Pause is a gamepad's Start button.
// FocusLost is no key but comes the same way, for one frame: the window lost the keyboard focus or
// was minimised, so the player is no longer watching.
enum class Key { Escape, Submit, FocusNext, FocusPrevious, Pause, FocusLost };

enum class PointerAction { Down, Up, Move };

// A mouse button's or a finger's event, in screen pixels. A finger comes as button 0 of its own
// pointer, so that several can be down at once: pointer 0 is the mouse, 1 to MaxFingers the fingers
// on a touch screen.
struct PointerEvent {
    int Button = 0;
    PointerAction Action = PointerAction::Move;
    float X = 0;
    float Y = 0;
    int Pointer = 0;
};

// A point held down on the screen: the mouse's left button (pointer 0) or a finger. Began in the
// frame it went down.
struct Contact {
    int Pointer = 0;
    float X = 0;
    float Y = 0;
    bool Began = false;
};

// Player input as components read it during a frame. Events are queued by the window or by scripts
// and applied at the start of the next frame, so a key "went down in this frame" for exactly one frame.
class Input {
public:
    static constexpr int MaxFingers = 10;

    [[nodiscard]] static bool GetKeyDown(Key key);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    [[nodiscard]] static float MouseX();
    [[nodiscard]] static float MouseY();
    // Every point held down now: the on-screen controls take each of them, so
    // one thumb steers while another holds the throttle. The mouse's position and buttons above
    // are the mouse's alone.
    [[nodiscard]] static const std::vector<Contact>& Contacts();

    static void QueueKeyDown(Key key);
    static void QueuePointer(PointerEvent event);
    // Frame start: this frame's events become visible.
    static void BeginFrame();
    // The pointer events of this frame, in order, for the UI's hit testing.
    [[nodiscard]] static const std::deque<PointerEvent>& FrameEvents();
    static void Reset();
};

}  // namespace engine
