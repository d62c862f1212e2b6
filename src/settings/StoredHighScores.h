#pragma once
// The high scores over the settings store: Game A's in HiScore1, Game B's in HiScore2.

#include "device/Edges.h"
#include "settings/Settings.h"

namespace quibbler {

class StoredHighScores final : public HighScores {
public:
    explicit StoredHighScores(Settings& settings) : settings_(settings) {}

    std::int32_t best(Game game) override;
    void offer(Game game, std::int32_t score) override;
    void clear() override;

private:
    Settings& settings_;
};

} // namespace quibbler
