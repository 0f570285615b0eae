/*
 * Turns SDL's window, OpenGL context and devices into a surface to draw on and input for the
 * engine. PumpEvents, called before a frame, applies a requested full-screen change, drains SDL's
 * queue through the helpers for each device, and then hands the held keys and the pad's axes to
 * DrivingInput. The keys that are down live in held_ by scan code, while bound_ says which codes
 * drive and is refreshed when KeyBindings changes version. The Inject methods push made-up events
 * onto the same SDL queue, so they take effect at the next PumpEvents.
 */
#include "engine/app/game_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/display_mode.h"
#include "engine/base/input.h"
#include "engine/base/log.h"
#include "engine/base/screen.h"
#include "engine/controls/driving_input.h"
#include "engine/controls/key_bindings.h"

namespace engine {
namespace {

// SDL's reason is read before SDL_Quit, which clears it.
[[noreturn]] void Fail(const std::string& what, SDL_Window* window = nullptr) {
    std::string reason = SDL_GetError();
    if (reason.empty()) reason = "SDL gives no reason";
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    throw std::runtime_error(what + ": " + reason);
}

// SDL reads the GL attributes when it makes the window, so they are set before each attempt. A
// retry with 0 samples also clears the multisampling left by the first one. Null on failure, which
// the caller handles.
SDL_Window* CreateWindow(const WindowOptions& o, int samples) {
#ifdef __EMSCRIPTEN__
    // A browser's OpenGL is WebGL 2, that is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow(o.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.Width,
                            o.Height, flags);
}

// A window larger than the display would be drawn (and read back for screenshots) at its full
// size for nothing: it is made to fit the display's usable area, and the log says so.
WindowOptions FitToDisplay(const WindowOptions& wanted) {
    SDL_Rect usable{};
    // A full-screen window is made at the display's size: one made smaller and grown by the switch
    // keeps, under some GL drivers, a drawing surface of the size it was made at.
    if (SDL_DisplayMode desktop{}; wanted.Fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        WindowOptions full = wanted;
        full.Width = desktop.w;
        full.Height = desktop.h;
        return full;
    }
    // When the display's size cannot be learned, the wanted size is kept as it is.
    if (wanted.Fullscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return wanted;
    if (wanted.Width <= usable.w && wanted.Height <= usable.h) return wanted;
    WindowOptions fitted = wanted;
    // Each side is cut by itself, so the proportions can change: 1280x1200 on a usable 1920x1040
    // opens at 1280x1040.
    fitted.Width = std::min(wanted.Width, usable.w);
    fitted.Height = std::min(wanted.Height, usable.h);
    Log::Warning("window: " + std::to_string(wanted.Width) + "x" + std::to_string(wanted.Height) +
                 " is larger than the display's usable " + std::to_string(usable.w) + "x" +
                 std::to_string(usable.h) + "; the window opens at " + std::to_string(fitted.Width) + "x" +
                 std::to_string(fitted.Height));
    return fitted;
}

// The game counts left 0, right 1, middle 2, while SDL's own order is left, middle, right, so the
// numbers cannot be had by subtracting one. Other buttons give -1 and are still passed on as
// pointer events.
int PointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Scales an SDL axis so that its top value, 32767, becomes 1. It serves the stick as well as the
// triggers: a trigger at rest gives 0, and a stick pushed fully left reads -32768, a hair below
// -1.
float Trigger(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

}  // namespace

GameWindow::GameWindow(const WindowOptions& options) : fullscreen_(options.Fullscreen) {
    // Zero can be a real finger id, so the slots must be filled with kNoFinger before the first
    // touch is looked up.
    fingers_.fill(kNoFinger);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) Fail("SDL cannot start its video");
    // With no display SDL falls back to drawing off screen, where the game would run unseen: only
    // when asked for by name is that a window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen" && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        throw std::runtime_error("there is no display to open a window on");
    }
    const WindowOptions fitted = FitToDisplay(options);
    window_ = CreateWindow(fitted, options.Samples);
    if (!window_ && options.Samples > 1) {
        Log::Warning("window: no multisampled mode on this display, drawing without");
        window_ = CreateWindow(fitted, 0);
    }
    if (!window_) Fail("no window can be opened");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) Fail("no OpenGL 3.3 context can be made", window_);
    // A driver may hand out an older context than was asked for.
    if (epoxy_gl_version() < 33) {
        // Fail reports SDL's last error, and SDL has none for a context that was made but is too
        // old, so one is set here. The version is ten times the major number plus the minor: 31
        // reads as OpenGL 3.1. The context is deleted first because Fail destroys only the window.
        SDL_SetError("the display gives OpenGL %d.%d", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context_);
        Fail("no OpenGL 3.3 context can be made", window_);
    }
    // This acts on the current context, which SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(options.Vsync ? 1 : 0);
    // Screen and the drawable size must hold real values before the first frame, ahead of any size
    // event.
    Resized();
    DisplayMode::Shown(fullscreen_);
}

