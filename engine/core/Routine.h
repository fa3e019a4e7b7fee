#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
class RoutineScheduler;

namespace detail {
struct RoutineTask;
class RoutineWaitAwaiter;
class RoutineChildAwaiter;
class RoutineFinalAwaiter;
} // namespace detail

// Identifies a started routine. Null by default; once the routine has ended the handle stays
// comparable and simply reads as not running.
class CoroutineHandle {
public:
    CoroutineHandle() = default;

    explicit operator bool() const { return id_ != 0; }
    std::uint64_t id() const { return id_; }
    friend bool operator==(CoroutineHandle, CoroutineHandle) = default;

private:
    friend class RoutineScheduler;
    explicit CoroutineHandle(std::uint64_t id) : id_(id) {}

    std::uint64_t id_ = 0;
};

// The scheduler pass in which a wait is checked and its routine resumed.
enum class RoutinePass : std::uint8_t { Update, FixedStep, EndOfFrame };

enum class RoutineWaitKind : std::uint8_t {
    NextFrame,
    Seconds,
    SecondsRealtime,
    FixedUpdate,
    EndOfFrame,
    Until,
    While,
    OtherRoutine,
    Operation,
};

// What a routine awaits. Made by the functions below (or implicitly by `co_await handle` and
// `co_await operation`); only the fields of its kind are used.
struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
    CoroutineHandle routine;
    std::shared_ptr<AsyncOperation> operation;
};

// Resumes in the update pass of the next frame (a later clock.frameCount than at the
// suspension), so a routine started from an Update hook does not run twice in one frame.
RoutineWait NextFrame();
// Resume in the first update pass in which clock.time (scaled) has advanced by `seconds`.
RoutineWait WaitForSeconds(float seconds);
// The same on clock.realtime, which runs on while the time scale is 0.
RoutineWait WaitForSecondsRealtime(float seconds);
// Resume at the end of the next physics step.
RoutineWait WaitForFixedUpdate();
// Resume in the end-of-frame pass.
RoutineWait WaitForEndOfFrame();
// Tested when awaited (no suspension if already satisfied), then in every update pass.
RoutineWait WaitUntil(std::function<bool()> predicate);
RoutineWait WaitWhile(std::function<bool()> predicate);

// The return type of a routine: `Routine Blink() { while (true) { ...; co_await NextFrame(); } }`.
// Calling the function only creates the frame; it runs when given to RoutineScheduler::Start or
// when awaited by another routine (`co_await Child();` runs the child at once, and the parent
// continues as soon as it finishes). Move-only; an unstarted frame is destroyed with the object.
//
// Inside a routine, `co_await` accepts a RoutineWait, a Routine (rvalue), a CoroutineHandle (waits
// until that routine ends; a null or ended handle does not suspend) or a
// std::shared_ptr<AsyncOperation> (waits until done; a null or done operation does not suspend).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    friend class detail::RoutineChildAwaiter;

    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

namespace detail {

// The awaiters below are what `co_await` turns its operand into; routines never name them.

class RoutineWaitAwaiter {
public:
    RoutineWaitAwaiter(RoutineTask& task, RoutineWait wait);

    bool await_ready();
    void await_suspend(Routine::Handle frame);
    void await_resume() const noexcept {}

    // Used by the scheduler while the frame is suspended here.
    RoutinePass pass() const;
    bool IsSatisfied() const;

private:
    RoutineTask* task_;
    RoutineWait wait_;
    double until_ = 0;       // Seconds, SecondsRealtime: clock value to reach
    std::int64_t frame_ = 0; // NextFrame: frame of the suspension
};

class RoutineChildAwaiter {
public:
    explicit RoutineChildAwaiter(Routine child) : child_(std::move(child)) {}

    bool await_ready() const noexcept { return !child_; }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Routine child_; // owns the child frame: destroying the parent destroys the child
};

class RoutineFinalAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle frame) noexcept;
    void await_resume() const noexcept {}
};

} // namespace detail

struct Routine::promise_type {
    detail::RoutineTask* task = nullptr; // the started routine this frame runs for
    Handle parent;                       // the frame awaiting this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    detail::RoutineFinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    // Only the engine's awaitables may be awaited: anything else would suspend the routine
    // without the scheduler ever resuming it.
    detail::RoutineWaitAwaiter await_transform(RoutineWait wait);
    detail::RoutineWaitAwaiter await_transform(CoroutineHandle routine);
    detail::RoutineWaitAwaiter await_transform(std::shared_ptr<AsyncOperation> operation);
    detail::RoutineChildAwaiter await_transform(Routine&& child);
};

} // namespace engine
