#include "platform/QtAlarm.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

#if defined(Q_OS_LINUX)
#include "platform/TimerFile.h"

#include <QSocketNotifier>
#endif

namespace quibbler {

#if !defined(Q_OS_LINUX)
namespace {
std::uint64_t monotonicMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace
#endif

std::uint64_t SteadyClock::nowMs() const { return monotonicMs(); }

class QtAlarm::Ringer {
public:
#if defined(Q_OS_LINUX)
    Ringer(std::function<void()> ring, const TimerFileCalls& calls) : ring_(std::move(ring)), file_(calls)
    {
        setUpTimer();
        if (!file_.usable())
            return;
        notifier_.emplace(file_.fd(), QSocketNotifier::Read);
        QObject::connect(&*notifier_, &QSocketNotifier::activated, [this] {
            if (file_.acknowledge())
                ring_();
        });
    }
#else
    explicit Ringer(std::function<void()> ring) : ring_(std::move(ring)) { setUpTimer(); }
#endif

    void armAt(std::optional<std::uint64_t> ms)
    {
#if defined(Q_OS_LINUX)
        if (usesFile()) {
            if (!ms) {
                file_.disarm();  // setting the file also drops a ring not yet taken
                return;
            }
            if (file_.setAt(*ms))
                return;
            fallBackToTimer();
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

    bool usesFile() const
    {
#if defined(Q_OS_LINUX)
        return notifier_ && notifier_->isEnabled();
#else
        return false;
#endif
    }

    const QObject& object() const
    {
#if defined(Q_OS_LINUX)
        if (usesFile())
            return *notifier_;
#endif
        return timer_;
    }

private:
    void setUpTimer()
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { ring_(); });
    }

#if defined(Q_OS_LINUX)
    // The one way off the timer file, for good: the kernel would not take a moment of
    // the clock, or counts another wait for it than the clock does (a clock shifted in
    // the process). The precise timer waits by the clock's own reading instead. The
    // notifier is only switched off: this may run inside its own activation.
    void fallBackToTimer()
    {
        file_.disarm();
        notifier_->setEnabled(false);
    }
#endif

    std::function<void()> ring_;
#if defined(Q_OS_LINUX)
    TimerFile file_;
    std::optional<QSocketNotifier> notifier_;  // declared after the file: it goes first
#endif
    QTimer timer_;  // where no timer file can be had, or none keeps the clock's time
};

#if defined(Q_OS_LINUX)
QtAlarm::QtAlarm(std::function<void()> ring) : QtAlarm(std::move(ring), TimerFileCalls::system()) {}

QtAlarm::QtAlarm(std::function<void()> ring, const TimerFileCalls& calls)
    : ringer_(std::make_unique<Ringer>(std::move(ring), calls))
{
}
#else
QtAlarm::QtAlarm(std::function<void()> ring) : ringer_(std::make_unique<Ringer>(std::move(ring))) {}
#endif

QtAlarm::~QtAlarm() = default;

void QtAlarm::armAt(std::optional<std::uint64_t> ms) { ringer_->armAt(ms); }

bool QtAlarm::usesTimerFile() const { return ringer_->usesFile(); }

const QObject& QtAlarm::ringer() const { return ringer_->object(); }

} // namespace quibbler
