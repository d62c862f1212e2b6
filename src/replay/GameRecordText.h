#pragma once
// A kept game as a small text file a person can read: a header of named values, then
// one line per move, each starting with its moment in milliseconds.
//
//   # Quibbler (Orvane, Brisko) Simulator: a kept game
//   format 1
//   program 5.0
//   played 2027-01-02T17:45:12
//   game A
//   score 120
//   misses 3
//   coin 0123456789abcdef
//   hiscore 90
//   hero-control no
//   latches none
//   held none
//   intervals 1 1 1 150 1 3100 50 1 30000
//   moves
//   0 press game-a
//   412 release game-a
//   5980 press left
//   6001 late 5999
//   ...
//   41230 end
//
// "late A" on a line of moment B: the program's ticks ran late there, the scheduler
// standing at A and coming to B at once. A file is outside input: the reader checks
// every value and says in one line what is wrong with one it refuses.

#include "replay/GameRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quibbler {

// Larger than any game the device can play, far smaller than memory.
inline constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024;
inline constexpr std::uint64_t kMaxRecordMoment = 24ULL * 60 * 60 * 1000;  // a day of play

std::string writeGameRecord(const GameRecord& record);

struct GameRecordReading {
    std::optional<GameRecord> record;
    std::string error;  // one line, when record is empty
};
GameRecordReading readGameRecord(std::string_view text);

// "Game A" or "Game B".
std::string gameName(Game game);

}  // namespace quibbler
