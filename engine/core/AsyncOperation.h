#pragma once

#include <functional>
#include <vector>

namespace engine {

// Progress and completion of long work (scene loads and the like), shared through
// std::shared_ptr between the producer and whoever waits: a routine can `co_await` it.
class AsyncOperation {
public:
    using Callback = std::function<void(AsyncOperation&)>;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }

    // Read by the producer: a scene load holds its activation while this is false.
    bool allowSceneActivation = true;
    int priority = 0;

    // Called once when the operation completes; at once when it already has. An exception
    // escaping a callback is logged and does not keep the others from running.
    void OnCompleted(Callback callback);

    // Producer side. Progress is clamped to [0, 1] and stays 1 once done. Complete fires the
    // callbacks once; the caller keeps the operation alive during the call.
    void SetProgress(float progress);
    void Complete();

private:
    void Fire(Callback& callback);

    float progress_ = 0;
    bool done_ = false;
    std::vector<Callback> callbacks_;
};

} // namespace engine