// Runs only for a fully built window; a constructor that throws does its own teardown, mostly
// through Fail. SDL_Quit comes last, since the calls before it still need SDL.
GameWindow::~GameWindow() {
    if (controller_) SDL_GameControllerClose(controller_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Keeps two sizes apart: Screen gets window units, which mouse positions share, and the drawable
// size is in GL pixels. At a display scale of 2, a 1280x720 window has a 2560x1440 drawable.
void GameWindow::Resized() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Screen::SetSize(static_cast<float>(w), static_cast<float>(h));
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

// Only one pad is used at a time, so others are ignored while it is open. The index is SDL's
// device index, which is what the added event carries. If opening fails, controller_ stays null
// and a later pad can take the place.
void GameWindow::OpenController(int index) {
    if (controller_ || !SDL_IsGameController(index)) return;
    controller_ = SDL_GameControllerOpen(index);
}

// The pad moves the interface's focus with its D-pad, presses with A and goes back with B (A also
// holds the handbrake while driving, read from the pad's state).
void GameWindow::ControllerButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            Input::QueueKeyDown(Key::FocusNext);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            Input::QueueKeyDown(Key::FocusPrevious);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            Input::QueueKeyDown(Key::Submit);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            Input::QueueKeyDown(Key::Escape);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            Input::QueueKeyDown(Key::Pause);
            break;
        default:
            break;
    }
}

// Mouse and finger events both end here. Without a filter everything is queued; with one, presses
// and releases are each asked about separately.
void GameWindow::Pointer(const PointerEvent& e) {
    // Moves always reach the game, so the pointer's position stays true under a video.
    if (e.Action != PointerAction::Move && pointerFilter_ && pointerFilter_(e)) return;
    Input::QueuePointer(e);
}

void GameWindow::WindowEvent(int event) {
    switch (event) {
        // SDL sends this for size changes made by the program as well as by the player, unlike its
        // plain resized event.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized();
            break;
        // Minimising can bring more than one of these events, so FocusLost may be queued several
        // times for one loss.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            Input::QueueKeyDown(Key::FocusLost);
            break;
        default:
            break;
    }
}

// Each finger down takes the first free pointer slot until it lifts; a finger beyond the slots is
// not seen.
void GameWindow::Finger(const SDL_TouchFingerEvent& f) {
    const auto slot = std::find(fingers_.begin(), fingers_.end(), f.fingerId);
    const auto free = std::find(fingers_.begin(), fingers_.end(), kNoFinger);
    auto at = slot;
    if (at == fingers_.end()) {
        // A move or lift from a finger without a slot is dropped, so a finger that came down when
        // all slots were taken stays unseen even after one frees up.
        if (f.type != SDL_FINGERDOWN || free == fingers_.end()) return;
        at = free;
        *at = f.fingerId;
    }
    const PointerAction action = f.type == SDL_FINGERDOWN ? PointerAction::Down
                                 : f.type == SDL_FINGERUP ? PointerAction::Up
                                                          : PointerAction::Move;
    // The slot is free again for the next finger, but at still points to it, so the release below
    // carries the same number as its press. The first slot is pointer 1, because 0 is the mouse.
    if (action == PointerAction::Up) *at = kNoFinger;
    // Finger positions are shares of the window; the game's pointers are in its pixels.
    Pointer({0, action, f.x * Screen::Width(), f.y * Screen::Height(),
             static_cast<int>(at - fingers_.begin()) + 1});
}

void GameWindow::ToggleFullscreen() {
    SetFullscreen(!fullscreen_);
}

void GameWindow::SetFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The sizes are read again at once, without waiting for a size event from the queue.
    Resized();
    DisplayMode::Shown(fullscreen_);
}

