#pragma once
// Plays a kept game in real time, at its own speed or faster: the replay's moment is
// the time since start() times the speed, and the one alarm rings for the next tick or
// move. Late wake-ups change nothing in the game: the replay runs every tick and move
// at its own moment, however late the alarm rang.

#include "device/RealTimePump.h"
#include "replay/GameReplay.h"

#include <cstdint>
#include <functional>

namespace quibbler {

class ReplayPump {
public:
    ReplayPump(GameReplay& replay, const MonotonicClock& clock, Alarm& alarm, unsigned speed);
    ReplayPump(const ReplayPump&) = delete;
    ReplayPump& operator=(const ReplayPump&) = delete;

    // Called once, when the game has come to its final face.
    void setEndListener(std::function<void()> listener) { endListener_ = std::move(listener); }

    void start();
    // The alarm rang.
    void wake();

private:
    void rearm();

    GameReplay& replay_;
    const MonotonicClock& clock_;
    Alarm& alarm_;
    unsigned speed_;
    std::uint64_t origin_ = 0;
    std::function<void()> endListener_;
};

} // namespace quibbler
