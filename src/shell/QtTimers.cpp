#include "shell/QtTimers.h"

namespace quibbler {

QtTimers::QtTimers()
{
    for (int i = 0; i < kTimerCount; ++i) {
        QTimer& timer = timers_[static_cast<std::size_t>(i)];
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this, i] { tick(static_cast<TimerId>(i)); });
    }
}

// QTimer::start on a running timer restarts its count, which is exactly what a
// changed interval or a fresh enabling asks for; the bank never calls it otherwise.
void QtTimers::startCount(TimerId id, unsigned interval)
{
    timers_[static_cast<std::size_t>(id)].start(static_cast<int>(std::min(interval, 0x7FFFFFFFU)));
}

void QtTimers::stopCount(TimerId id) { timers_[static_cast<std::size_t>(id)].stop(); }

} // namespace quibbler
