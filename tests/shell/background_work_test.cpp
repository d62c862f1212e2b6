#include "platform/BackgroundWork.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

namespace quibbler {
namespace {

// Every thread of the shared pool held on a gate until the test opens it (or, should the
// test wait for a pool thread after all, a generous deadline does): work started
// meanwhile waits in the pool's queue.
class BusyPool {
public:
    BusyPool() : count_(backgroundThreadCount()), started_(count_)
    {
        for (int i = 0; i < count_; ++i)
            held_.push_back(startInBackground([this] {
                started_.count_down();
                gate_.wait();
            }));
        started_.wait();
    }
    ~BusyPool() { open(); }
    void open()
    {
        if (!opened_.exchange(true))
            gate_.count_down();
    }

private:
    int count_;
    std::latch started_;
    std::latch gate_{1};
    std::atomic<bool> opened_{false};
    std::vector<BackgroundWork<void>> held_;
    std::jthread deadline_{[this](const std::stop_token& stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(30), [] { return false; });
        open();
    }};
};

TEST(BackgroundWork, WorkNoPoolThreadTookUpIsRunByTheThreadThatWaits)
{
    // A picture decoder waits for its helpers on a pool thread: with every thread busy,
    // waiting must not depend on one coming free.
    BusyPool busy;
    QThread* waitedOn = nullptr;
    BackgroundWork<void> waited = startInBackground([&waitedOn] { waitedOn = QThread::currentThread(); });
    waited.wait();
    EXPECT_EQ(waitedOn, QThread::currentThread());
    QThread* takenOn = nullptr;
    BackgroundWork<int> taken = startInBackground([&takenOn] {
        takenOn = QThread::currentThread();
        return 7;
    });
    EXPECT_EQ(taken.take(), 7);
    EXPECT_EQ(takenOn, QThread::currentThread());
    EXPECT_FALSE(taken.hasWork());
}

TEST(BackgroundWork, HandleWaitsForItsWorkWhenItGoesOrIsGivenOther)
{
    std::atomic<int> finished{0};
    std::latch firstGate(1);
    std::latch secondGate(1);
    {
        BackgroundWork<void> first = startInBackground([&] {
            firstGate.wait();
            finished.fetch_add(1);
        });
        BackgroundWork<void> moved = std::move(first);  // the work goes with the handle
        EXPECT_FALSE(first.hasWork());
        firstGate.count_down();
        moved = startInBackground([&] {
            secondGate.wait();
            finished.fetch_add(1);
        });
        EXPECT_EQ(finished.load(), 1) << "given other work, the handle waited for the first";
        secondGate.count_down();
    }
    EXPECT_EQ(finished.load(), 2) << "going, the handle waited for its work";
}

TEST(BackgroundWork, AFailureComesOutWhereTheResultIsTaken)
{
    BackgroundWork<int> failing = startInBackground([]() -> int { throw std::runtime_error("no picture"); });
    EXPECT_ANY_THROW(failing.take());
    // A handle whose failure no one takes goes quietly.
    const BackgroundWork<void> untaken = startInBackground([] { throw std::runtime_error("no picture"); });
}

} // namespace
} // namespace quibbler
