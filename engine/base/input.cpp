#include "engine/base/input.h"

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(Key::FocusLost) + 1;

int KeyIndex(Key key) {
    return static_cast<int>(key);
}

struct InputState {
    bool keyQueued[kKeys] = {};
    bool keyDown[kKeys] = {};
    std::deque<PointerEvent> queued;
    std::deque<PointerEvent> frameEvents;
    bool held[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    float x = 0, y = 0;
};

InputState& State() {
    static InputState state;
    return state;
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

}  // namespace

bool Input::GetKeyDown(Key key) {
    return State().keyDown[KeyIndex(key)];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && State().held[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && State().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && State().up[b];
}
float Input::MouseX() {
    return State().x;
}
float Input::MouseY() {
    return State().y;
}

void Input::QueueKeyDown(Key key) {
    State().keyQueued[KeyIndex(key)] = true;
}
void Input::QueuePointer(PointerEvent event) {
    State().queued.push_back(event);
}

const std::deque<PointerEvent>& Input::FrameEvents() {
    return State().frameEvents;
}

void Input::BeginFrame() {
    InputState& s = State();
    for (int k = 0; k < kKeys; ++k) {
        s.keyDown[k] = s.keyQueued[k];
        s.keyQueued[k] = false;
    }
    for (int b = 0; b < 3; ++b)
        s.down[b] = s.up[b] = false;
    s.frameEvents.clear();
    s.frameEvents.swap(s.queued);
    for (const PointerEvent& e : s.frameEvents) {
        s.x = e.X;
        s.y = e.Y;
        if (!ValidButton(e.Button)) continue;
        if (e.Action == PointerAction::Down) {
            s.held[e.Button] = true;
            s.down[e.Button] = true;
        } else if (e.Action == PointerAction::Up) {
            s.held[e.Button] = false;
            s.up[e.Button] = true;
        }
    }
}

void Input::Reset() {
    State() = InputState();
}

}  // namespace engine
