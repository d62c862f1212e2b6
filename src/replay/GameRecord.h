#pragma once
// A kept game: everything that decides how a game goes, so that it can be played
// again exactly. The device is deterministic given its inputs, the moments they came
// at on the scheduler's clock and the coin's draws; the record holds the coin's state
// at the game's first press, the face the press met, and every button press and
// release from that press to the game's end. Moments count in milliseconds from the
// first press.
//
// The live program's ticks sometimes run late (a busy machine: the pump then runs
// every tick that fell due at the moment it woke, and the ticks after it move with
// it). Such a catch-up is kept too, as the moment the scheduler stood at and the one it
// came to, so that a replay moves its ticks the same way.

#include "device/DeviceButton.h"
#include "device/Game.h"
#include "device/Timers.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quibbler {

struct RecordedEvent {
    enum class Kind : std::uint8_t { Press, Release, Late };
    Kind kind = Kind::Press;
    std::uint64_t at = 0;
    DeviceButton button = DeviceButton::GameA;  // Press and Release
    std::uint64_t from = 0;                     // Late: where the scheduler stood

    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

// The device as the first press found it, as far as it reaches into the game.
struct StartFace {
    int hiScore = 0;  // the high score of the game played
    bool heroControl = false;
    bool timeLeftRightLatch = false;
    bool otherGameLatch = false;
    std::array<bool, 5> held{};                     // buttons down before the first press, in button order
    std::array<unsigned, kTimerCount> intervals{};  // every timer's interval, in timer order

    friend bool operator==(const StartFace&, const StartFace&) = default;
};

struct GameRecord {
    static constexpr int kFormat = 1;

    std::string program;  // the version that played it
    std::string played;   // local date and time of the first press, as YYYY-MM-DDTHH:MM:SS
    Game game = Game::A;
    std::uint64_t coin = 0;  // the coin's state at the first press
    StartFace start;
    std::vector<RecordedEvent> events;  // the first is the press of the game's button, at 0
    std::uint64_t end = 0;              // the moment the final face came
    int score = 0;                      // the score and misses at that moment
    int misses = 0;

    bool newHighScore() const { return score > start.hiScore; }

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

}  // namespace quibbler
