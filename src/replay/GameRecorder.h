#pragma once
// Keeps the game being played: watches every device-button move, every late
// catch-up of the scheduler and every tick, and from the press that brings a game's
// ready face until that game's final face writes down what a replay needs. A game
// that does not reach its final face (the program ends first) is simply never handed
// over. Watching changes nothing the device does.

#include "device/Coin.h"
#include "device/Device.h"
#include "replay/GameRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quibbler {

class GameRecorder {
public:
    using Finished = std::function<void(GameRecord)>;

    // `stamp` gives the local date and time of a game's first press (the record's
    // "played" value); `finished` is given every game that reaches its final face.
    GameRecorder(const Device& device, const TimerBank& timers, const Coin& coin, std::string program,
                 std::function<std::string()> stamp, Finished finished);

    // Around a button move delivered to the device at scheduler moment `at`.
    void beforeMove(DeviceButton button, bool down);
    void afterMove(DeviceButton button, bool down, std::uint64_t at);
    // The scheduler came late from `from` to `to` (the pump's late listener).
    void late(std::uint64_t from, std::uint64_t to);
    // After every tick, at scheduler moment `at`.
    void afterTick(std::uint64_t at);

    bool recording() const { return record_.has_value(); }

private:
    std::uint64_t moment(std::uint64_t at) const { return at - base_; }

    const Device& device_;
    const TimerBank& timers_;
    const Coin& coin_;
    std::string program_;
    std::function<std::string()> stamp_;
    Finished finished_;

    std::array<bool, 5> held_{};  // buttons down now, in button order
    // Taken before each move, so that the first press of a game can say what it met.
    DeviceState before_;
    StartFace startBefore_;
    std::uint64_t coinBefore_ = 0;

    std::optional<GameRecord> record_;
    std::uint64_t base_ = 0;
};

}  // namespace quibbler
