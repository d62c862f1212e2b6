#include "shell/QtAlarm.h"

#include <algorithm>
#include <chrono>

namespace quibbler {

std::uint64_t SteadyClock::nowMs() const
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QtAlarm::QtAlarm(std::function<void()> ring)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(ring));
}

void QtAlarm::armAt(std::optional<std::uint64_t> ms)
{
    if (!ms) {
        timer_.stop();
        return;
    }
    const std::uint64_t now = clock_.nowMs();
    const std::uint64_t wait = *ms > now ? *ms - now : 0;
    timer_.start(static_cast<int>(std::min<std::uint64_t>(wait, 0x7FFFFFFF)));
}

} // namespace quibbler
