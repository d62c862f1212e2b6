#pragma once
// The device timers on Qt's event loop. Every count uses a precise timer: Qt's
// default coarse timers drift by up to 5 %, which the game's speed would show.

#include "device/Timers.h"

#include <QTimer>

#include <array>

namespace quibbler {

class QtTimers final : public TimerBank {
public:
    QtTimers();

protected:
    void startCount(TimerId id, unsigned interval) override;
    void stopCount(TimerId id) override;

private:
    std::array<QTimer, kTimerCount> timers_;
};

} // namespace quibbler
