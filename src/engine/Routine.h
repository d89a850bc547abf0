#pragma once

// Timed routines: C++20 coroutines owned by a component, written top to bottom (wait, act, wait, act).
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds{0.5f};   // scaled time
//       Hide();
//       co_await engine::NextFrame{};
//   }
//   StartRoutine(Blink(), "Blink");
//
// Starting a routine runs it up to its first wait inside the start call; afterwards it resumes once per
// frame, in the routines phase, after its wait is over (never in the frame in which it began to wait).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// Resume in the next frame.
struct NextFrame {};
// Resume once this many seconds of scaled time have passed; stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
};
// Resume once this many seconds of real (unscaled) time have passed.
struct WaitForSecondsRealtime {
    float seconds;
};
// Resume in the first later frame in which condition() is true.
struct WaitUntil {
    std::function<bool()> condition;
};
// Resume in the first later frame in which condition() is false.
struct WaitWhile {
    std::function<bool()> condition;
};

class RoutineState;

// Weak handle to a started routine; empty when the routine could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return state; }

private:
    std::weak_ptr<RoutineState> state;
};

// Waiting on another started routine resumes once it has finished or been stopped.
struct WaitForRoutine {
    RoutineHandle routine;
};

enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, While, Routine };

struct PendingWait {
    WaitKind kind = WaitKind::None;
    int64_t frame = 0;     // frame in which the wait began
    double until = 0.0;    // end time on the wait's clock
    std::function<bool()> condition;
    RoutineHandle routine;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type& promise;
        PendingWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept { promise.wait = std::move(wait); }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        PendingWait wait;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(WaitForRoutine w);
        WaitAwaiter await_transform(RoutineHandle h) { return await_transform(WaitForRoutine{std::move(h)}); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to its runner.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// A started routine as its owning component keeps it.
class RoutineState {
public:
    RoutineState(Routine::Handle handle, std::string name) : handle(handle), name(std::move(name)) {}
    ~RoutineState();
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;

    const std::string& Name() const { return name; }
    bool IsDone() const { return stopped || !handle || handle.done(); }
    bool IsStopped() const { return stopped; }
    void Stop() { stopped = true; }
    // True when the current wait is over in this frame.
    bool WaitIsOver() const;
    // Runs the routine up to its next wait; rethrows what the routine threw.
    void Resume();

private:
    Routine::Handle handle;
    std::string name;
    bool stopped = false;
    bool running = false;
};

} // namespace engine
