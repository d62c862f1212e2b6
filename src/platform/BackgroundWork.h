#pragma once
// Work of start-up and of picture decoding run on Qt's shared thread pool, and the
// handle that waits for it.
//
// The pool keeps a thread for a while after its work, so the read-aheads of start-up
// and the picture decoders share a few threads instead of each starting its own. A
// handle waits for its work when it goes or is given other work; work no thread of the
// pool has taken up by then is run by the waiting thread itself, so a pool whose
// threads are all busy (a decoder waiting for its helpers on a pool thread, say) never
// holds the waiter back. The application object waits for the pool's threads when it
// goes, and the pool itself ends them where there is none, so nothing is left running
// at exit.

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <type_traits>
#include <utility>

namespace quibbler {

template <typename Result>
class BackgroundWork {
public:
    BackgroundWork() = default;  // no work: waiting returns at once
    explicit BackgroundWork(QFuture<Result> running) : running_(std::make_unique<QFuture<Result>>(std::move(running)))
    {}
    BackgroundWork(BackgroundWork&& other) noexcept = default;
    BackgroundWork& operator=(BackgroundWork&& other) noexcept
    {
        if (this != &other) {
            finish();
            running_ = std::move(other.running_);
        }
        return *this;
    }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    ~BackgroundWork() { finish(); }

    bool hasWork() const { return running_ != nullptr; }

    // Waits for the work; an exception it ended with comes out here.
    void wait()
    {
        if (running_)
            running_->waitForFinished();
    }

    // Waits for the work and gives its result; the handle is empty afterwards.
    Result take() requires(!std::is_void_v<Result>)
    {
        Result result = running_->takeResult();
        running_.reset();
        return result;
    }

private:
    void finish() noexcept
    {
        try {
            wait();
        } catch (...) {
            // A result no one takes: the exception it ended with goes with it.
        }
        running_.reset();
    }

    std::unique_ptr<QFuture<Result>> running_;
};

// Starts the work (a function object taking nothing) on the shared pool.
template <typename Work>
auto startInBackground(Work&& work)
{
    using Result = std::invoke_result_t<std::decay_t<Work>>;
    return BackgroundWork<Result>(QtConcurrent::run(QThreadPool::globalInstance(), std::forward<Work>(work)));
}

// How many pieces of work the shared pool runs at once (at least one).
inline int backgroundThreadCount() { return QThreadPool::globalInstance()->maxThreadCount(); }

} // namespace quibbler
