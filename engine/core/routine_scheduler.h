#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Component;
struct MethodDesc;

// A routine as the scheduler keeps it. Owner is followed only while Alive holds: the owner's memory
// may be gone by the time a record is looked at again. While a routine runs it is also linked into
// its owner's own list, so stopping one component's routines never looks at anyone else's.
struct RoutineRecord {
    Routine::Handle Handle;
    Component* Owner = nullptr;
    std::weak_ptr<const bool> Alive;
    std::string Name;
    bool Running = false;
    bool Finished = false;
    RoutineRecord* PreviousOfOwner = nullptr;
    RoutineRecord* NextOfOwner = nullptr;
};

// Runs the timed routines and delayed calls of every component. Records are only marked while the
// frame walks them and swept afterwards, so a routine may start, stop or destroy anything, itself
// included, without invalidating the walk.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the first step at once, inside this call.
    void Start(Component& owner, Routine routine, std::string_view name);
    void Stop(Component& owner, std::string_view name);
    void StopAll(Component& owner);
    [[nodiscard]] int Count(const Component& owner, std::string_view name) const;

    void Invoke(Component& owner, const MethodDesc& method, double dueGameTime);
    void CancelInvoke(Component& owner, std::string_view method);
    void CancelInvokes(Component& owner);
    [[nodiscard]] bool IsInvoking(const Component& owner, std::string_view method) const;

    // Frame step: resumes routines whose waits are over, then runs delayed calls that are due.
    void ResumeDue(double gameTime);
    // Drops everything at once (the app ends).
    void Clear();

    [[nodiscard]] size_t RoutineCount() const noexcept { return routines_.size(); }

private:
    using RoutineState = RoutineRecord;
    struct DelayedCall {
        Component* Owner = nullptr;
        std::weak_ptr<const bool> Alive;
        const MethodDesc* Method = nullptr;
        double Due = 0;
        bool Cancelled = false;
    };

    void Resume(RoutineState& state);
    void Report(const RoutineState& state, const char* what, const std::string& error) const;
    void Finish(RoutineState& state);
    void Sweep();
    static void Link(RoutineState& state);
    static void Unlink(RoutineState& state);
    // Marks a delayed call cancelled, counting it off its owner while the owner lives.
    static void Cancel(DelayedCall& call);

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> calls_;
    bool walking_ = false;
};

}  // namespace engine
