#pragma once
// One thread that runs posted jobs one after another, in the order posted: the sound
// system opens and closes its output there, so that the user interface never waits for a
// device or a server.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quibbler {

class SerialWorker {
public:
    SerialWorker() = default;
    ~SerialWorker();  // runs what is still posted, then ends the thread
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues the job; false when no thread or memory could be had (the job did not run).
    bool post(std::function<void()> job) noexcept;
    // Returns once every job posted so far has run.
    void waitIdle() noexcept;

private:
    void run(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    std::jthread thread_;  // last: started on the first post, stopped and joined first
};

} // namespace quibbler
