#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Base of everything a reference can point at (objects, components). The token dies the moment the
// thing is destroyed, even though its memory is kept until the end of the frame, so a Ref held by a
// routine or another component notices at once.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    [[nodiscard]] bool IsAlive() const noexcept { return token_ != nullptr; }
    [[nodiscard]] std::weak_ptr<const bool> Token() const noexcept { return token_; }

protected:
    void Expire() noexcept { token_.reset(); }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

// Thrown when code follows a reference to something already destroyed or never set. The engine
// catches it around every call into a component and logs it, as a player-facing game must keep going.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A checked reference to an object or component: reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->Token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    [[nodiscard]] T* Get() const noexcept { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    bool operator==(const Ref& o) const noexcept { return Get() == o.Get(); }
    bool operator==(const T* o) const noexcept { return Get() == o; }

private:
    T& Checked() const {
        T* target = Get();
        if (!target) throw MissingReference(ptr_ ? "reference to a destroyed object" : "reference not set");
        return *target;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const bool> token_;
};

}  // namespace engine
