/*
 * Stores game records as text files in one folder and prunes it after each successful write.
 * keep() makes the folder, picks a free name based on fileName(), writes the text and then calls
 * letOldestGo(). Names begin with the date and time, so sorting by name sorts by age, and both
 * letOldestGo() and last() rely on that. No list is kept in memory: the folder is read anew each
 * time.
 */
#include "replay/GameArchive.h"

#include "replay/GameRecordText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace quibbler {

namespace {

// 2027-01-02_174512_game-a_120.txt, with "_high-score" before the extension for a game
// that set one, and "-2", "-3", ... for a second game of the same second and score.
const QRegularExpression& keptName()
{
    static const QRegularExpression name(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d_\d{6}_game-[ab]_\d{1,4}(_high-score)?(-\d{1,3})?\.txt$)"));
    return name;
}

bool setHighScore(const QString& name) { return name.contains(QLatin1String("_high-score")); }

} // namespace

GameArchive::GameArchive()
    : folder_(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/quibbler-sim/games"))
{
}

QString GameArchive::fileName(const GameRecord& record)
{
    QString stamp = QString::fromStdString(record.played);  // 2027-01-02T17:45:12
    // 2027-01-02T17:45:12 becomes 2027-01-02_174512, the shape keptName() asks for.
    stamp.replace(QLatin1Char('T'), QLatin1Char('_')).remove(QLatin1Char(':'));
    return QStringLiteral("%1_game-%2_%3%4.txt")
        .arg(stamp, record.game == Game::A ? QStringLiteral("a") : QStringLiteral("b"))
        .arg(record.score)
        .arg(record.newHighScore() ? QStringLiteral("_high-score") : QString());
}

QStringList GameArchive::keptNames() const
{
    QStringList names = QDir(folder_).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    names.removeIf([](const QString& name) { return !keptName().match(name).hasMatch(); });
    return names;
}

std::optional<QString> GameArchive::keep(const GameRecord& record) const
{
    if (!QDir().mkpath(folder_))
        return QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(folder_));
    const QString name = fileName(record);
    QString path = folder_ + QLatin1Char('/') + name;
    // The number goes in before the four characters of ".txt", so a taken ..._120.txt leads to
    // ..._120-2.txt. It stops at 999, the longest number keptName() matches.
    for (int n = 2; QFile::exists(path) && n < 1000; ++n)
        path = folder_ + QLatin1Char('/') + QString(name).insert(name.size() - 4, QStringLiteral("-%1").arg(n));

    // QSaveFile puts the text under its final name only in commit(), so a failed write leaves no
    // half game there, and the early return spares the old ones.
    QSaveFile file(path);
    const std::string text = writeGameRecord(record);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit())
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    letOldestGo();
    return std::nullopt;
}

void GameArchive::letOldestGo() const
{
    QStringList ordinary = keptNames();
    ordinary.removeIf(setHighScore);
    // With 52 ordinary games the loop removes indexes 0 and 1, the two oldest. High scores were
    // taken out of the list first, so they don't use up places.
    for (qsizetype i = 0; i + kKeptGames < ordinary.size(); ++i)
        QFile::remove(folder_ + QLatin1Char('/') + ordinary[i]);
}

QString GameArchive::last() const
{
    const QStringList names = keptNames();
    return names.isEmpty() ? QString() : folder_ + QLatin1Char('/') + names.last();
}

} // namespace quibbler