void GameWindow::ResolveBindings() {
    if (bindingsVersion_ == KeyBindings::Version()) return;
    // bindingsVersion_ starts with all bits set, so the first call resolves the keys unless
    // KeyBindings stands at that very number.
    bindingsVersion_ = KeyBindings::Version();
    for (int i = 0; i < kDrivingActions; ++i) {
        const auto action = static_cast<DrivingAction>(i);
        SDL_Scancode code = SDL_GetScancodeFromName(std::string(KeyBindings::Bound(action)).c_str());
        // A stored name this keyboard has no key for drives by the default key instead.
        if (code == SDL_SCANCODE_UNKNOWN)
            code = SDL_GetScancodeFromName(std::string(KeyBindings::Default(action)).c_str());
        bound_[static_cast<size_t>(i)] = code;
    }
}

// True when the action's bound key or its free alternate is down. With Left on the left arrow, A
// steers left too; once Hitch is bound to A, A no longer steers. An alternate of 0 means there is
// none. Codes index held_ directly and must stay below its 512 entries, which is SDL's number of
// scan codes.
bool GameWindow::Held(DrivingAction action, int alternate) const {
    const int code = bound_[static_cast<size_t>(action)];
    // WASD drive beside the arrows while no action is bound to their key.
    const bool alternateFree = std::ranges::find(bound_, alternate) == bound_.end();
    return held_[static_cast<size_t>(code)] ||
           (alternate != 0 && alternateFree && held_[static_cast<size_t>(alternate)]);
}

// While an action waits for its key, the next key pressed is its new key and does nothing else;
// Escape gives up the wait, and the keys that move through the interface are never bound.
bool GameWindow::CaptureKey(const SDL_Keysym& key) {
    if (!KeyBindings::Capturing()) return false;
    if (key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK)
        KeyBindings::CancelCapture();
    else if (key.sym != SDLK_TAB && key.sym != SDLK_RETURN && key.sym != SDLK_KP_ENTER && key.sym != SDLK_F11)
        KeyBindings::Offer(SDL_GetScancodeName(key.scancode));
    // Tab, Enter and F11 are swallowed as well: during a wait they neither act nor end it.
    return true;
}

