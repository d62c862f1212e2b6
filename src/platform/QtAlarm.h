#pragma once
// The real-time pump's two edges on Qt's event loop: the system's monotonic clock
// and one alarm for the moment the next tick falls due.
//
// Where the system has a timer file (Linux's timerfd), the alarm is one: it is set
// for the absolute moment on the same monotonic clock, and the event loop wakes
// when it becomes readable, within microseconds. Elsewhere it is one precise Qt
// timer (Qt's default coarse timers are off by up to 5 %), whose wait is whole
// milliseconds counted from the arming. The alarm also turns to that timer, for the
// rest of the run, the first time the timer file cannot be set for a moment of the
// clock or would ring at another time (a clock shifted in the process, as libfaketime
// does): the device goes on ticking by the clock it reads.

#include "device/RealTimePump.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quibbler {

struct TimerFileCalls;

class SteadyClock final : public MonotonicClock {
public:
    std::uint64_t nowMs() const override;
};

class QtAlarm final : public Alarm {
public:
    explicit QtAlarm(std::function<void()> ring);
#if defined(Q_OS_LINUX)
    // With stand-ins for the timer file's system calls.
    QtAlarm(std::function<void()> ring, const TimerFileCalls& calls);
#endif
    ~QtAlarm() override;
    QtAlarm(const QtAlarm&) = delete;
    QtAlarm& operator=(const QtAlarm&) = delete;

    void armAt(std::optional<std::uint64_t> ms) override;
    // Whether a timer file rings it (else the precise Qt timer).
    bool usesTimerFile() const;
    // The object whose events ring the alarm (a timer event or a socket activation),
    // for a benchmark that watches them.
    const QObject& ringer() const;

private:
    class Ringer;
    std::unique_ptr<Ringer> ringer_;
};

} // namespace quibbler
