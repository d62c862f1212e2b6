#pragma once
// Drives the device's scheduler (VirtualTimers) in real time: the only piece of the
// program that knows what time it is. A host supplies a monotonic clock and one
// alarm; the pump reads the clock, runs every tick due by then, and sets the alarm
// for the next tick that falls due.
//
// Late wake-ups. The alarm may ring late: a busy event loop, a suspended machine, a
// process stopped in a debugger. Ticks are never stored up: whatever the delay, each
// timer whose tick fell due ticks once, with the clock at the moment the pump woke,
// and its next tick comes one interval after that moment. So after a stall of a
// minute the game moves one step, not six hundred; the clock face reads the local
// time on its next tick anyway.
//
// Interval 1 is the shortest period the scheduler has, 1 ms: as soon as the event
// loop allows. A disabled timer never ticks, whatever fell due before.

#include "device/VirtualTimers.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quibbler {

// Milliseconds since a fixed moment, never going back (not the wall clock).
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::uint64_t nowMs() const = 0;
};

// One alarm: rings once at or after the given moment of the monotonic clock by
// calling the pump's wake(); a new arming replaces the old, nullopt disarms.
class Alarm {
public:
    virtual ~Alarm() = default;
    virtual void armAt(std::optional<std::uint64_t> ms) = 0;
};

class RealTimePump {
public:
    // The scheduler's time 0 is the clock's reading now.
    RealTimePump(VirtualTimers& timers, const MonotonicClock& clock, Alarm& alarm);
    RealTimePump(const RealTimePump&) = delete;
    RealTimePump& operator=(const RealTimePump&) = delete;

    // The alarm rang: runs what is due and sets the alarm again.
    void wake();
    // Runs an outside event (a button, switching the device on) at the present
    // moment: first what fell due before it, then the event, then the alarm is set
    // for whatever the event started.
    void run(const std::function<void()>& event);

    // The scheduler time for the clock's reading.
    std::uint64_t schedulerNow() const;

    // Told of every catch-up that came late, before it runs: the scheduler stood at
    // `from` and runs what fell due up to `to` at `to`. A game being kept notes these,
    // since they move the ticks that follow.
    using LateListener = std::function<void(std::uint64_t from, std::uint64_t to)>;
    void setLateListener(LateListener listener) { lateListener_ = std::move(listener); }

private:
    void catchUp();
    void rearm();

    VirtualTimers& timers_;
    const MonotonicClock& clock_;
    Alarm& alarm_;
    std::uint64_t origin_;
    std::optional<std::uint64_t> armed_;
    LateListener lateListener_;
};

} // namespace quibbler
