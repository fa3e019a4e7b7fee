#include "engine/core/AsyncOperation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/RoutineScheduler.h"
#include "engine/log/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(Callback callback) {
    if (!callback)
        return;
    if (done_) {
        Fire(callback);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
    if (done_ || std::isnan(progress))
        return;
    progress_ = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() {
    if (done_)
        return;
    progress_ = 1;
    done_ = true;
    // Taken out first: a callback registering another one sees the operation done and runs it
    // at once, and nothing here is fired twice.
    std::vector<Callback> callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (Callback& callback : callbacks)
        Fire(callback);
}

void AsyncOperation::Fire(Callback& callback) {
    try {
        callback(*this);
    } catch (...) {
        Log::Error("Exception in completion callback of an async operation: {0}",
                   detail::DescribeException(std::current_exception()));
    }
}

} // namespace engine
