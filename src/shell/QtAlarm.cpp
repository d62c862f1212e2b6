#include "shell/QtAlarm.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

#if defined(Q_OS_LINUX)
#include <QSocketNotifier>

#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace quibbler {

namespace {

#if defined(Q_OS_LINUX)
// The timer file is set on CLOCK_MONOTONIC, so the clock is read there too.
std::uint64_t monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
}

class TimerFile {
public:
    TimerFile() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}
    ~TimerFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    TimerFile(const TimerFile&) = delete;
    TimerFile& operator=(const TimerFile&) = delete;

    int fd() const { return fd_; }
    bool usable() const { return fd_ >= 0; }

    // Rings at the moment `ms` of CLOCK_MONOTONIC (at once if it has passed).
    void setAt(std::uint64_t ms) const
    {
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(ms / 1000);
        when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000;
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
            when.it_value.tv_nsec = 1;  // an all-zero moment would disarm
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
    }
    void disarm() const
    {
        const itimerspec never{};
        timerfd_settime(fd_, 0, &never, nullptr);
    }
    // Takes the ring, so the file stops being readable. False when there was none:
    // the file was set again after the event loop saw it ring.
    bool acknowledge() const
    {
        std::uint64_t expirations = 0;
        ssize_t got = 0;
        do
            got = read(fd_, &expirations, sizeof expirations);
        while (got < 0 && errno == EINTR);
        return got == sizeof expirations;
    }

private:
    int fd_;
};
#else
std::uint64_t monotonicMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
#endif

} // namespace

std::uint64_t SteadyClock::nowMs() const { return monotonicMs(); }

class QtAlarm::Ringer {
public:
    explicit Ringer(std::function<void()> ring) : ring_(std::move(ring))
    {
#if defined(Q_OS_LINUX)
        if (file_.usable()) {
            notifier_.emplace(file_.fd(), QSocketNotifier::Read);
            QObject::connect(&*notifier_, &QSocketNotifier::activated, [this] {
                if (file_.acknowledge())
                    ring_();
            });
            return;
        }
#endif
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { ring_(); });
    }

    void armAt(std::optional<std::uint64_t> ms)
    {
#if defined(Q_OS_LINUX)
        if (notifier_) {
            if (ms)
                file_.setAt(*ms);
            else
                file_.disarm();  // setting the file also drops a ring not yet taken
            return;
        }
#endif
        if (!ms) {
            timer_.stop();
            return;
        }
        const std::uint64_t now = monotonicMs();
        const std::uint64_t wait = *ms > now ? *ms - now : 0;
        timer_.start(static_cast<int>(std::min<std::uint64_t>(wait, 0x7FFFFFFF)));
    }

    const QObject& object() const
    {
#if defined(Q_OS_LINUX)
        if (notifier_)
            return *notifier_;
#endif
        return timer_;
    }

private:
    std::function<void()> ring_;
#if defined(Q_OS_LINUX)
    TimerFile file_;
    std::optional<QSocketNotifier> notifier_;  // declared after the file: it goes first
#endif
    QTimer timer_;  // where no timer file can be had
};

QtAlarm::QtAlarm(std::function<void()> ring) : ringer_(std::make_unique<Ringer>(std::move(ring))) {}

QtAlarm::~QtAlarm() = default;

void QtAlarm::armAt(std::optional<std::uint64_t> ms) { ringer_->armAt(ms); }

const QObject& QtAlarm::ringer() const { return ringer_->object(); }

} // namespace quibbler
