#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// Hands work from other threads (advert SDK callbacks, file workers) to the main thread.
// Post may be called from any thread; RunPending runs on the main thread, once a frame (the
// platform system does it before the frame's physics steps and updates).
class MainThreadDispatcher {
public:
    using Action = std::function<void()>;

    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Any thread. Empty actions are ignored.
    void Post(Action action);

    // Main thread. Runs the queued actions in the order they were posted, each outside the lock,
    // so an action may post again; what is posted while the queue runs also runs in this pass.
    // An exception escaping an action is logged and the remaining actions still run. A call from
    // inside an action does nothing. Answers how many actions ran.
    std::size_t RunPending();

    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<Action> queue_;
    bool running_ = false; // main thread only
};

} // namespace engine
