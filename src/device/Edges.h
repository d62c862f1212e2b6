#pragma once
// What the device core needs from the world around it, besides its timers and panel:
// the local clock, a fair coin and the sound effects. High scores are stored through
// the settings interface of settings/Settings.h.

#include "settings/Settings.h"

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

} // namespace quibbler
