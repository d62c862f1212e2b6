#include "settings/StoredHighScores.h"

namespace quibbler {

namespace {

const setting::Number& entryOf(Game game) { return game == Game::A ? setting::HiScore1 : setting::HiScore2; }

} // namespace

std::int32_t StoredHighScores::best(Game game) { return settings_.read(entryOf(game)); }

void StoredHighScores::offer(Game game, std::int32_t score) { settings_.writeHighScore(entryOf(game), score); }

// Beside an offer's write, the reset stores the first run's 0 whatever the store holds.
void StoredHighScores::clear()
{
    settings_.writeDefault(setting::HiScore1);
    settings_.writeDefault(setting::HiScore2);
}

} // namespace quibbler
