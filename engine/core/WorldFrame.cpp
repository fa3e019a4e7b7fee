/*
 * Runs one frame in a fixed order: clocks and input, physics steps, updates, rendering, then
 * destruction and scene loads. Each phase sets the clock its hooks will read, starts the waiting
 * behaviours and dispatches over that phase's list. Behaviours that come alive during a dispatch
 * wait for a later one.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {
constexpr int kMaxStepsPerFrame = 8;
} // namespace

void World::SyncRoutineClock() {
    routineClock_.time = time_.time;
    routineClock_.realtime = time_.realtimeSinceStartup;
    routineClock_.frameCount = time_.frameCount;
}

// The size is read once, so behaviours added by a hook are not reached in this pass. Entries that
// are not live stay in the list and are counted for EndIteration. An exception ends only the hook
// that threw it.
template <auto Hook> void World::Dispatch(BehaviourList& list, const char* hookName) {
    list.BeginIteration();
    if (++dispatchCount_ == 0)
        ++dispatchCount_; // 0 means none
    dispatching_ = dispatchCount_;
    std::size_t dormant = 0;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list.at(i);
        if (!b)
            continue;
        if (!b->live_) {
            ++dormant;
            continue;
        }
        // Revive stamps the behaviour with the running dispatch's number, so one switched off and
        // on by an earlier hook is passed over even if its entry is still ahead.
        if (b->revivedIn_ == dispatching_)
            continue;
        try {
            (b->*Hook)();
        } catch (...) {
            ReportHookException(*b, hookName);
        }
    }
    dispatching_ = 0;
    list.EndIteration(dormant);
}

void World::Tick(double realDelta) {
    if (realDelta < 0)
        realDelta = 0;
    inTick_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    time_.realtimeSinceStartup += realDelta;
    // The cap comes before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5 s
    // advances game time by 0.2 s and the unscaled clocks by 0.5 s.
    const double gameDelta = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    const double frameTime = time_.time + gameDelta;

    for (auto& s : systems_)
        s->PollInput(*this);

    // Physics steps catch the fixed clock up with the game clock.
    accumulator_ += gameDelta;
    int steps = 0;
    const double fdt = time_.fixedDeltaTime;
    // The 1e-9 lets a step run when rounding leaves the accumulator a hair short. At a step of
    // 0.02, 0.05 s gives two steps and carries 0.01 over.
    while (fdt > 0 && accumulator_ + 1e-9 >= fdt && steps < kMaxStepsPerFrame) {
        accumulator_ -= fdt;
        ++steps;
        time_.fixedTime += fdt;
        time_.time = time_.fixedTime;
        time_.deltaTime = fdt;
        time_.inFixedStep = true;
        SyncRoutineClock();
        RunPendingStarts();
        Dispatch<&Behaviour::FixedUpdate>(lists_[0], "FixedUpdate");
        for (auto& s : systems_)
            s->SyncTransforms(*this);
        for (auto& s : systems_)
            s->StepPhysics(*this, static_cast<float>(fdt));
        for (auto& s : systems_)
            s->DispatchContacts(*this);
        routines_.RunFixedStepPass();
        time_.inFixedStep = false;
    }
    // Drops time the step limit left behind, so one slow frame does not burden the next ones: 0.3
    // s at 0.02 runs eight steps, and the remaining 0.14 becomes 0.02.
    if (steps == kMaxStepsPerFrame && accumulator_ > fdt)
        accumulator_ = fdt;
    if (accumulator_ < 0)
        accumulator_ = 0;

    // The steps above set time to the fixed clock; Update and all after it see the frame's own
    // time.
    time_.time = frameTime;
    time_.deltaTime = gameDelta;
    SyncRoutineClock();
    RunPendingStarts();
    Dispatch<&Behaviour::Update>(lists_[1], "Update");
    routines_.RunUpdatePass();
    invokes_.RunDue();
    Dispatch<&Behaviour::LateUpdate>(lists_[2], "LateUpdate");

    for (auto& s : systems_)
        s->Render(*this);

    routines_.RunEndOfFramePass();
    for (auto& s : systems_)
        s->EndOfFrame(*this);
    ProcessDestroyQueue();
    ProcessSceneLoads();
    // Whatever the scene loads queued for destruction goes in this frame too.
    ProcessDestroyQueue();
    inTick_ = false;
}

void World::SendApplicationPause(bool paused) {
    std::vector<Behaviour*> all;
    FindObjectsOfType(all);
    // A hook may destroy behaviours further on, so each is looked up again through its Ref just
    // before its call.
    std::vector<Ref<Behaviour>> refs(all.begin(), all.end());
    for (auto& ref : refs)
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) {
            CallHook(*b, &Behaviour::OnApplicationPause, "OnApplicationPause", paused);
        }
}

} // namespace engine
