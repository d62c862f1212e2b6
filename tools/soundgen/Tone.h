#pragma once

#include <numeric>
#include <span>

namespace soundgen {

// One note of a piezo effect: a square wave that glides exponentially from
// `fromHz` to `toHz` over `ms` milliseconds. A frequency of 0 is a rest.
// `decayMs` > 0 lets the note die away like a struck buzzer instead of
// holding its level.
struct Tone {
    double fromHz;
    double toHz;
    double ms;
    double decayMs = 0.0;
};

// An effect is a short melody of tones written to one WAV file, scaled so
// that its loudest sample reaches `peak` (a fraction of full scale). The
// peaks stay well below 1 because the player sums effects that overlap.
struct Effect {
    const char* fileName;
    std::span<const Tone> tones;
    double peak;
};

constexpr double durationMs(std::span<const Tone> tones)
{
    return std::accumulate(tones.begin(), tones.end(), 0.0,
                           [](double sum, const Tone& tone) { return sum + tone.ms; });
}

} // namespace soundgen
