#include "device/VirtualTimers.h"

#include <algorithm>

namespace quibbler {

void VirtualTimers::startCount(TimerId id, unsigned interval)
{
    counts_[static_cast<std::size_t>(id)] = {true, now_ + interval, ++sequence_};
}

void VirtualTimers::stopCount(TimerId id) { counts_[static_cast<std::size_t>(id)].running = false; }

std::optional<TimerId> VirtualTimers::earliest() const
{
    std::optional<TimerId> best;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        const Count& c = counts_[i];
        if (!c.running)
            continue;
        if (!best) {
            best = static_cast<TimerId>(i);
            continue;
        }
        const Count& b = counts_[static_cast<std::size_t>(*best)];
        if (c.due < b.due || (c.due == b.due && c.order < b.order))
            best = static_cast<TimerId>(i);
    }
    return best;
}

std::optional<std::uint64_t> VirtualTimers::nextDue() const
{
    if (auto id = earliest())
        return counts_[static_cast<std::size_t>(*id)].due;
    return std::nullopt;
}

// `late`: the time the host got here, past the tick's due time; 0 when on time.
void VirtualTimers::fire(TimerId id, std::uint64_t late)
{
    Count& c = counts_[static_cast<std::size_t>(id)];
    now_ = std::max(c.due, late);
    // The next tick of a periodic timer is one interval after this one; the handler
    // may replace that by changing the interval or stopping the timer. Ticks missed
    // while the host was late are not stored up: the next one is still to come.
    c.due += interval(id);
    if (c.due <= now_)
        c.due = now_ + interval(id);
    c.order = ++sequence_;
    tick(id);
}

void VirtualTimers::advanceTo(std::uint64_t time)
{
    while (auto id = earliest()) {
        if (counts_[static_cast<std::size_t>(*id)].due > time)
            break;
        fire(*id);
    }
    if (time > now_)
        now_ = time;
}

void VirtualTimers::catchUpTo(std::uint64_t time)
{
    while (auto id = earliest()) {
        if (counts_[static_cast<std::size_t>(*id)].due > time)
            break;
        fire(*id, time);
    }
    if (time > now_)
        now_ = time;
}

std::optional<TimerId> VirtualTimers::step()
{
    auto id = earliest();
    if (id)
        fire(*id);
    return id;
}

} // namespace quibbler
