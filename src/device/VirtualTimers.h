#pragma once
// Device timers in virtual time: a discrete-event scheduler, the one the program
// runs too (device/RealTimePump.h advances it in real time). Nothing happens until
// the caller advances the clock; ticks then fire in the order they fall due (ties in
// the order their counts were started), each handler running at its exact due time.
// An interval of 1 is the shortest period there is: 1 ms.

#include "device/Timers.h"

#include <cstdint>
#include <optional>

namespace quibbler {

class VirtualTimers final : public TimerBank {
public:
    std::uint64_t now() const { return now_; }

    // Runs every tick due up to now + ms, then leaves the clock there.
    void advance(std::uint64_t ms) { advanceTo(now_ + ms); }
    void advanceTo(std::uint64_t time);
    // As advanceTo for a host that came late to `time` (a busy thread, a stall): the
    // clock stands at `time` for every tick run, and a timer whose ticks fell due
    // more than once ticks once, its next tick one interval after `time`. Ticks
    // exactly on time run as advanceTo runs them.
    void catchUpTo(std::uint64_t time);
    // Runs the next tick that falls due, if any, and returns its timer.
    std::optional<TimerId> step();
    // When the next tick falls due, if any timer counts.
    std::optional<std::uint64_t> nextDue() const;

protected:
    void startCount(TimerId id, unsigned interval) override;
    void stopCount(TimerId id) override;

private:
    struct Count {
        bool running = false;
        std::uint64_t due = 0;
        std::uint64_t order = 0;  // start sequence, breaks ties between equal due times
    };
    std::optional<TimerId> earliest() const;
    void fire(TimerId id, std::uint64_t late = 0);

    std::array<Count, kTimerCount> counts_{};
    std::uint64_t now_ = 0;
    std::uint64_t sequence_ = 0;
};

} // namespace quibbler
