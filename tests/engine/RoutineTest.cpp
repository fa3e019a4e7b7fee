/*
 * Runs routines, async operations and delayed invokes on a hand-driven clock and compares what
 * happened, and in what order, with expected traces. FrameDriver advances the clock and runs the
 * fixed-step, update and end-of-frame passes, while routines append their label and the current
 * pass to its shared trace. Guards inside routines add an entry when the coroutine frame is
 * destroyed, so cleanup order shows in the same trace. Owners can be paused, or have their work
 * cancelled as a group. The invoke tests need no frames: they set the time and call RunDue
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// Tests flip mayRun to pause everything started for this owner, and the name is what the expected
// log lines quote.
class FakeOwner final : public IRoutineOwner {
public:
    explicit FakeOwner(std::string name = "Fake on 'Obj'") : name_(std::move(name)) {}
    bool RoutinesMayRun() const override { return mayRun; }
    std::string RoutineOwnerName() const override { return name_; }

    bool mayRun = true;

private:
    std::string name_;
};

// Runs the passes the way a world's frame does: a physics step (none while the time scale is 0),
// the update hooks and the update pass, then the end of the frame. `pass` names the current
// place ("f2.update"), so routines can record where they resumed.
struct FrameDriver {
    RoutineClock clock;
    // Marks made before the first frame carry this name, which is how a test sees that code ran
    // inside Start itself.
    std::string pass = "start";
    Trace trace;
    double timeScale = 1;
    std::function<void(std::int64_t frame)> updateHook; // where Update hooks would run
    bool flag = false;
    std::shared_ptr<AsyncOperation> operation = std::make_shared<AsyncOperation>();
    // Tests assign this from the result of Start, so it is still empty while a routine runs up to
    // its first suspension. Routines that read it do so only after awaiting a frame.
    CoroutineHandle handle;
    RoutineScheduler scheduler{&clock}; // last: its frames are destroyed before what they use

    void Mark(const std::string& what = {}) {
        trace.push_back(what.empty() ? pass : what + "@" + pass);
    }

    void Frame() {
        constexpr double dt = 0.1;
        const std::string frame = "f" + std::to_string(++clock.frameCount);
        // Real time always moves on, while game time stands still at a time scale of 0. Both
        // advance before any pass, so waits are compared with the new frame's time.
        clock.realtime += dt;
        clock.time += dt * timeScale;
        if (timeScale > 0) {
            pass = frame + ".fixed";
            scheduler.RunFixedStepPass();
        }
        pass = frame + ".update";
        // The hook runs before the update pass of the same frame, yet a routine started here that
        // awaits NextFrame must not resume until the following frame.
        if (updateHook)
            updateHook(clock.frameCount);
        scheduler.RunUpdatePass();
        pass = frame + ".end";
        scheduler.RunEndOfFramePass();
        // Whatever a test does between two frames is marked with this name, for example
        // "f1.after".
        pass = frame + ".after";
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
};

// Records its destruction: shows when a routine's frame goes.
struct Guard {
    FrameDriver& d;
    std::string name;
    // The guard is an aggregate built in place, so no temporary is destroyed along the way and
    // each guard adds exactly one entry. The driver must still be alive at that moment.
    ~Guard() { d.Mark(name + " destroyed"); }
};

// The wait and the label are taken by value so that they live in the coroutine frame across the
// suspension. The driver is only referenced and has to outlive the routine.
Routine AwaitThenMark(FrameDriver& d, RoutineWait wait, std::string label = {}) {
    co_await std::move(wait);
    d.Mark(label);
}

Routine AwaitHandleThenMark(FrameDriver& d, CoroutineHandle other) {
    co_await other;
    d.Mark();
}

// The shared pointer is held by value, so the coroutine frame keeps the operation alive while it
// waits.
Routine AwaitOperationThenMark(FrameDriver& d, std::shared_ptr<AsyncOperation> operation) {
    co_await operation;
    d.Mark();
}

Routine Await(RoutineWait wait) {
    co_await std::move(wait);
}

// Each round awaits before it marks, so the first entry appears in the next update pass and never
// inside Start.
Routine Loop(FrameDriver& d, std::string label, int times) {
    for (int i = 0; i < times; ++i) {
        co_await NextFrame();
        d.Mark(label);
    }
}

// --- Where each await resumes ----------------------------------------------------------------

struct AwaitCase {
    const char* name;
    // A plain function pointer accepts only lambdas without captures, so each case receives the
    // driver as an argument and builds its routine once the driver exists.
    Routine (*make)(FrameDriver&);
    int startFrame;  // 0: before the first frame; n: from the update hook of frame n
    int frozenUntil; // time scale 0 up to this frame
    int eventFrame;  // the update hook of this frame sets `flag` and completes `operation`
                     // (0: before the routine starts)
    const char* resumedAt;
};

RoutineWait UntilFlag(FrameDriver& d) {
    // Captures the driver's address rather than the flag's value, so each evaluation sees the
    // current flag.
    return WaitUntil([p = &d] { return p->flag; });
}

// The numbers in each row are startFrame, frozenUntil and eventFrame; an event at frame 9 never
// happens, since only eight frames run. Seconds waits 0.25 s from 0, and the clock reads 0.3 at
// frame 3. Started from the hook of frame 1 at 0.1 s, the wait is due at 0.35 s and ends in frame
// 4. Frozen through frame 3, game time reaches 0.3 s only in frame 6.
const AwaitCase kAwaitCases[] = {
    {"NextFrame", [](FrameDriver& d) { return AwaitThenMark(d, NextFrame()); }, 0, 0, 9,
     "f1.update"},
    {"NextFrameFromUpdateHook", [](FrameDriver& d) { return AwaitThenMark(d, NextFrame()); }, 1, 0,
     9, "f2.update"},
    {"NextFrameWhileFrozen", [](FrameDriver& d) { return AwaitThenMark(d, NextFrame()); }, 0, 5, 9,
     "f1.update"},
    {"Seconds", [](FrameDriver& d) { return AwaitThenMark(d, WaitForSeconds(0.25f)); }, 0, 0, 9,
     "f3.update"},
    {"SecondsFromUpdateHook",
     [](FrameDriver& d) { return AwaitThenMark(d, WaitForSeconds(0.25f)); }, 1, 0, 9, "f4.update"},
    {"SecondsCountScaledTimeOnly",
     [](FrameDriver& d) { return AwaitThenMark(d, WaitForSeconds(0.25f)); }, 0, 3, 9, "f6.update"},
    {"RealtimeRunsWhileFrozen",
     [](FrameDriver& d) { return AwaitThenMark(d, WaitForSecondsRealtime(0.25f)); }, 0, 9, 9,
     "f3.update"},
    {"FixedUpdate", [](FrameDriver& d) { return AwaitThenMark(d, WaitForFixedUpdate()); }, 0, 0, 9,
     "f1.fixed"},
    {"FixedUpdateFromUpdateHook",
     [](FrameDriver& d) { return AwaitThenMark(d, WaitForFixedUpdate()); }, 1, 0, 9, "f2.fixed"},
    {"FixedUpdateWaitsForAStep",
     [](FrameDriver& d) { return AwaitThenMark(d, WaitForFixedUpdate()); }, 0, 2, 9, "f3.fixed"},
    {"EndOfFrame", [](FrameDriver& d) { return AwaitThenMark(d, WaitForEndOfFrame()); }, 2, 0, 9,
     "f2.end"},
    {"WaitUntil", [](FrameDriver& d) { return AwaitThenMark(d, UntilFlag(d)); }, 0, 0, 2,
     "f2.update"},
    {"WaitUntilAlreadyTrue", [](FrameDriver& d) { return AwaitThenMark(d, UntilFlag(d)); }, 0, 0, 0,
     "start"},
    {"WaitWhile",
     [](FrameDriver& d) { return AwaitThenMark(d, WaitWhile([p = &d] { return !p->flag; })); }, 0,
     0, 3, "f3.update"},
    {"RoutineHandle",
     [](FrameDriver& d) {
         // The inner routine is started first and so comes earlier in the update pass. It ends
         // when the flag is set in frame 2, and the outer one continues within that same pass.
         return AwaitHandleThenMark(d, d.scheduler.Start(nullptr, Await(UntilFlag(d))));
     },
     0, 0, 2, "f2.update"},
    {"EndedRoutineHandle",
     [](FrameDriver& d) {
         // The flag is already set when this row's routine is made, so the inner routine finishes
         // inside Start and awaiting its handle does not suspend.
         return AwaitHandleThenMark(d, d.scheduler.Start(nullptr, Await(UntilFlag(d))));
     },
     0, 0, 0, "start"},
    {"NullRoutineHandle", [](FrameDriver& d) { return AwaitHandleThenMark(d, {}); }, 0, 0, 9,
     "start"},
    {"AsyncOperation", [](FrameDriver& d) { return AwaitOperationThenMark(d, d.operation); }, 0, 0,
     2, "f2.update"},
    {"AsyncOperationAlreadyDone",
     [](FrameDriver& d) { return AwaitOperationThenMark(d, d.operation); }, 0, 0, 0, "start"},
};

class RoutineAwaitTest : public testing::TestWithParam<AwaitCase> {};

TEST_P(RoutineAwaitTest, ResumesOnceAtTheRightPass) {
    const AwaitCase& c = GetParam();
    FrameDriver d;
    FakeOwner owner;
    // Fires both kinds of event at once; each case listens to one of them at most.
    auto event = [&] {
        d.flag = true;
        d.operation->Complete();
    };
    // Must come before the routine starts, because the rows with event frame 0 expect the awaited
    // thing to be finished already.
    if (c.eventFrame == 0)
        event();
    if (c.startFrame == 0)
        d.scheduler.Start(&owner, c.make(d));
    // Frames count from 1, so the value 0 in a row never matches here and such cases are not
    // started or triggered twice.
    d.updateHook = [&](std::int64_t frame) {
        if (frame == c.startFrame)
            d.scheduler.Start(&owner, c.make(d));
        if (frame == c.eventFrame)
            event();
    };
    // The latest expected resumption is in frame 6. The remaining frames would reveal a routine
    // that resumes a second time.
    for (int frame = 1; frame <= 8; ++frame) {
        d.timeScale = frame <= c.frozenUntil ? 0 : 1;
        d.Frame();
    }
    // Comparing the whole trace with a single entry checks both the pass and that the routine
    // resumed exactly once.
    EXPECT_EQ(d.trace, Trace{c.resumedAt});
    EXPECT_EQ(d.scheduler.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Awaits, RoutineAwaitTest, testing::ValuesIn(kAwaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Order and nesting -----------------------------------------------------------------------

Routine Spawner(FrameDriver& d) {
    co_await NextFrame();
    d.Mark("A");
    // Its wait is already over, but a routine started during a pass waits for the next one.
    d.scheduler.Start(nullptr, AwaitThenMark(d, WaitForSeconds(0), "C"));
}

TEST(RoutineSchedulerTest, ResumesInStartOrderAndStartsDuringAPassWaitForTheNext) {
    FrameDriver d;
    d.scheduler.Start(nullptr, Spawner(d));
    d.scheduler.Start(nullptr, Loop(d, "B", 2));
    d.Frames(2);
    // In frame 1 A starts C, whose zero wait is already due, but C is left for frame 2. There it
    // runs after B, which was started earlier.
    EXPECT_EQ(d.trace, (Trace{"A@f1.update", "B@f1.update", "B@f2.update", "C@f2.update"}));
}

// The co_return is what makes this function a coroutine, although it never suspends.
Routine Instant(FrameDriver& d) {
    d.Mark("instant");
    co_return;
}

Routine Grandchild(FrameDriver& d) {
    d.Mark("grandchild begins");
    co_await NextFrame();
    d.Mark("grandchild ends");
}

Routine Child(FrameDriver& d) {
    d.Mark("child begins");
    co_await Grandchild(d);
    d.Mark("child ends");
}

Routine Parent(FrameDriver& d) {
    d.Mark("parent begins");
    co_await Child(d);
    d.Mark("parent resumes");
    co_await Instant(d);
    d.Mark("parent ends");
}

TEST(RoutineSchedulerTest, NestedRoutinesRunAtOnceAndHandBackInTheSamePass) {
    FrameDriver d;
    // Start runs the parent, its child and the grandchild in one go, down to the first await that
    // really suspends, and only then returns.
    d.scheduler.Start(nullptr, Parent(d));
    d.scheduler.Start(nullptr, Loop(d, "later", 1));
    EXPECT_EQ(d.trace,
              (Trace{"parent begins@start", "child begins@start", "grandchild begins@start"}));
    // The parent with everything nested in it counts as one routine, and the loop is the second.
    EXPECT_EQ(d.scheduler.Count(), 2u);
    d.trace.clear();
    d.Frame();
    // One resumption of the grandchild unwinds the whole chain. The awaited Instant does not
    // suspend either, so the parent is finished before the next routine gets its turn.
    EXPECT_EQ(d.trace, (Trace{"grandchild ends@f1.update", "child ends@f1.update",
                              "parent resumes@f1.update", "instant@f1.update",
                              "parent ends@f1.update", "later@f1.update"}));
    EXPECT_EQ(d.scheduler.Count(), 0u);
}

TEST(RoutineSchedulerTest, RoutineWithoutSuspensionFinishesInsideStart) {
    FrameDriver d;
    const CoroutineHandle handle = d.scheduler.Start(nullptr, Instant(d));
    EXPECT_EQ(d.trace, Trace{"instant@start"});
    // A handle that converts to true only says that a routine was started; IsRunning tells whether
    // it is still going.
    EXPECT_TRUE(handle);
    EXPECT_FALSE(d.scheduler.IsRunning(handle));
    EXPECT_EQ(d.scheduler.Count(), 0u);
    EXPECT_FALSE(d.scheduler.Start(nullptr, Routine{})); // nothing to run
}

TEST(RoutineSchedulerTest, SkipsRoutinesOfOwnersThatMayNotRun) {
    FrameDriver d;
    FakeOwner owner;
    // The wait is over at 0.15 s, which is during the pause. Time keeps counting for a paused
    // owner's routine, so it resumes in the first pass after the pause instead of waiting afresh.
    d.scheduler.Start(&owner, AwaitThenMark(d, WaitForSeconds(0.15f)));
    owner.mayRun = false;
    d.Frames(3);
    EXPECT_TRUE(d.trace.empty());
    owner.mayRun = true;
    d.Frame();
    EXPECT_EQ(d.trace, Trace{"f4.update"});
}

// --- Stopping --------------------------------------------------------------------------------

Routine SelfStopper(FrameDriver& d) {
    Guard guard{d, "self"};
    co_await NextFrame();
    // Stopping the routine that is executing cannot destroy its frame at once. The handle stops
    // counting as running right away, while the code carries on to its next await.
    d.scheduler.Stop(d.handle);
    d.Mark(d.scheduler.IsRunning(d.handle) ? "still running" : "stopped");
    co_await CoroutineHandle{}; // would not suspend, but a stopped routine ends here
    d.Mark("never");
}

TEST(RoutineStopTest, StopFromInsideEndsAtTheNextAwait) {
    FrameDriver d;
    // The handle is stored after Start returns, which is early enough because the routine reads it
    // only in frame 1.
    d.handle = d.scheduler.Start(nullptr, SelfStopper(d));
    d.Frames(2);
    EXPECT_EQ(d.trace, (Trace{"stopped@f1.update", "self destroyed@f1.update"}));
    EXPECT_EQ(d.scheduler.Count(), 0u);
}

Routine DisablesItsOwner(FrameDriver& d, FakeOwner& owner) {
    Guard guard{d, "disabler"};
    co_await NextFrame();
    // What the world does when a routine deactivates its own object.
    owner.mayRun = false;
    // The caller's suspended siblings are destroyed inside this call, while the caller itself is
    // only marked and ends at its next await. That is why "sibling destroyed" precedes "disabler
    // goes on" in the trace.
    d.scheduler.StopAll(&owner);
    d.Mark("disabler goes on");
    co_await NextFrame();
    d.Mark("never");
}

// The predicate is never true, so this routine ends only by being stopped or by its scheduler's
// destruction.
Routine Idle(FrameDriver& d, std::string name) {
    Guard guard{d, std::move(name)};
    co_await WaitUntil([] { return false; });
}

TEST(RoutineStopTest, StopAllWhileOneOfTheOwnersRoutinesRuns) {
    FrameDriver d;
    FakeOwner owner;
    FakeOwner other("Other on 'Obj'");
    d.scheduler.Start(&owner, DisablesItsOwner(d, owner));
    d.scheduler.Start(&owner, Idle(d, "sibling"));
    // Belongs to a different owner and must survive the first StopAll, which leaves a count of 1.
    d.scheduler.Start(&other, Idle(d, "other"));
    d.Frame();
    EXPECT_EQ(d.trace, (Trace{"sibling destroyed@f1.update", "disabler goes on@f1.update",
                              "disabler destroyed@f1.update"}));
    EXPECT_EQ(d.scheduler.Count(), 1u);
    d.scheduler.StopAll(&other);
    EXPECT_EQ(d.trace.back(), "other destroyed@f1.after");
    EXPECT_EQ(d.scheduler.Count(), 0u);
}

Routine ChildStoppingItsParent(FrameDriver& d, bool finishAfterStop) {
    Guard guard{d, "child"};
    co_await NextFrame();
    // The handle names the outermost routine, so the child is stopping the chain that it is itself
    // running in.
    d.scheduler.Stop(d.handle);
    d.Mark("child goes on");
    // Both ways out must give the same trace. Returning normally would usually resume the parent,
    // but a stopped parent must not continue.
    if (finishAfterStop)
        co_return;
    co_await NextFrame();
    d.Mark("never");
}

// The child routine is passed by value, so the parent's frame owns it and destroying the parent
// destroys the child too. In each test that uses this, the parent is stopped or destroyed before
// it could resume.
Routine ParentOf(FrameDriver& d, Routine child) {
    Guard guard{d, "parent"};
    co_await std::move(child);
    d.Mark("never");
}

TEST(RoutineStopTest, ChildStoppingItsParentEndsBothOnceBackInTheScheduler) {
    for (const bool finishAfterStop : {false, true}) {
        SCOPED_TRACE(finishAfterStop ? "child finishes" : "child suspends");
        FrameDriver d;
        d.handle =
            d.scheduler.Start(nullptr, ParentOf(d, ChildStoppingItsParent(d, finishAfterStop)));
        d.Frames(2);
        EXPECT_EQ(d.trace, (Trace{"child goes on@f1.update", "child destroyed@f1.update",
                                  "parent destroyed@f1.update"}));
        EXPECT_EQ(d.scheduler.Count(), 0u);
    }
}

TEST(RoutineStopTest, StoppingAParentDestroysItsSuspendedChildFirst) {
    FrameDriver d;
    const CoroutineHandle parent =
        d.scheduler.Start(nullptr, ParentOf(d, AwaitThenMark(d, NextFrame(), "child")));
    // The routine is suspended at this point, so its frame goes during the call, still in the
    // "start" pass. The child here has no guard and leaves no entry.
    d.scheduler.Stop(parent);
    EXPECT_FALSE(d.scheduler.IsRunning(parent));
    EXPECT_EQ(d.trace, Trace{"parent destroyed@start"});
    d.Frame();
    EXPECT_EQ(d.trace.size(), 1u); // the child never resumed

    d.trace.clear();
    d.scheduler.Start(nullptr, ParentOf(d, Idle(d, "child")));
    d.scheduler.Stop(CoroutineHandle{}); // harmless
    // A null owner is matched like any other, so this ends the routine started with nullptr above.
    // The guarded child shows that it is destroyed before its parent.
    d.scheduler.StopAll(nullptr);
    EXPECT_EQ(d.trace, (Trace{"child destroyed@f1.after", "parent destroyed@f1.after"}));
}

TEST(RoutineStopTest, DestroyingTheSchedulerDestroysSuspendedFrames) {
    FrameDriver d;
    {
        // A second scheduler in its own scope is destroyed while the driver and its trace are
        // still alive, so the entries can be checked afterwards.
        RoutineScheduler scheduler(&d.clock);
        scheduler.Start(nullptr, ParentOf(d, Idle(d, "child")));
        scheduler.Start(nullptr, Idle(d, "other"));
    }
    EXPECT_EQ(d.trace,
              (Trace{"child destroyed@start", "parent destroyed@start", "other destroyed@start"}));
}

// --- Exceptions ------------------------------------------------------------------------------

Routine ThrowsAfterASuspension(FrameDriver& d) {
    Guard guard{d, "thrower"};
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// The co_return is never reached, but without it this would be an ordinary function that throws
// straight at its caller before Start is even called.
Routine ThrowsAtOnce(FrameDriver& d) {
    Guard guard{d, "thrower"};
    throw std::runtime_error("boom");
    co_return;
}

Routine BoomAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// The exception begins in the child and has to pass through this frame, whose guard must still be
// destroyed. The test expects a single log line, not one for each level.
Routine ThrowsInAChild(FrameDriver& d) {
    Guard guard{d, "thrower"};
    co_await BoomAfterAFrame();
    d.Mark("never");
}

Routine PredicateThrowsInAPass(FrameDriver& d) {
    Guard guard{d, "thrower"};
    // The first check, made when the wait is awaited, returns false and lets the routine suspend;
    // the second one throws from inside the scheduler's pass. The lambda is mutable because it
    // counts its own calls.
    co_await WaitUntil([calls = 0]() mutable -> bool {
        if (++calls > 1)
            throw std::runtime_error("boom");
        return false;
    });
    d.Mark("never");
}

struct ThrowCase {
    const char* name;
    Routine (*make)(FrameDriver&);
};

class RoutineExceptionTest : public testing::TestWithParam<ThrowCase> {};

TEST_P(RoutineExceptionTest, IsLoggedWithTheOwnerAndEndsOnlyThatRoutine) {
    FrameDriver d;
    FakeOwner owner("Ship on 'Player'");
    CaptureSink log;
    // The capture must be in place before Start, since one of the cases throws and is logged
    // during that call.
    ScopedSink capture(log);
    const CoroutineHandle thrower = d.scheduler.Start(&owner, GetParam().make(d));
    // Started after the thrower, this loop shows that the rest of the pass and the following frame
    // still run.
    d.scheduler.Start(nullptr, Loop(d, "next", 2));
    d.Frames(2);
    EXPECT_EQ(log.Lines(), Trace{"Exception in routine of Ship on 'Player': boom"});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(d.scheduler.IsRunning(thrower));
    ASSERT_EQ(d.trace.size(), 3u);
    // Only the beginning is compared, because the pass varies by case: "start" for the routine
    // that throws at once, "f1.update" for the others.
    EXPECT_EQ(d.trace[0].rfind("thrower destroyed@", 0), 0u) << d.trace[0];
    EXPECT_EQ(d.trace[1], "next@f1.update");
    EXPECT_EQ(d.trace[2], "next@f2.update");
}

INSTANTIATE_TEST_SUITE_P(Throws, RoutineExceptionTest,
                         testing::Values(ThrowCase{"AfterASuspension", ThrowsAfterASuspension},
                                         ThrowCase{"BeforeTheFirstSuspension", ThrowsAtOnce},
                                         ThrowCase{"InANestedChild", ThrowsInAChild},
                                         ThrowCase{"InAWaitPredicate", PredicateThrowsInAPass}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Async operations ------------------------------------------------------------------------

TEST(AsyncOperationTest, CompleteFiresEachCallbackOnce) {
    // Callbacks run in the order they were registered. The one added during completion runs on the
    // spot, ahead of the second, and a second Complete calls nothing again.
    auto operation = std::make_shared<AsyncOperation>();
    Trace calls;
    operation->OnCompleted([&](AsyncOperation& op) {
        // Progress is already full when callbacks run, although 0.5 was the last value set.
        // std::to_string prints six decimals, hence "1.000000".
        calls.push_back("first " + std::to_string(op.progress()));
        // Registered while completing: the operation is done, so it runs at once.
        op.OnCompleted([&](AsyncOperation&) { calls.push_back("registered inside"); });
    });
    operation->OnCompleted([&](AsyncOperation& op) {
        calls.push_back(op.isDone() ? "second done" : "second not done");
    });
    operation->SetProgress(0.5f);
    EXPECT_TRUE(calls.empty());
    operation->Complete();
    operation->Complete();
    operation->OnCompleted([&](AsyncOperation&) { calls.push_back("after"); });
    EXPECT_EQ(calls, (Trace{"first 1.000000", "registered inside", "second done", "after"}));
}

TEST(AsyncOperationTest, ProgressIsClampedAndStaysFullOnceDone) {
    AsyncOperation operation;
    operation.SetProgress(1.5f);
    EXPECT_EQ(operation.progress(), 1.0f);
    // Full progress is not completion; only Complete makes the operation done.
    EXPECT_FALSE(operation.isDone());
    operation.SetProgress(-1.0f);
    EXPECT_EQ(operation.progress(), 0.0f);
    operation.SetProgress(0.9f);
    EXPECT_EQ(operation.progress(), 0.9f);
    operation.Complete();
    // Once the operation is done, later progress values are ignored and it stays at 1.
    operation.SetProgress(0.2f);
    EXPECT_EQ(operation.progress(), 1.0f);
    EXPECT_TRUE(operation.isDone());
}

TEST(AsyncOperationTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    AsyncOperation operation;
    bool secondRan = false;
    operation.OnCompleted([](AsyncOperation&) { throw std::runtime_error("load failed"); });
    operation.OnCompleted([&](AsyncOperation&) { secondRan = true; });
    CaptureSink log;
    ScopedSink capture(log);
    // The exception must not leave this call, or the second callback would be skipped and the test
    // would fail here.
    operation.Complete();
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Exception in completion callback of an async operation: load failed"));
    EXPECT_TRUE(secondRan);
}

// --- Invokes ---------------------------------------------------------------------------------

class InvokeSchedulerTest : public testing::Test {
protected:
    // The label is copied into the returned function, which runs long after this call has
    // returned.
    std::function<void()> Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Sets an absolute time, so a test can jump over several due times or run twice at the same
    // instant.
    void RunAt(double time) {
        clock.time = time;
        invokes.RunDue();
    }

    RoutineClock clock;
    FakeOwner owner;
    Trace calls;
    // Declared last so that it is destroyed before the clock and the owner it points to.
    InvokeScheduler invokes{&clock};
};

TEST_F(InvokeSchedulerTest, RunsInDueOrderWithTiesInSchedulingOrderAndCatchesUp) {
    invokes.Invoke(&owner, "late", Record("late"), 0.75);
    invokes.Invoke(&owner, "early", Record("early"), 0.25);
    invokes.Invoke(&owner, "tie1", Record("tie1"), 0.5);
    invokes.InvokeRepeating(&owner, "rep", Record("rep"), 0.5, 0.25);
    invokes.Invoke(&owner, "tie2", Record("tie2"), 0.5);
    RunAt(0.2);
    EXPECT_TRUE(calls.empty());
    // Everything overdue runs in one call, ordered by due time: 0.25 early; 0.5 tie1, rep, tie2;
    // 0.75 late, rep; 1.0 rep. Multiples of 0.25 are exact in binary, so the ties really are
    // equal.
    RunAt(1.0);
    // rep's repeat at 0.75 was scheduled after "late", so it follows it.
    EXPECT_EQ(calls, (Trace{"early", "tie1", "rep", "tie2", "late", "rep", "rep"}));
    calls.clear();
    // At an unchanged time nothing is repeated, because the next call is due at 1.25.
    RunAt(1.0);
    EXPECT_TRUE(calls.empty());
    RunAt(1.25);
    EXPECT_EQ(calls, Trace{"rep"});
    EXPECT_TRUE(invokes.IsInvoking(&owner, "rep"));
    EXPECT_FALSE(invokes.IsInvoking(&owner, "late"));
    EXPECT_EQ(invokes.Count(), 1u);
}

TEST_F(InvokeSchedulerTest, InvokesScheduledByACallWaitForTheNextRunDue) {
    invokes.Invoke(
        &owner, "first",
        [&] {
            calls.push_back("first");
            invokes.Invoke(&owner, "zero", Record("zero"), 0);
        },
        0);
    // The lambda refers to this variable to schedule itself again, so the variable has to outlive
    // the last run. If the new zero-delay invoke ran in the same RunDue, that call would never
    // finish.
    std::function<void()> again = [&] {
        calls.push_back("again");
        invokes.Invoke(&owner, "again", again, 0); // reschedules itself
    };
    invokes.Invoke(&owner, "again", again, 0);
    // An interval of 0 means once per RunDue, not an endless loop inside one.
    invokes.InvokeRepeating(&owner, "everyRun", Record("everyRun"), 0, 0);
    RunAt(0);
    EXPECT_EQ(calls, (Trace{"first", "again", "everyRun"}));
    calls.clear();
    RunAt(0);
    EXPECT_EQ(calls, (Trace{"zero", "again", "everyRun"}));
}

TEST_F(InvokeSchedulerTest, CallsMayCancelOthersAndThemselves) {
    FakeOwner other("Other on 'Obj'");
    invokes.InvokeRepeating(
        &owner, "selfCancel",
        [&] {
            calls.push_back("selfCancel");
            EXPECT_TRUE(invokes.IsInvoking(&owner, "selfCancel"));
            // A repeating invoke still counts as scheduled during its own call, which lets it
            // cancel itself. Without this it would be called about ten times by the time 1.
            invokes.CancelInvoke(&owner, "selfCancel");
            EXPECT_FALSE(invokes.IsInvoking(&owner, "selfCancel"));
        },
        0.1, 0.1);
    invokes.Invoke(
        &owner, "cancelsOthers",
        [&] {
            calls.push_back("cancelsOthers");
            invokes.CancelInvoke(&other);
            // The victim is due at the same time and later in the same run, so cancelling has to
            // reach calls that are already due.
            invokes.CancelInvoke(&owner, "victim");
        },
        0.2);
    invokes.Invoke(&owner, "victim", Record("victim"), 0.2);
    invokes.Invoke(&other, "otherVictim", Record("otherVictim"), 0.3);
    invokes.Invoke(&owner, "survivor", Record("survivor"), 0.3);
    RunAt(1);
    EXPECT_EQ(calls, (Trace{"selfCancel", "cancelsOthers", "survivor"}));
    EXPECT_FALSE(invokes.IsInvoking(&owner));
    EXPECT_FALSE(invokes.IsInvoking(&other));
    EXPECT_EQ(invokes.Count(), 0u);
}

TEST_F(InvokeSchedulerTest, CancelOutsideRunDue) {
    FakeOwner other("Other on 'Obj'");
    invokes.Invoke(&owner, "a", Record("a"), 0.1);
    invokes.InvokeRepeating(&owner, "b", Record("b"), 0.1, 0.1);
    invokes.Invoke(&other, "a", Record("other a"), 0.1);
    // Names are matched per owner: the other owner also has an "a", and that one must remain.
    invokes.CancelInvoke(&owner, "a");
    EXPECT_FALSE(invokes.IsInvoking(&owner, "a"));
    EXPECT_TRUE(invokes.IsInvoking(&owner, "b"));
    EXPECT_TRUE(invokes.IsInvoking(&other, "a"));
    invokes.CancelInvoke(&owner);
    EXPECT_FALSE(invokes.IsInvoking(&owner));
    RunAt(1);
    EXPECT_EQ(calls, Trace{"other a"});
}

TEST_F(InvokeSchedulerTest, SkippedInvokesStayDueAndRepeatsDoNotBurst) {
    invokes.Invoke(&owner, "once", Record("once"), 0.1);
    invokes.InvokeRepeating(&owner, "rep", Record("rep"), 0.1, 0.25);
    owner.mayRun = false;
    // Runs while the owner is paused drop nothing. Both invokes are overdue from 0.1 s and simply
    // stay so.
    RunAt(0.5);
    RunAt(2.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(invokes.IsInvoking(&owner, "once"));
    owner.mayRun = true;
    RunAt(2.0);
    EXPECT_EQ(calls, (Trace{"once", "rep"})); // one call for all the missed periods
    calls.clear();
    // Counting on from 0.1 s in steps of 0.25 s would give a call at 2.1 s, and it would show
    // here. The next one comes 0.25 s after the late call instead, at 2.25 s.
    RunAt(2.2);
    EXPECT_TRUE(calls.empty());
    RunAt(2.25);
    EXPECT_EQ(calls, Trace{"rep"}); // the cadence restarted at 2.0
}

TEST_F(InvokeSchedulerTest, ExceptionsAreLoggedAndTheScheduleGoesOn) {
    invokes.InvokeRepeating(
        &owner, "boom", [] { throw std::runtime_error("bad"); }, 0.5, 0.5);
    invokes.Invoke(&owner, "after", Record("after"), 0.5);
    CaptureSink log;
    ScopedSink capture(log);
    RunAt(0.5);
    RunAt(1.0);
    // The throwing call runs before "after" at 0.5 s and must not keep it from running in the same
    // RunDue.
    EXPECT_EQ(calls, Trace{"after"});
    const std::string line = "Exception in invoke 'boom' of Fake on 'Obj': bad";
    EXPECT_EQ(log.Lines(), (Trace{line, line})); // the repeat goes on
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(InvokeSchedulerTest, CallThatDestroysItsOwnerAndThrows) {
    auto doomed = std::make_unique<FakeOwner>("Doomed on 'Obj'");
    // Kept separately because the call still needs the address to cancel with, and the unique
    // pointer is emptied below.
    IRoutineOwner* doomedOwner = doomed.get();
    invokes.InvokeRepeating(
        doomedOwner, "selfDestruct",
        [&] {
            // What the world does when a behaviour is destroyed at once.
            invokes.CancelInvoke(doomedOwner);
            // From here on the owner no longer exists, yet the expected log line contains its
            // name. The name therefore has to be fetched before the call, not when the exception
            // arrives.
            doomed.reset();
            throw std::runtime_error("after destruction");
        },
        0, 1);
    invokes.Invoke(&owner, "next", Record("next"), 0);
    CaptureSink log;
    ScopedSink capture(log);
    RunAt(0);
    EXPECT_EQ(log.Lines(),
              Trace{"Exception in invoke 'selfDestruct' of Doomed on 'Obj': after destruction"});
    EXPECT_EQ(calls, Trace{"next"});
    EXPECT_FALSE(invokes.IsInvoking(doomedOwner));
}

} // namespace
} // namespace engine
