#pragma once
// The one record of the simulated handheld: its mode, score, hero, latches,
// sound switches and the play field with the step counters of its sequences.
// Lanes, steps and positions count from 1; index 0 of each array is unused.

#include <array>

namespace quibbler {

// The values of DeviceState::DeviceMode, the states of the mode machine.
namespace mode {
inline constexpr int kAllSegments = 0;  // the switch-on test: every segment lit
inline constexpr int kTime = 1;
inline constexpr int kSecondTime = 2;
inline constexpr int kAlarm = 3;
inline constexpr int kDate = 4;
inline constexpr int kChronograph = 5;   // the last clock face
inline constexpr int kReadyA = 6;        // a game's ready face, held until the release
inline constexpr int kReadyB = 7;
inline constexpr int kPlayA = 8;         // kReadyA + 2: the game the ready face leads to
inline constexpr int kPlayB = 9;
inline constexpr int kGameOver = 10;
inline constexpr int playOf(int readyMode) { return readyMode + (kPlayA - kReadyA); }
inline constexpr bool isClockFace(int m) { return m >= kTime && m <= kChronograph; }
} // namespace mode

struct DeviceState {
    int DeviceMode = mode::kAllSegments;  // one of the mode:: values
    int Score = 0;       // 0..9999
    int HiScoreA = 0;
    int HiScoreB = 0;
    int MissCount = 0;   // 0..3
    int HeroPos = 0;     // 1 left .. 3 right; 0 until the first ready face
    int TopFrame = 0;    // 0..10
    bool HeroControl = false;

    // Press latches: one for each game button, one shared by Time, Left and Right.
    bool TimeLeftRightLatch = false;
    bool GameALatch = false;
    bool GameBLatch = false;

    bool SoundEnabled = false;  // a sound driver was chosen at start
    bool GameSound = false;     // the device's own sound switch

    // Play field: 0 empty, 1 an item coming down, 2 a returned item (step 6 only).
    std::array<std::array<int, 7>, 4> ItemField{};
    std::array<int, 4> GotShown{};  // 1 while a lane's returned-item segment shows
    int ActiveLane = 0;             // the lane the next game tick serves
    int ItemLimit = 0;              // most items coming down at once

    int GotStep = 0;    // next step of the hit sequence
    int BonusStep = 0;  // next step of the bonus sequence
    int MissStep = 0;   // next step of the reprise or game-over sequence
};

} // namespace quibbler
