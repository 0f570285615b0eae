#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Waits a routine can co_await.
struct WaitForSeconds {  // game time: scaled by the game-time scale
    double Seconds;
};
struct WaitForSecondsRealtime {  // real time: unaffected by the scale
    double Seconds;
};
struct WaitUntil {  // tested once per frame
    std::function<bool()> Condition;
};
struct NextFrame {};

enum class WaitKind { None, GameTime, RealTime, Condition, Frame };

// A timed routine: a C++20 coroutine owned by a component and resumed by the world's scheduler.
// It is created suspended; starting it through its component runs the first step at once.
class Routine {
public:
    struct promise_type {
        WaitKind Wait = WaitKind::None;
        double WaitBegan = 0;
        double WaitSeconds = 0;
        std::uint64_t WaitFrame = 0;
        std::function<bool()> Condition;
        // What stopped the routine, for the scheduler to log with its owner's name.
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(NextFrame);

        // Whether the current wait is over at this point of the frame.
        [[nodiscard]] bool WaitIsOver() const;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    [[nodiscard]] Handle Release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

}  // namespace engine
