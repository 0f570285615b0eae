/*
 * Drives coroutines and timed method calls that belong to components. Start takes over a
 * coroutine, links its record to the owner and runs the first step; ResumeDue then resumes those
 * whose wait is over and makes the calls that are due. Stopping and cancelling just mark entries,
 * and Sweep removes them after both walks, so indexes stay good while component code runs. A
 * component may die before its entries do, so its token tells whether the owner pointer may still
 * be followed.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Start(Component& owner, Routine routine, std::string_view name) {
    if (!routine.IsValid()) return;
    auto state = std::make_unique<RoutineState>();
    state->Handle = routine.Release();
    state->Owner = &owner;
    state->Alive = owner.Token();
    state->Name = name;
    // The record sits on the heap, so this reference holds even when the first step starts more
    // routines and routines_ regrows. Linking comes before Resume so that the step can stop its
    // own routine by name.
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    Link(ref);
    Resume(ref);
}

void RoutineScheduler::Link(RoutineState& state) {
    Component& owner = *state.Owner;
    state.NextOfOwner = owner.routines_;
    if (owner.routines_) owner.routines_->PreviousOfOwner = &state;
    owner.routines_ = &state;
}

void RoutineScheduler::Unlink(RoutineState& state) {
    if (state.PreviousOfOwner)
        state.PreviousOfOwner->NextOfOwner = state.NextOfOwner;
    else
        state.Owner->routines_ = state.NextOfOwner;
    if (state.NextOfOwner) state.NextOfOwner->PreviousOfOwner = state.PreviousOfOwner;
    state.PreviousOfOwner = state.NextOfOwner = nullptr;
}

void RoutineScheduler::Resume(RoutineState& state) {
    // While Running is set, Finish only marks the routine: a coroutine must not be destroyed in
    // the middle of its own step.
    state.Running = true;
    state.Handle.promise().Wait = WaitKind::None;
    state.Handle.resume();
    state.Running = false;
    if (std::exception_ptr error = std::exchange(state.Handle.promise().Error, nullptr)) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Report(state, "stopped by an error", e.what());
        } catch (...) {
            Report(state, "stopped by an error", "an unknown error");
        }
    }
    // Covers both a routine that ran to its end and one stopped during its own step, whose
    // destruction was put off until now.
    if (state.Handle.done() || state.Finished) Finish(state);
}

void RoutineScheduler::Report(const RoutineState& state, const char* what, const std::string& error) const {
    std::string line = "Routine " + state.Name;
    // A routine that destroyed its own object still has its owner's memory until the frame ends.
    if (state.Owner) line += " of " + state.Owner->Type().Name + " on " + state.Owner->Owner().Path();
    Log::Error(line + " " + what + ": " + error);
}

// Ends a routine: at once when it is suspended, or as soon as the step that stopped it returns.
void RoutineScheduler::Finish(RoutineState& state) {
    // The mark and the unlink happen once; a later call for the same record skips this block and
    // can still destroy the coroutine.
    if (!state.Finished) {
        state.Finished = true;
        // A dead owner's records are never walked again, so its list is left as it is.
        if (state.Alive.expired()) state.Owner = nullptr;
        if (state.Owner) Unlink(state);
    }
    if (state.Running || !state.Handle) return;
    state.Handle.destroy();
    state.Handle = {};
}

// The owner's list is walked in its own order (newest first); finishing unlinks only the record
// finished, so the next one is read before it.
void RoutineScheduler::Stop(Component& owner, std::string_view name) {
    for (RoutineState* state = owner.routines_; state;) {
        RoutineState* next = state->NextOfOwner;
        if (state->Name == name) Finish(*state);
        state = next;
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    // Each Finish unlinks the head, which is what moves the loop on. The owner's token must still
    // hold here, as Finish does not unlink for a dead owner.
    while (owner.routines_)
        Finish(*owner.routines_);
}

int RoutineScheduler::Count(const Component& owner, std::string_view name) const {
    int count = 0;
    for (const RoutineState* state = owner.routines_; state; state = state->NextOfOwner)
        if (state->Name == name) ++count;
    return count;
}

void RoutineScheduler::Invoke(Component& owner, const MethodDesc& method, double dueGameTime) {
    calls_.push_back({&owner, owner.Token(), &method, dueGameTime, false});
    // Lets cancelling and IsInvoking return at once for an owner with nothing pending, so it must
    // match the number of its uncancelled calls.
    ++owner.delayedCalls_;
}

void RoutineScheduler::Cancel(DelayedCall& call) {
    if (call.Cancelled) return;
    call.Cancelled = true;
    if (!call.Alive.expired()) --call.Owner->delayedCalls_;
}

void RoutineScheduler::CancelInvoke(Component& owner, std::string_view method) {
    if (owner.delayedCalls_ == 0) return;
    for (auto& call : calls_)
        if (call.Owner == &owner && call.Method->Name == method) Cancel(call);
}

void RoutineScheduler::CancelInvokes(Component& owner) {
    if (owner.delayedCalls_ == 0) return;
    for (auto& call : calls_)
        if (call.Owner == &owner) Cancel(call);
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view method) const {
    if (owner.delayedCalls_ == 0) return false;
    // A call is cancelled just before it runs, so a method asking about itself gets false unless
    // it has been set again.
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
        return call.Owner == &owner && !call.Cancelled && call.Method->Name == method;
    });
}

void RoutineScheduler::ResumeDue(double gameTime) {
    walking_ = true;
    // Routines started during the walk wait for the next frame: only the records present now are seen.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (state.Finished) continue;
        // Destruction stops a component's routines, so this is a routine that slipped past it:
        // it must never run on the freed owner.
        if (state.Alive.expired()) {
            Finish(state);
            continue;
        }
        bool over = false;
        try {
            over = state.Handle.promise().WaitIsOver();
        } catch (const std::exception& e) {
            Report(state, "stopped by an error in its wait", e.what());
            Finish(state);
            continue;
        } catch (...) {
            Report(state, "stopped by an error in its wait", "an unknown error");
            Finish(state);
            continue;
        }
        if (over) Resume(state);
    }
    // Counted after the routines have run, so a call they set for now is made in this walk. A call
    // set by another call waits for the next one, so a method that sets itself again with no delay
    // cannot loop here forever.
    const size_t callCount = calls_.size();
    for (size_t i = 0; i < callCount; ++i) {
        // The margin absorbs rounding: a call due at 0.1 + 0.2 = 0.30000000000000004 still runs at
        // game time 0.3. Calls run in the order they were set, not by due time.
        if (calls_[i].Cancelled || calls_[i].Due > gameTime + 1e-9) continue;
        // Copied because the method may set more calls and make calls_ regrow.
        DelayedCall call = calls_[i];
        Cancel(calls_[i]);
        if (call.Alive.expired()) continue;
        const auto fail = [&call](const std::string& error) {
            Log::Error("Delayed call " + call.Method->Name + " of " + call.Owner->Type().Name + " on " +
                       call.Owner->Owner().Path() + " failed: " + error);
        };
        try {
            call.Method->Call(*call.Owner, Arg::None());
        } catch (const std::exception& e) {
            fail(e.what());
        } catch (...) {
            fail("an unknown error");
        }
    }
    walking_ = false;
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(routines_, [](const auto& s) { return s->Finished && !s->Running && !s->Handle; });
    std::erase_if(calls_, [](const DelayedCall& c) { return c.Cancelled; });
}

void RoutineScheduler::Clear() {
    for (auto& state : routines_) {
        // The records are about to be freed, so a living owner must not keep a pointer to them.
        if (state->Owner && !state->Alive.expired()) state->Owner->routines_ = nullptr;
        state->Owner = nullptr;
        state->Finished = true;
        if (state->Handle && !state->Running) {
            state->Handle.destroy();
            state->Handle = {};
        }
    }
    routines_.clear();
    // Brings the pending counts of living owners back down before the entries go.
    for (DelayedCall& call : calls_)
        Cancel(call);
    calls_.clear();
}

}  // namespace engine
