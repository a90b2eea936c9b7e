#pragma once
// Timed routines: coroutines that wait on the game clock. A routine runs at once up to its
// first wait; the scheduler resumes it on the first frame at or after start + wait.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/coroutine_compat.h"

namespace pd {

class Behaviour;
class Scheduler;

struct RoutineState {
    co::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    double wakeAt = 0;
    bool done = false;
};

// The coroutine type that routine member functions return.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            state->handle = co::coroutine_handle<promise_type>::from_promise(*this);
            return Routine{state};
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// `co_await Wait{seconds}` inside a routine: stands still while the time scale is 0.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Remembers the last routine started through it. Clearing it stops nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->done; }
    void clear() { state_.reset(); }
    // Stops the routine it holds; false when there was nothing left to stop.
    bool stop();

private:
    std::shared_ptr<RoutineState> state_;
};

class Scheduler {
public:
    explicit Scheduler(std::function<double()> clock) : clock_(std::move(clock)) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle start(Behaviour& owner, Routine routine);
    // Calls `fn` once `seconds` of game time have passed, unless the owner is gone by then.
    void invoke(Behaviour& owner, double seconds, std::function<void()> fn);
    // Resumes every routine and delayed call whose wait is over.
    void resumeDue();
    // Drops every routine and delayed call of an owner (its object was destroyed or deactivated).
    void dropOwner(const Behaviour* owner);
    // Objects that were deactivated or destroyed stop their routines.
    void dropWhere(const std::function<bool(const Behaviour*)>& ownerGone);
    size_t pendingCount() const { return routines_.size() + invokes_.size(); }
    double now() const { return clock_(); }

private:
    friend struct Wait;
    struct Invoke {
        Behaviour* owner;
        double at;
        std::function<void()> fn;
    };
    void resume(const std::shared_ptr<RoutineState>& s);
    std::function<double()> clock_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invoke> invokes_;
};

}  // namespace pd
