#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace detail {

std::string DescribeException(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string DescribeOwner(const IRoutineOwner* owner) {
    return owner ? owner->RoutineOwnerName() : std::string("(no owner)");
}

} // namespace detail

namespace {

// Shared by every scheduler, so a handle from one world never matches a routine of another.
std::atomic<std::uint64_t> nextRoutineId{1};

// Ended task records kept for reuse; more than this are freed.
constexpr std::size_t kMaxSpareTasks = 256;

} // namespace

// Marks a call into the scheduler; ended tasks are only removed when the outermost call returns.
class RoutineScheduler::BusyScope {
public:
    explicit BusyScope(RoutineScheduler& scheduler) : scheduler_(scheduler) { ++scheduler_.busy_; }
    ~BusyScope() {
        if (--scheduler_.busy_ == 0 && scheduler_.dirty_)
            scheduler_.Compact();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    RoutineScheduler& scheduler_;
};

RoutineScheduler::RoutineScheduler(const RoutineClock* clock) : clock_(clock) {
    assert(clock_ != nullptr);
}

RoutineScheduler::~RoutineScheduler() {
    ++busy_; // no compaction: destructors of locals may still call in
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        Kill(*tasks_[i]);
}

CoroutineHandle RoutineScheduler::Start(IRoutineOwner* owner, Routine routine) {
    if (!routine)
        return {};
    BusyScope busy(*this);
    if (spare_.empty()) {
        tasks_.push_back(std::make_unique<Task>());
    } else {
        tasks_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    Task& task = *tasks_.back();
    task.scheduler = this;
    task.owner = owner;
    task.id = nextRoutineId.fetch_add(1, std::memory_order_relaxed);
    task.root = routine.Release();
    task.root.promise().task = &task;
    task.leaf = task.root;
    task.waiting = nullptr;
    task.exception = nullptr;
    task.stoppedOwnerName.clear();
    task.state = Task::State::Active;
    task.onStack = false;
    task.finished = false;
    ++liveCount_;
    if (owner)
        ++owner->liveRoutines_;
    Resume(task);
    return CoroutineHandle(task.id);
}

void RoutineScheduler::Stop(CoroutineHandle handle) {
    BusyScope busy(*this);
    if (Task* task = Find(handle); task && task->state == Task::State::Active)
        StopTask(*task);
}

void RoutineScheduler::StopAll(IRoutineOwner* owner) {
    if (owner && owner->liveRoutines_ == 0)
        return; // the common case on every deactivation: nothing to search for
    BusyScope busy(*this);
    // By index: destroying frames runs destructors that may start or stop routines.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& task = *tasks_[i];
        if (task.state == Task::State::Active && task.owner == owner)
            StopTask(task);
    }
}

bool RoutineScheduler::IsRunning(CoroutineHandle handle) const {
    const Task* task = Find(handle);
    return task && task->state == Task::State::Active;
}

void RoutineScheduler::RunUpdatePass() {
    RunPass(RoutinePass::Update);
}
void RoutineScheduler::RunFixedStepPass() {
    RunPass(RoutinePass::FixedStep);
}
void RoutineScheduler::RunEndOfFramePass() {
    RunPass(RoutinePass::EndOfFrame);
}

void RoutineScheduler::RunPass(RoutinePass pass) {
    BusyScope busy(*this);
    // Routines started during the pass land beyond `count` and wait for the next pass.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Task& task = *tasks_[i];
        if (task.state != Task::State::Active || task.onStack || !task.waiting ||
            task.waiting->pass() != pass)
            continue;
        if (task.owner && !task.owner->RoutinesMayRun())
            continue;
        bool ready = false;
        try {
            ready = task.waiting->IsSatisfied();
        } catch (...) {
            task.exception = std::current_exception();
            Settle(task);
            continue;
        }
        if (ready)
            Resume(task);
    }
}

void RoutineScheduler::Resume(Task& task) {
    task.waiting = nullptr;
    task.onStack = true;
    task.leaf.resume();
    task.onStack = false;
    Settle(task);
}

// After control came back from a routine: ends it if it finished, failed or was stopped.
void RoutineScheduler::Settle(Task& task) {
    if (task.exception) {
        const std::string what = detail::DescribeException(task.exception);
        task.exception = nullptr;
        Log::Error("Exception in routine of {0}: {1}", OwnerName(task), what);
        Kill(task);
    } else if (task.finished || task.state == Task::State::StopPending) {
        Kill(task);
    }
}

void RoutineScheduler::StopTask(Task& task) {
    if (!task.onStack) {
        Kill(task);
        return;
    }
    // Its frames are executing: they are destroyed once control is back in the scheduler. The
    // owner may be destroyed by then, so its name is taken now.
    task.stoppedOwnerName = OwnerName(task);
    task.state = Task::State::StopPending;
    --liveCount_;
    if (task.owner)
        --task.owner->liveRoutines_;
}

void RoutineScheduler::Kill(Task& task) {
    assert(!task.onStack);
    if (task.state == Task::State::Dead)
        return;
    if (task.state == Task::State::Active) {
        --liveCount_;
        if (task.owner)
            --task.owner->liveRoutines_;
    }
    task.state = Task::State::Dead;
    task.owner = nullptr;
    task.waiting = nullptr;
    task.leaf = {};
    dirty_ = true;
    // Destroying the root destroys nested children through the awaiters that own them. It is
    // done last: the destructors it runs may call back into the scheduler.
    if (Routine::Handle root = std::exchange(task.root, {}))
        root.destroy();
}

std::string RoutineScheduler::OwnerName(const Task& task) const {
    if (task.state == Task::State::StopPending)
        return task.stoppedOwnerName;
    return detail::DescribeOwner(task.owner);
}

RoutineScheduler::Task* RoutineScheduler::Find(CoroutineHandle handle) const {
    if (!handle)
        return nullptr;
    auto it = std::lower_bound(
        tasks_.begin(), tasks_.end(), handle.id(),
        [](const std::unique_ptr<Task>& task, std::uint64_t id) { return task->id < id; });
    return it != tasks_.end() && (*it)->id == handle.id() ? it->get() : nullptr;
}

void RoutineScheduler::Compact() {
    dirty_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->state == Task::State::Dead) {
            if (spare_.size() < kMaxSpareTasks)
                spare_.push_back(std::move(tasks_[i]));
        } else {
            if (kept != i)
                tasks_[kept] = std::move(tasks_[i]);
            ++kept;
        }
    }
    tasks_.resize(kept);
}

} // namespace engine
