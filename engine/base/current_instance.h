#pragma once

namespace engine {

// "The running one" of a service (the world, the platform, the HTTP client, physics, ...): each
// instance that installs itself holds one of these, and the newest still alive is current. Runs
// nest (a test makes a world inside another's lifetime), so the instances form a stack; one that
// ends out of order (not the newest) is only taken out of the stack, so the current one stays and
// nothing later restores a pointer to an instance that is gone.
template <class T>
class CurrentInstance {
public:
    explicit CurrentInstance(T& instance) noexcept : instance_(&instance), below_(top_) { top_ = this; }
    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;
    ~CurrentInstance() {
        if (top_ == this) {
            top_ = below_;
            return;
        }
        for (CurrentInstance* above = top_; above; above = above->below_) {
            if (above->below_ != this) continue;
            above->below_ = below_;
            return;
        }
    }

    // The newest instance still alive, or null.
    [[nodiscard]] static T* Get() noexcept { return top_ ? top_->instance_ : nullptr; }

private:
    T* instance_;
    CurrentInstance* below_;
    static inline CurrentInstance* top_ = nullptr;
};

}  // namespace engine
