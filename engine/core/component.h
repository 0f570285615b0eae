#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class Collider;
class GameObject;
class Routine;
class RoutineScheduler;
struct RoutineRecord;
struct TypeDesc;

// A solid contact as its report reaches one side: the other side's collider and object.
struct Collision {
    Collider* Other = nullptr;
    GameObject* OtherObject = nullptr;
};

// Base of every scene component. The World calls the lifecycle steps in the frame's order (see
// ARCHITECTURE.md): Awake once when the object is first active in the scene, Start once at the
// start of the next frame, then FixedUpdate per physics step, Update and LateUpdate per frame while
// active and enabled.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& Owner() const noexcept { return *owner_; }
    [[nodiscard]] const TypeDesc& Type() const noexcept { return *type_; }
    [[nodiscard]] bool Enabled() const noexcept { return enabled_; }
    // Switching off tells the platform systems at once (a collider's contacts end in this call).
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the scene.
    [[nodiscard]] bool IsActiveAndEnabled() const noexcept;
    // Its first-frame step has run; contact reports reach only started components.
    [[nodiscard]] bool Started() const noexcept { return started_; }

    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // Timed routines owned by this component. Starting runs the first step at once; a start while
    // the object is not active in the scene, or once the component's destruction has begun (its
    // own OnDestroy included), does nothing.
    void StartRoutine(Routine routine, std::string_view name = {});
    bool StartRoutine(std::string_view name, const Arg& arg = Arg::None());
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    [[nodiscard]] int RunningRoutines(std::string_view name) const;

    // Calls a registered method by name after `seconds` of game time. Unlike a routine, a delayed
    // call keeps its time while the object is inactive and runs even if the object is still off
    // when it is due: only destroying the component or cancelling ends it. Nothing can be set
    // once the component's destruction has begun.
    void Invoke(std::string_view method, double seconds);
    void CancelInvoke(std::string_view method);
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    // Contact reports (physics): the other side's collider.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class SceneBuilder;

    GameObject* owner_ = nullptr;
    const TypeDesc* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // Set before OnDestroy runs: from then on nothing can be scheduled on this component.
    bool destroying_ = false;
    // Its running routines (linked by the scheduler) and pending delayed calls.
    RoutineRecord* routines_ = nullptr;
    int delayedCalls_ = 0;
    size_t worldIndex_ = 0;
};

}  // namespace engine

#include "engine/core/game_object.h"
