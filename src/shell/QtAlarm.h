#pragma once
// The real-time pump's two edges on Qt's event loop: the system's monotonic clock
// and one alarm for the moment the next tick falls due.
//
// Where the system has a timer file (Linux's timerfd), the alarm is one: it is set
// for the absolute moment on the same monotonic clock, and the event loop wakes
// when it becomes readable, within microseconds. Elsewhere it is one precise Qt
// timer (Qt's default coarse timers are off by up to 5 %), whose wait is whole
// milliseconds counted from the arming.

#include "device/RealTimePump.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quibbler {

class SteadyClock final : public MonotonicClock {
public:
    std::uint64_t nowMs() const override;
};

class QtAlarm final : public Alarm {
public:
    explicit QtAlarm(std::function<void()> ring);
    ~QtAlarm() override;
    QtAlarm(const QtAlarm&) = delete;
    QtAlarm& operator=(const QtAlarm&) = delete;

    void armAt(std::optional<std::uint64_t> ms) override;
    // The object whose events ring the alarm (a timer event or a socket activation),
    // for a benchmark that watches them.
    const QObject& ringer() const;

private:
    class Ringer;
    std::unique_ptr<Ringer> ringer_;
};

} // namespace quibbler
