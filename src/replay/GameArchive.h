#pragma once
// Where kept games live: one small text file per game in the user's data folder
// ($XDG_DATA_HOME/quibbler-sim/games, by default ~/.local/share/quibbler-sim/games),
// named by the date and time of its first press, its game and its score. The last 50
// games are kept, and every game that set a new high score (its name says so); older
// ones go when a new one is kept. Only files named as the archive names them are ever
// removed.

#include "replay/GameRecord.h"

#include <QString>

#include <optional>

namespace quibbler {

class GameArchive {
public:
    static constexpr int kKeptGames = 50;

    // The user's archive, or one in `folder` (tests).
    GameArchive();
    explicit GameArchive(QString folder) : folder_(std::move(folder)) {}

    const QString& folder() const { return folder_; }

    // Writes the game and lets the oldest go; the reason when it could not be written.
    std::optional<QString> keep(const GameRecord& record) const;
    // The file of the game kept last, or empty when there is none.
    QString last() const;
    // The file name a game is kept under (without a number added for a name in use).
    static QString fileName(const GameRecord& record);

private:
    QStringList keptNames() const;
    void letOldestGo() const;

    QString folder_;
};

} // namespace quibbler
