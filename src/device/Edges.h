#pragma once
// What the device core needs from the world around it, besides its timers and panel:
// the local clock, a fair coin, the sound effects and the high scores kept between
// runs (kept in the settings store by settings/StoredHighScores.h).

#include "device/Game.h"

#include <cstdint>

namespace quibbler {

struct LocalTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int month = 1;   // 1..12
    int day = 1;     // 1..31
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// 0 or 1, each with probability one half; seeded once by its owner.
class RandomBit {
public:
    virtual ~RandomBit() = default;
    virtual int next() = 0;
};

// The five effects, in the order they are loaded and freed.
enum class SoundSample : std::uint8_t { Gameover, Got, Miss, Move, Start };
inline constexpr int kSoundSampleCount = 5;

class SoundEffects {
public:
    virtual ~SoundEffects() = default;
    // Starts the effect beside any still sounding; returns at once.
    virtual void play(SoundSample sample) = 0;
};

// The best score of each game: read at start-up, offered at a game's end, cleared by
// the user's reset.
class HighScores {
public:
    virtual ~HighScores() = default;
    // The game's best score; 0 where none is kept or the kept one is none the face can
    // show.
    virtual std::int32_t best(Game game) = 0;
    // A game's final score, kept as its best unless a greater one is kept already.
    virtual void offer(Game game, std::int32_t score) = 0;
    // Both best scores become 0, whatever was kept.
    virtual void clear() = 0;
};

// High scores for a device whose games count for nothing: a game played again or a
// face shown for a picture keeps none.
struct NoHighScores final : HighScores {
    std::int32_t best(Game) override { return 0; }
    void offer(Game, std::int32_t) override {}
    void clear() override {}
};

} // namespace quibbler
