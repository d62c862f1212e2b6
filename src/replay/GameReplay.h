#pragma once
// Plays a kept game again on a device: sets the face the first press met, seeds the
// coin, then delivers every move at its moment on the device's scheduler, between the
// same two ticks as in the game that was kept. The caller says how far to go; the
// program moves it with its clock, a verification as fast as it can.

#include "device/Coin.h"
#include "device/Device.h"
#include "device/VirtualTimers.h"
#include "panel/Panel.h"
#include "replay/GameRecord.h"

#include <cstdint>
#include <optional>

namespace quibbler {

class GameReplay {
public:
    // The device draws from `coin`, which the replay seeds; the scheduler's present
    // moment becomes the game's moment 0 at begin().
    GameReplay(Device& device, VirtualTimers& timers, Coin& coin, const GameRecord& record);

    void begin();
    // Runs every tick and move up to the game's moment `at` (from its first press), and
    // stops at the final face: every timer is then stopped, so the face stays.
    void advanceTo(std::uint64_t at);
    // The next moment, from the first press, at which a tick or a move falls; none
    // once the game is over.
    std::optional<std::uint64_t> nextMoment() const;

    bool over() const { return over_; }
    // Where the replay stands, from the first press.
    std::uint64_t now() const { return timers_.now() - base_; }

private:
    void advanceTicksTo(std::uint64_t at);
    void apply(const RecordedEvent& event);
    void noteEnd();

    Device& device_;
    VirtualTimers& timers_;
    Coin& coin_;
    const GameRecord& record_;
    std::uint64_t base_ = 0;
    std::size_t next_ = 0;
    bool over_ = false;
};

struct ReplayOutcome {
    bool ended = false;     // the final face came
    std::uint64_t end = 0;  // when, from the first press
    int score = 0;
    int misses = 0;

    // The replay came to the same end as the record claims.
    bool matches(const GameRecord& record) const
    {
        return ended && end == record.end && score == record.score && misses == record.misses;
    }
};

// A device of its own in virtual time, with a clock that stands still, no sound and no
// store: what a verification replays on.
struct QuietDevice {
    QuietDevice();
    QuietDevice(const QuietDevice&) = delete;
    QuietDevice& operator=(const QuietDevice&) = delete;

    struct StillClock final : Clock {
        LocalTime now() const override { return {}; }
    };
    struct Silence final : SoundEffects {
        void play(SoundSample) override {}
    };

    Panel panel;
    VirtualTimers timers;
    StillClock clock;
    Coin coin;
    Silence sound;
    NoHighScores highScores;
    Device device;
};

// Replays the whole game in virtual time, silent and storing nothing.
ReplayOutcome replayInVirtualTime(const GameRecord& record);

}  // namespace quibbler
