/*
 * Actions from any thread collect in one locked queue, and the main thread drains it one action at
 * a time until it finds the queue empty.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <exception>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

void MainThreadDispatcher::Post(Action action) {
    if (!action)
        return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::RunPending() {
    if (running_)
        return 0;
    running_ = true;
    std::size_t ran = 0;
    for (;;) {
        // Declared inside the loop, so whatever an action captured is destroyed before the next
        // one is taken.
        Action action;
        {
            // The lock ends with this block; held during the action, a Post from inside it would
            // lock mutex_ twice on one thread.
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                break;
            action = std::move(queue_.front());
            queue_.pop_front();
        }
        ++ran;
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("[platform] a main-thread action failed: {0}", e.what());
        } catch (...) {
            Log::Error("[platform] a main-thread action failed");
        }
    }
    running_ = false;
    return ran;
}

std::size_t MainThreadDispatcher::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace engine
