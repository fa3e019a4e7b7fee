/*
 * A single thread takes tasks from the front of a locked queue and runs them unlocked, one after
 * another. wake_ tells it that there is work or a request to stop. idle_ tells Wait that the queue
 * has run dry.
 */
#include "engine/platform/SerialWorker.h"

#include <exception>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

SerialWorker::SerialWorker(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Loop(); });
}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SerialWorker::Run(Task task) {
    if (!task)
        return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialWorker::Wait() {
    std::unique_lock lock(mutex_);
    // A running task has already left the queue, so an empty queue alone does not mean finished;
    // busy_ covers that gap. Tasks queued during the wait can prolong it.
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void SerialWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
        if (tasks_.empty())
            return; // stopping, and everything queued has run
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error("[{0}] a background task failed: {1}", name_, e.what());
        } catch (...) {
            Log::Error("[{0}] a background task failed", name_);
        }
        lock.lock();
        busy_ = false;
        if (tasks_.empty())
            idle_.notify_all();
    }
}

} // namespace engine
