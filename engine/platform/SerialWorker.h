#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// One background thread that runs tasks in the order they were queued: the file work of the
// platform services, kept off the main thread and in call order.
class SerialWorker {
public:
    using Task = std::function<void()>;

    // `name` appears in the log line of a task that throws.
    explicit SerialWorker(std::string name);
    // Runs the tasks still queued, then joins the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Any thread. An exception escaping a task is logged and the next task runs.
    void Run(Task task);
    // Blocks until every task queued before the call has finished. Not from inside a task.
    void Wait();

private:
    void Loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace engine
