#pragma once

#include "Tone.h"

#include <array>

namespace soundgen {

// Note frequencies of the equal-tempered scale, A4 = 440 Hz.
namespace note {
inline constexpr double C5 = 523.25;
inline constexpr double C6 = 1046.50, D6 = 1174.66, E6 = 1318.51, F6 = 1396.91, G6 = 1567.98;
inline constexpr double C7 = 2093.00;
} // namespace note

inline constexpr double kRest = 0.0;

// A tick of the buzzer on every step of the game: short and high, so that it
// stays out of the way of the other effects.
inline constexpr std::array kMove{
    Tone{3100.0, 3100.0, 30.0, 9.0},
};

// A returned item: a quick bright sweep upwards.
inline constexpr std::array kGot{
    Tone{1400.0, 3200.0, 150.0, 120.0},
};

// A missed item: a low, slightly sagging buzz.
inline constexpr std::array kMiss{
    Tone{190.0, 150.0, 250.0},
};

// The start of a game: a rising major arpeggio with a little answer.
inline constexpr std::array kStart{
    Tone{note::C6, note::C6, 100.0}, Tone{kRest, kRest, 15.0},
    Tone{note::E6, note::E6, 100.0}, Tone{kRest, kRest, 15.0},
    Tone{note::G6, note::G6, 100.0}, Tone{kRest, kRest, 15.0},
    Tone{note::C7, note::C7, 200.0}, Tone{kRest, kRest, 90.0},
    Tone{note::G6, note::G6, 100.0}, Tone{kRest, kRest, 15.0},
    Tone{note::C7, note::C7, 430.0, 260.0},
};

// The end of a game: four falling steps and a long slide down an octave.
inline constexpr std::array kGameover{
    Tone{note::G6, note::G6, 280.0}, Tone{kRest, kRest, 70.0},
    Tone{note::F6, note::F6, 280.0}, Tone{kRest, kRest, 70.0},
    Tone{note::E6, note::E6, 280.0}, Tone{kRest, kRest, 70.0},
    Tone{note::D6, note::D6, 280.0}, Tone{kRest, kRest, 90.0},
    Tone{note::C6, note::C5, 1000.0, 700.0},
};

// The game-over sequence moves on 4200 ms after it starts this effect; the
// tune must have ended by then.
static_assert(durationMs(kGameover) < 4000.0);

inline constexpr std::array kEffects{
    Effect{"Move.wav", kMove, 0.22},
    Effect{"Got.wav", kGot, 0.28},
    Effect{"Miss.wav", kMiss, 0.28},
    Effect{"Start.wav", kStart, 0.30},
    Effect{"Gameover.wav", kGameover, 0.30},
};

} // namespace soundgen
