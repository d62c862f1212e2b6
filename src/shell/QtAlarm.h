#pragma once
// The real-time pump's two edges on Qt's event loop: the system's monotonic clock
// and one precise timer (Qt's default coarse timers are off by up to 5 %).

#include "device/RealTimePump.h"

#include <QTimer>

#include <functional>

namespace quibbler {

class SteadyClock final : public MonotonicClock {
public:
    std::uint64_t nowMs() const override;
};

class QtAlarm final : public Alarm {
public:
    explicit QtAlarm(std::function<void()> ring);
    void armAt(std::optional<std::uint64_t> ms) override;
    // The timer behind the alarm, for a benchmark that watches its events.
    const QTimer& timer() const { return timer_; }

private:
    SteadyClock clock_;
    QTimer timer_;
};

} // namespace quibbler
