/*
 * Turns what a routine awaits into a suspended state that the scheduler can test and resume. A
 * wait, handle or operation becomes a RoutineWaitAwaiter, which records itself and its frame in
 * the shared RoutineTask; the scheduler then asks it for its pass and whether it is satisfied.
 * Awaiting a Routine instead transfers control directly into the child frame, and the final
 * awaiter hands it back. Each frame needs its task pointer before it runs: Start sets it for the
 * root, RoutineChildAwaiter for a child.
 */
#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {

RoutineWait MakeWait(RoutineWaitKind kind, double seconds = 0) {
    RoutineWait wait;
    wait.kind = kind;
    wait.seconds = seconds;
    return wait;
}

} // namespace

RoutineWait NextFrame() {
    return MakeWait(RoutineWaitKind::NextFrame);
}
RoutineWait WaitForSeconds(float seconds) {
    return MakeWait(RoutineWaitKind::Seconds, seconds);
}
RoutineWait WaitForSecondsRealtime(float seconds) {
    return MakeWait(RoutineWaitKind::SecondsRealtime, seconds);
}
RoutineWait WaitForFixedUpdate() {
    return MakeWait(RoutineWaitKind::FixedUpdate);
}
RoutineWait WaitForEndOfFrame() {
    return MakeWait(RoutineWaitKind::EndOfFrame);
}

RoutineWait WaitUntil(std::function<bool()> predicate) {
    RoutineWait wait = MakeWait(RoutineWaitKind::Until);
    wait.predicate = std::move(predicate);
    return wait;
}

RoutineWait WaitWhile(std::function<bool()> predicate) {
    RoutineWait wait = MakeWait(RoutineWaitKind::While);
    wait.predicate = std::move(predicate);
    return wait;
}

// --- Routine ---------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check a self-move would destroy the frame and keep a dangling handle to it.
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Stored in the task shared by all nested frames, so a child's exception ends the whole
    // routine and is not rethrown in the parent.
    task->exception = std::current_exception();
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(RoutineWait wait) {
    return detail::RoutineWaitAwaiter(*task, std::move(wait));
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(CoroutineHandle routine) {
    RoutineWait wait = MakeWait(RoutineWaitKind::OtherRoutine);
    wait.routine = routine;
    return detail::RoutineWaitAwaiter(*task, std::move(wait));
}

detail::RoutineWaitAwaiter
Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> operation) {
    RoutineWait wait = MakeWait(RoutineWaitKind::Operation);
    wait.operation = std::move(operation);
    return detail::RoutineWaitAwaiter(*task, std::move(wait));
}

detail::RoutineChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return detail::RoutineChildAwaiter(std::move(child));
}

namespace detail {

// --- Waits -----------------------------------------------------------------------------------

RoutineWaitAwaiter::RoutineWaitAwaiter(RoutineTask& task, RoutineWait wait)
    : task_(&task), wait_(std::move(wait)) {}

bool RoutineWaitAwaiter::await_ready() {
    // A routine stopped while executing ends at its next co_await, even a satisfied one.
    if (task_->state != RoutineTask::State::Active)
        return false;
    // Only conditions that may already hold are tested here. Timed and frame waits suspend
    // regardless, so even WaitForSeconds(0) gives up control until an update pass.
    switch (wait_.kind) {
    case RoutineWaitKind::Until:
    case RoutineWaitKind::While:
    case RoutineWaitKind::OtherRoutine:
    case RoutineWaitKind::Operation:
        // A predicate that throws here throws inside the routine, which can catch it; one that
        // throws in a later pass ends the routine.
        return IsSatisfied();
    default:
        return false;
    }
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle frame) {
    const RoutineClock& clock = task_->scheduler->clock();
    switch (wait_.kind) {
    case RoutineWaitKind::NextFrame:
        frame_ = clock.frameCount;
        break;
    case RoutineWaitKind::Seconds:
        // The deadline is fixed at suspension: at time 10 a wait of 0.5 stores 10.5, and the first
        // update pass at or beyond that resumes.
        until_ = clock.time + wait_.seconds;
        break;
    case RoutineWaitKind::SecondsRealtime:
        until_ = clock.realtime + wait_.seconds;
        break;
    default:
        break;
    }
    // This may be a nested child's frame; the scheduler resumes it directly, not the root.
    task_->leaf = frame;
    // The awaiter lives in the suspended frame, so the pointer holds only until resumption; Resume
    // clears it first.
    task_->waiting = this;
}

RoutinePass RoutineWaitAwaiter::pass() const {
    switch (wait_.kind) {
    case RoutineWaitKind::FixedUpdate:
        return RoutinePass::FixedStep;
    case RoutineWaitKind::EndOfFrame:
        return RoutinePass::EndOfFrame;
    default:
        return RoutinePass::Update;
    }
}

bool RoutineWaitAwaiter::IsSatisfied() const {
    const RoutineClock& clock = task_->scheduler->clock();
    switch (wait_.kind) {
    case RoutineWaitKind::NextFrame:
        // Suspended in frame 7, the wait stays unsatisfied in every pass of frame 7 and ends in
        // frame 8.
        return clock.frameCount > frame_;
    case RoutineWaitKind::Seconds:
        return clock.time >= until_;
    case RoutineWaitKind::SecondsRealtime:
        return clock.realtime >= until_;
    case RoutineWaitKind::Until:
        return wait_.predicate();
    case RoutineWaitKind::While:
        return !wait_.predicate();
    case RoutineWaitKind::OtherRoutine:
        return !task_->scheduler->IsRunning(wait_.routine);
    case RoutineWaitKind::Operation:
        return !wait_.operation || wait_.operation->isDone();
    case RoutineWaitKind::FixedUpdate:
    case RoutineWaitKind::EndOfFrame:
        return true; // being in the pass is the condition
    }
    return true;
}

// --- Nesting ---------------------------------------------------------------------------------

std::coroutine_handle<> RoutineChildAwaiter::await_suspend(Routine::Handle parent) noexcept {
    RoutineTask& task = *parent.promise().task;
    // The routine was stopped while executing, so the child never starts; control returns to the
    // scheduler, which destroys the frames.
    if (task.state != RoutineTask::State::Active)
        return std::noop_coroutine();
    Routine::promise_type& child = child_.handle_.promise();
    // Must be set before the child runs, because its own awaits and its final awaiter dereference
    // the task.
    child.task = &task;
    child.parent = parent;
    return child_.handle_;
}

std::coroutine_handle<> RoutineFinalAwaiter::await_suspend(Routine::Handle frame) noexcept {
    Routine::promise_type& promise = frame.promise();
    RoutineTask& task = *promise.task;
    // A failed or stopped routine goes back to the scheduler, which ends all of it; otherwise a
    // finished child hands control straight back to its parent, in the same pass.
    if (task.exception || task.state != RoutineTask::State::Active)
        return std::noop_coroutine();
    if (promise.parent)
        return promise.parent;
    // Only the root frame has no parent, so this marks the whole routine as ended; Settle then
    // destroys its frames.
    task.finished = true;
    return std::noop_coroutine();
}

} // namespace detail

} // namespace engine
