#pragma once
// The nine device timers and the rules every host must keep for them:
// setting Enabled or Interval to the value it has changes nothing; a new interval
// restarts an enabled timer's count; enabling starts a full interval; a disabled
// timer never calls its handler. A scheduler (VirtualTimers, advanced by hand in
// tests and by the real-time pump in the program) only supplies start and stop of
// the count and calls tick() when one falls due.

#include <array>
#include <cstdint>
#include <functional>

namespace quibbler {

// Declaration order: the order in which all timers are stopped.
enum class TimerId : std::uint8_t { Bonus, Clock, Date, Game, Game_Over, Game_Start, Got, Reprise, Startup };
inline constexpr int kTimerCount = 9;

class TimerBank {
public:
    using TickHandler = std::function<void(TimerId)>;

    TimerBank() = default;
    TimerBank(const TimerBank&) = delete;
    TimerBank& operator=(const TimerBank&) = delete;
    virtual ~TimerBank() = default;

    void setTickHandler(TickHandler handler) { handler_ = std::move(handler); }
    // Told after each tick its handler ran; one observer at a time (a game being kept
    // watches for its end here).
    void setTickObserver(TickHandler observer) { observer_ = std::move(observer); }

    bool enabled(TimerId id) const { return slot(id).enabled; }
    unsigned interval(TimerId id) const { return slot(id).interval; }
    void setEnabled(TimerId id, bool enabled);
    void setInterval(TimerId id, unsigned interval);

protected:
    // Begin counting one interval from now, replacing any count under way.
    virtual void startCount(TimerId id, unsigned interval) = 0;
    virtual void stopCount(TimerId id) = 0;
    // A tick fell due; ignored unless the timer is enabled at this moment.
    void tick(TimerId id);

private:
    struct Slot {
        bool enabled = false;
        unsigned interval = 1;
    };
    Slot& slot(TimerId id) { return slots_[static_cast<std::size_t>(id)]; }
    const Slot& slot(TimerId id) const { return slots_[static_cast<std::size_t>(id)]; }

    std::array<Slot, kTimerCount> slots_{};
    TickHandler handler_;
    TickHandler observer_;
};

} // namespace quibbler
