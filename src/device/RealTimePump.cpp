/*
 * Maps the monotonic clock onto scheduler time by a fixed offset; wake() and run() both catch up
 * first and rearm last, so the alarm follows the earliest count.
 */
#include "device/RealTimePump.h"

namespace quibbler {

RealTimePump::RealTimePump(VirtualTimers& timers, const MonotonicClock& clock, Alarm& alarm)
    : timers_(timers), clock_(clock), alarm_(alarm), origin_(clock.nowMs() - timers.now())
{
}

std::uint64_t RealTimePump::schedulerNow() const
{
    const std::uint64_t now = clock_.nowMs() - origin_;
    return now > timers_.now() ? now : timers_.now();
}

void RealTimePump::catchUp()
{
    const std::uint64_t now = schedulerNow();
    if (lateListener_) {
        const std::optional<std::uint64_t> due = timers_.nextDue();
        if (due && *due < now)
            lateListener_(timers_.now(), now);
    }
    timers_.catchUpTo(now);
}

void RealTimePump::rearm()
{
    std::optional<std::uint64_t> due = timers_.nextDue();
    // Scheduler time becomes clock time: with origin 5000, a tick due at 310 arms 5310.
    if (due)
        *due += origin_;
    if (due == armed_)
        return;  // the alarm set already rings then
    armed_ = due;
    alarm_.armAt(due);
}

void RealTimePump::wake()
{
    // Otherwise a next due time equal to the old one would make rearm() return without arming.
    armed_.reset();  // it rang
    catchUp();
    rearm();
}

void RealTimePump::run(const std::function<void()>& event)
{
    catchUp();
    if (event)
        event();
    rearm();
}

} // namespace quibbler
