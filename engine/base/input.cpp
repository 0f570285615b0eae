/*
 * Collects key presses and pointer events in queues and turns them into one frame's state when
 * BeginFrame runs. Queued events stay invisible until then, so every reader within a frame gets
 * the same answers. Held buttons, the mouse position and the contacts carry over between frames,
 * while the down and up flags last for one.
 */
#include "engine/base/input.h"

#include <algorithm>

#include "engine/base/run_scope.h"

namespace engine {
namespace {

// Sizes the key arrays, so FocusLost must stay the last enumerator: a key added after it would
// index past their ends.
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
    std::vector<Contact> contacts;
};

InputState& State() {
    return RunScope::State<InputState>();
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

// A press, move or release of the left button or a finger, kept in the list of points held.
void TrackContact(std::vector<Contact>& contacts, const PointerEvent& e) {
    if (e.Button != 0 || e.Pointer < 0 || e.Pointer > Input::MaxFingers) return;
    auto held = std::find_if(contacts.begin(), contacts.end(),
                             [&](const Contact& c) { return c.Pointer == e.Pointer; });
    if (e.Action == PointerAction::Up) {
        if (held != contacts.end()) contacts.erase(held);
        return;
    }
    if (held == contacts.end()) {
        // A move with no press before it, such as a mouse hovering, starts no contact.
        if (e.Action != PointerAction::Down) return;
        contacts.push_back({e.Pointer, e.X, e.Y, true});
        return;
    }
    held->X = e.X;
    held->Y = e.Y;
    // A move later in the same frame must not clear the mark of the press.
    held->Began = held->Began || e.Action == PointerAction::Down;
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
const std::vector<Contact>& Input::Contacts() {
    return State().contacts;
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
        // The queue holds one flag per key, so two presses before the same frame count as one.
        s.keyDown[k] = s.keyQueued[k];
        s.keyQueued[k] = false;
    }
    for (int b = 0; b < 3; ++b)
        s.down[b] = s.up[b] = false;
    // Cleared before the swap, so that the queue comes back empty and no event is applied twice.
    s.frameEvents.clear();
    s.frameEvents.swap(s.queued);
    for (Contact& c : s.contacts)
        c.Began = false;
    for (const PointerEvent& e : s.frameEvents) {
        TrackContact(s.contacts, e);
        if (e.Pointer != 0) continue;
        s.x = e.X;
        s.y = e.Y;
        if (!ValidButton(e.Button)) continue;
        // A click that begins and ends between two frames sets both down and up and leaves held
        // false, so it is still noticed.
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
