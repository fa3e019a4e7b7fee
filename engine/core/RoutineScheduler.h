#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// Whoever owns routines and invokes (a Behaviour). The schedulers only ask these two things.
class IRoutineOwner {
public:
    virtual bool RoutinesMayRun() const = 0;          // false while disabled or pending destruction
    virtual std::string RoutineOwnerName() const = 0; // for error lines: "Type on 'ObjectName'"

    // Its routines that have not ended or been stopped, counted by the scheduler: stopping all
    // of them need not search the scheduler while there are none.
    std::uint32_t liveRoutineCount() const { return liveRoutines_; }

protected:
    IRoutineOwner() = default;
    IRoutineOwner(const IRoutineOwner&) {} // a copy owns no routines
    IRoutineOwner& operator=(const IRoutineOwner&) { return *this; }
    ~IRoutineOwner() = default;

private:
    friend class RoutineScheduler;
    std::uint32_t liveRoutines_ = 0;
};

// Filled by the world before each phase; the schedulers keep a pointer to it.
struct RoutineClock {
    double time = 0;     // scaled game time (equals fixed time inside a physics step)
    double realtime = 0; // real time since start-up (not scaled, runs while paused)
    std::int64_t frameCount = 0;
};

namespace detail {

// what() of a std::exception, otherwise "unknown exception".
std::string DescribeException(const std::exception_ptr& exception);
// The owner's name for error lines; "(no owner)" for null.
std::string DescribeOwner(const IRoutineOwner* owner);

// The record of one started routine. Its frames reach it through their promise.
struct RoutineTask {
    enum class State : std::uint8_t {
        Active,      // suspended or executing
        StopPending, // stopped while executing: frames go when control returns to the scheduler
        Dead,        // frames destroyed; the record waits to be recycled
    };

    RoutineScheduler* scheduler = nullptr;
    IRoutineOwner* owner = nullptr;
    std::uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;                  // innermost frame, resumed when the wait is over
    detail::RoutineWaitAwaiter* waiting = nullptr; // the leaf's wait; lives in the leaf frame
    std::exception_ptr exception;
    std::string stoppedOwnerName; // the owner may be gone after a stop; kept for the error line
    State state = State::Dead;
    bool onStack = false; // executing somewhere up the call stack
    bool finished = false;
};

} // namespace detail

// Runs the routines of one world. Start runs a routine at once up to its first suspension; the
// world then calls the three passes at their places in the frame. Within a pass, routines resume
// in the order they were started, each at most once; routines started during a pass wait for the
// next one. Routines whose owner may not run stay suspended and are skipped.
//
// An exception escaping a routine is logged as an error naming the owner and ends that routine
// (with every frame of it, nested ones included). Stopping destroys the frames (locals'
// destructors run); a routine stopped while it executes is destroyed when it next suspends or
// finishes, never under its own feet.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const RoutineClock* clock);
    ~RoutineScheduler(); // destroys every frame still suspended
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // A null owner is allowed: such a routine always runs.
    CoroutineHandle Start(IRoutineOwner* owner, Routine routine);
    void Stop(CoroutineHandle handle);
    void StopAll(IRoutineOwner* owner);
    bool IsRunning(CoroutineHandle handle) const;
    std::size_t Count() const { return liveCount_; }

    // Next-frame, timed and real-time waits, predicates, routine handles, async operations.
    void RunUpdatePass();
    // Routines waiting for the physics step; call at the end of each step.
    void RunFixedStepPass();
    // Routines waiting for the end of the frame.
    void RunEndOfFramePass();

    const RoutineClock& clock() const { return *clock_; }

private:
    class BusyScope;
    using Task = detail::RoutineTask;

    void RunPass(RoutinePass pass);
    void Resume(Task& task);
    void Settle(Task& task);
    void StopTask(Task& task);
    void Kill(Task& task);
    std::string OwnerName(const Task& task) const;
    Task* Find(CoroutineHandle handle) const;
    void Compact();

    const RoutineClock* clock_;
    // Tasks in start order, so ascending ids. Ended tasks are only removed while no call into the
    // scheduler is on the stack, which keeps indices and Task references stable during passes.
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<std::unique_ptr<Task>> spare_; // ended task records, reused by Start
    std::size_t liveCount_ = 0;
    int busy_ = 0;
    bool dirty_ = false;
};

} // namespace engine
