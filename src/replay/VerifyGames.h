#pragma once
// The verification of kept games: each file replayed in virtual time, with no display
// and no sound, and its score and misses set beside what the file claims.

#include <ostream>
#include <string>
#include <vector>

namespace quibbler {

// Prints one line per file to `out` (a file that cannot be read: to `err`). Returns 0
// when every file matches its claim, 2 when a file could not be read as a kept game,
// and 1 otherwise.
int verifyGames(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err);

// The file's text, or why it cannot be read as a kept game; never blocks on a file
// that is not a regular one.
struct GameFileText {
    std::string text;
    std::string problem;
};
GameFileText readGameFile(const std::string& path);

// A path as one printable line: control characters written as \xNN.
std::string printablePath(const std::string& path);

} // namespace quibbler
