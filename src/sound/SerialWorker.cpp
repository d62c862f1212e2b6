/*
 * Jobs pass through a queue under mutex_ to one thread, started by the first post(). changed_
 * carries both signals: work queued for run(), and work finished for waitIdle(). A job runs
 * unlocked, so busy_ stands for it once it has left the queue.
 */
#include "sound/SerialWorker.h"

#include <exception>
#include <utility>

namespace quibbler {

SerialWorker::~SerialWorker()
{
    waitIdle();
    if (thread_.joinable()) {
        thread_.request_stop();
        changed_.notify_all();
        thread_.join();
    }
}

bool SerialWorker::post(std::function<void()> job) noexcept
{
    try {
        const std::lock_guard lock{mutex_};
        jobs_.push_back(std::move(job));
    } catch (const std::exception&) {
        return false;
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
        } catch (const std::exception&) {
            const std::lock_guard lock{mutex_};
            jobs_.clear();  // nothing runs without the thread, and nothing may wait for it
            return false;
        }
    }
    changed_.notify_all();
    return true;
}

void SerialWorker::waitIdle() noexcept
{
    std::unique_lock lock{mutex_};
    // A job must not call this: busy_ stays set until that job returns, so the wait would never
    // end.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SerialWorker::run(const std::stop_token& stop)
{
    std::unique_lock lock{mutex_};
    for (;;) {
        // A stop request ends this wait too, but jobs still queued run before the thread returns.
        changed_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (jobs_.empty())
            return;  // stopped
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace quibbler
