/*
 * Each wake-up brings the replay up to the clock, then either arms the alarm for the next moment
 * or disarms it and tells the listener.
 */
#include "replay/ReplayPump.h"

#include <algorithm>

namespace quibbler {

ReplayPump::ReplayPump(GameReplay& replay, const MonotonicClock& clock, Alarm& alarm, unsigned speed)
    : replay_(replay), clock_(clock), alarm_(alarm), speed_(std::max(1U, speed))
{
}

void ReplayPump::start()
{
    origin_ = clock_.nowMs();
    replay_.begin();
    wake();
}

void ReplayPump::wake()
{
    if (replay_.over())
        return;
    replay_.advanceTo((clock_.nowMs() - origin_) * speed_);
    if (replay_.over()) {
        alarm_.armAt(std::nullopt);
        if (endListener_)
            endListener_();
        return;
    }
    rearm();
}

void ReplayPump::rearm()
{
    const std::optional<std::uint64_t> next = replay_.nextMoment();
    if (!next) {
        alarm_.armAt(std::nullopt);
        return;
    }
    // Rounded up, since an alarm rounded down could ring before anything is due: at speed 4,
    // moment 10 gives origin + 3.
    alarm_.armAt(origin_ + (*next + speed_ - 1) / speed_);  // the first clock moment at or past it
}

} // namespace quibbler