bool GameWindow::PumpEvents() {
    bool open = true;
    if (const auto wanted = DisplayMode::TakeRequest(); wanted && *wanted != fullscreen_)
        SetFullscreen(*wanted);
    // The bindings must be current before polling, because the hitch key is compared with bound_
    // inside the loop.
    ResolveBindings();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop goes on after a quit, so the events behind it are still taken and the
                // held keys end up current.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                WindowEvent(e.window.event);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                Finger(e.tfinger);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A touch comes as its finger; the mouse that SDL makes of it would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                Pointer({PointerButton(e.button.button),
                         e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                         static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointer(
                    {0, PointerAction::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_KEYUP:
                // Releases are recorded even while an action waits for its key; otherwise a key
                // let go during the wait would stay held.
                if (e.key.keysym.scancode < static_cast<int>(held_.size()))
                    held_[e.key.keysym.scancode] = false;
                break;
            case SDL_KEYDOWN:
                // Recorded before the tests below, so a key counts as held even when its press is
                // used up by a capture. A key just bound to the throttle therefore drives from
                // this same call.
                if (e.key.keysym.scancode < static_cast<int>(held_.size()))
                    held_[e.key.keysym.scancode] = true;
                // Auto-repeat sends more key-downs for one press, and only the first may act.
                // Repeats are tested before the capture, so a key already held when the wait began
                // is not taken by its own repeats.
                if (e.key.repeat || CaptureKey(e.key.keysym)) break;
                // Interface keys are matched by symbol, which follows the keyboard layout, and the
                // hitch by scan code, which is a place on the keyboard. The order of the chain
                // lets Escape, Enter and Tab win over a hitch bound to the same key.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    Input::QueueKeyDown(Key::Escape);
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    Input::QueueKeyDown(Key::Submit);
                else if (e.key.keysym.sym == SDLK_TAB)
                    Input::QueueKeyDown((e.key.keysym.mod & KMOD_SHIFT) ? Key::FocusPrevious
                                                                        : Key::FocusNext);
                else if (e.key.keysym.scancode == bound_[static_cast<size_t>(DrivingAction::Hitch)])
                    DrivingInput::PressHitch();
                else if (e.key.keysym.sym == SDLK_F11)
                    ToggleFullscreen();
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                ControllerButton(e.cbutton.button);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // A removal carries the joystick's instance id, not the device index of the added
                // event, so it is compared with the open pad's id. Unplugging another pad changes
                // nothing.
                if (controller_ &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                    // With no pad open, the block after the loop sends nothing more, so an empty
                    // state is handed over here in place of the pad's last readings.
                    DrivingInput::SetGamepad({});
                }
                break;
            default:
                break;
        }
    }
    // A capture in the loop may have changed a binding, and Held must look at the new codes.
    ResolveBindings();
    // The state after the last event counts: a key that went down and up within one call is not
    // held. The handbrake passes 0 because it has no alternate.
    DrivingInput::SetKeys({Held(DrivingAction::Throttle, SDL_SCANCODE_W),
                           Held(DrivingAction::Brake, SDL_SCANCODE_S),
                           Held(DrivingAction::Left, SDL_SCANCODE_A),
                           Held(DrivingAction::Right, SDL_SCANCODE_D), Held(DrivingAction::Handbrake, 0)});
    // Read after polling, which is when SDL updates the pad's state. The right trigger goes before
    // the left.
    if (controller_)
        DrivingInput::SetGamepad({Trigger(controller_, SDL_CONTROLLER_AXIS_LEFTX),
                                  Trigger(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                                  Trigger(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                                  SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0});
    return open;
}

void GameWindow::InjectPointer(PointerAction action, float x, float y, int finger) {
    SDL_Event e{};
    if (finger > 0) {
        e.type = action == PointerAction::Down ? SDL_FINGERDOWN
                 : action == PointerAction::Up ? SDL_FINGERUP
                                               : SDL_FINGERMOTION;
        e.tfinger.touchId = kInjectedTouch;
        // The number only identifies the finger from press to release. Finger gives out the first
        // free slot, so finger 2 pressed alone reaches the game as pointer 1.
        e.tfinger.fingerId = finger;
        // SDL gives finger positions as shares of the window, and Finger multiplies them back: 640
        // in a 1280 wide window travels as 0.5.
        e.tfinger.x = x / Screen::Width();
        e.tfinger.y = y / Screen::Height();
        e.tfinger.pressure = 1;
    } else if (action == PointerAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_);
        e.motion.state = SDL_BUTTON_LMASK;
        // Mouse positions are whole numbers in SDL, so fractions are cut off here: 10.9 becomes
        // 10. Injected fingers keep theirs.
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
    } else {
        e.type = action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.state = action == PointerAction::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    SDL_PushEvent(&e);
}

void GameWindow::InjectClick(float x, float y) {
    // SDL_PushEvent copies the event, so one variable serves for the press and then the release.
    // The zeroed mouse id differs from SDL_TOUCH_MOUSEID, so PumpEvents does not drop the click as
    // a touch's double.
    SDL_Event e{};
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Only the event is made up; the window's actual focus does not change.
void GameWindow::InjectFocusLoss() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

namespace {

// Both codes are needed because PumpEvents matches interface keys by symbol and driving keys by
// scan code.
struct NamedKey {
    std::string_view Name;
    SDL_Scancode Code;
    SDL_Keycode Sym;
};

constexpr NamedKey kKeys[] = {
    {"up", SDL_SCANCODE_UP, SDLK_UP},
    {"down", SDL_SCANCODE_DOWN, SDLK_DOWN},
    {"left", SDL_SCANCODE_LEFT, SDLK_LEFT},
    {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE},
    {"h", SDL_SCANCODE_H, SDLK_h},
    {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB},
};

}  // namespace

// Written out by hand, so a key added to kKeys must be added here too.
const char* GameWindow::KeyNames() {
    return "up, down, left, right, space, h, escape, enter or tab";
}

bool GameWindow::IsKeyName(std::string_view name) {
    for (const NamedKey& k : kKeys)
        if (k.Name == name) return true;
    return false;
}

bool GameWindow::InjectKey(std::string_view name, bool down) {
    for (const NamedKey& k : kKeys) {
        if (k.Name != name) continue;
        SDL_Event e{};
        // The repeat count and modifiers stay zero, so each injected press counts as a fresh one
        // and tab moves the focus forward. A key stays held until its release is injected as well.
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = k.Code;
        e.key.keysym.sym = k.Sym;
        SDL_PushEvent(&e);
        return true;
    }
    return false;
}

void GameWindow::Swap() {
    // With a swap interval of 1 this can wait for the display's refresh, which then sets the pace
    // of the frames.
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
