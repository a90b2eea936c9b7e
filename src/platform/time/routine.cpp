#include "platform/time/routine.h"

#include <algorithm>

namespace pd {

namespace {
// A wait is over on the first frame whose game time reaches it; the tolerance absorbs the
// rounding of summed frame times (15 steps of 0.02 s must count as 0.3 s).
constexpr double kTimeEpsilon = 1e-7;
thread_local Scheduler* activeScheduler = nullptr;
thread_local RoutineState* activeState = nullptr;
}  // namespace

void Wait::await_suspend(co::coroutine_handle<>) const noexcept {
    activeState->wakeAt = activeScheduler->now() + seconds;
}

bool RoutineHandle::stop() {
    if (!state_ || state_->done) return false;
    state_->done = true;
    return true;
}

Scheduler::~Scheduler() {
    for (auto& s : routines_)
        if (s->handle) s->handle.destroy();
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s) {
    Scheduler* prevSched = activeScheduler;
    RoutineState* prevState = activeState;
    activeScheduler = this;
    activeState = s.get();
    s->handle.resume();
    activeScheduler = prevSched;
    activeState = prevState;
}

RoutineHandle Scheduler::start(Behaviour& owner, Routine routine) {
    auto s = routine.state();
    s->owner = &owner;
    routines_.push_back(s);
    resume(s);
    return RoutineHandle{s};
}

void Scheduler::invoke(Behaviour& owner, double seconds, std::function<void()> fn) {
    invokes_.push_back({&owner, now() + seconds, std::move(fn)});
}

void Scheduler::resumeDue() {
    double t = now() + kTimeEpsilon;
    // Routines started while resuming wait for the next frame. The list is copied only when one
    // is due, so that a frame of waiting routines allocates nothing.
    auto isDue = [t](const std::shared_ptr<RoutineState>& s) { return !s->done && s->wakeAt <= t; };
    if (std::any_of(routines_.begin(), routines_.end(), isDue)) {
        auto due = routines_;
        for (auto& s : due)
            if (isDue(s)) resume(s);
    }
    std::vector<Invoke> ready;
    auto split = std::stable_partition(invokes_.begin(), invokes_.end(),
                                       [t](const Invoke& i) { return i.at > t; });
    std::move(split, invokes_.end(), std::back_inserter(ready));
    invokes_.erase(split, invokes_.end());
    for (auto& i : ready) i.fn();
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
        if (!s->done) return false;
        s->handle.destroy();
        s->handle = nullptr;
        return true;
    });
}

void Scheduler::dropOwner(const Behaviour* owner) {
    dropWhere([owner](const Behaviour* b) { return b == owner; });
}

void Scheduler::dropWhere(const std::function<bool(const Behaviour*)>& ownerGone) {
    for (auto& s : routines_)
        if (ownerGone(s->owner)) s->done = true;
    std::erase_if(invokes_, [&](const Invoke& i) { return ownerGone(i.owner); });
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
        if (!s->done || s.get() == activeState) return false;
        s->handle.destroy();
        s->handle = nullptr;
        return true;
    });
}

}  // namespace pd
