/*
 * Holds each timer's switch and interval and turns real changes into startCount or stopCount
 * calls; ticks go to the handler, then the observer.
 */
#include "device/Timers.h"

namespace quibbler {

void TimerBank::setEnabled(TimerId id, bool enabled)
{
    Slot& s = slot(id);
    if (s.enabled == enabled)
        return;
    s.enabled = enabled;
    if (enabled && s.interval > 0)
        startCount(id, s.interval);
    else
        stopCount(id);
}

void TimerBank::setInterval(TimerId id, unsigned interval)
{
    Slot& s = slot(id);
    if (s.interval == interval)
        return;
    s.interval = interval;
    // While disabled, the interval is only stored; enabling later counts it in full.
    if (!s.enabled)
        return;
    if (interval > 0)
        startCount(id, interval);
    else
        stopCount(id);  // an interval of 0 never ticks
}

void TimerBank::tick(TimerId id)
{
    if (!slot(id).enabled || !handler_)
        return;
    handler_(id);
    if (observer_)
        observer_(id);
}

} // namespace quibbler
