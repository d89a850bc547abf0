/*
 * Turns each co_await into a PendingWait stored in the coroutine's promise, which RoutineState
 * checks in WaitIsOver before Resume runs the coroutine on to its next wait or its end. The
 * coroutine frame has one owner at a time: the Routine until Release, then the RoutineState given
 * the handle.
 */
#include "engine/Routine.h"

#include "engine/Time.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    const auto s = state.lock();
    return s && !s->IsDone();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return {*this, PendingWait{WaitKind::NextFrame, Time::FrameCount(), 0.0, {}, {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // The end time is fixed when the wait begins: 0.5 seconds asked at 2.0 is over in the first
    // later frame at or past 2.5.
    return {*this, PendingWait{WaitKind::ScaledTime, Time::FrameCount(), Time::TimeExact() + w.seconds, {}, {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return {*this, PendingWait{WaitKind::RealTime, Time::FrameCount(), Time::RealtimeExact() + w.seconds, {}, {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    return {*this, PendingWait{WaitKind::Until, Time::FrameCount(), 0.0, std::move(w.condition), {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    return {*this, PendingWait{WaitKind::While, Time::FrameCount(), 0.0, std::move(w.condition), {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForRoutine w) {
    return {*this, PendingWait{WaitKind::Routine, Time::FrameCount(), 0.0, {}, std::move(w.routine)}};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

bool RoutineState::WaitIsOver() const {
    // Must come first, since a null handle has no promise to read.
    if (IsDone()) return false;
    const PendingWait& wait = handle.promise().wait;
    // A wait begun in frame 7 ends in frame 8 at the earliest, even for zero seconds, and
    // conditions aren't called before then.
    if (Time::FrameCount() <= wait.frame) return false;
    switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledTime: return Time::TimeExact() >= wait.until;
    case WaitKind::RealTime: return Time::RealtimeExact() >= wait.until;
    case WaitKind::Until: return wait.condition();
    case WaitKind::While: return !wait.condition();
    // An empty handle, or one whose routine is gone, counts as not running and so ends the wait.
    case WaitKind::Routine: return !wait.routine.IsRunning();
    }
    return true;
}

void RoutineState::Resume() {
    if (IsDone()) return;
    running = true;
    handle.resume();
    running = false;
    if (auto error = handle.promise().exception) {
        // The error is taken out and the routine marked stopped before the rethrow, so it is
        // thrown only once and later Resume calls return early.
        handle.promise().exception = nullptr;
        stopped = true;
        std::rethrow_exception(error);
    }
}

} // namespace engine
