// The kept games' folder, the verification command and the real-time replay.

#include "replay/GameArchive.h"
#include "replay/GameRecordText.h"
#include "replay/GameReplay.h"
#include "replay/ReplayPump.h"
#include "replay/VerifyGames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <sys/stat.h>

namespace quibbler {
namespace {

// A game in which no one moves after starting it, its claims true.
GameRecord idleGame(Game game, std::uint64_t coin, int hiScore = 0)
{
    GameRecord r;
    r.program = "5.0";
    r.played = "2027-01-02T17:45:12";
    r.game = game;
    r.coin = coin;
    r.start.hiScore = hiScore;
    r.start.intervals.fill(1);
    const DeviceButton button = game == Game::A ? DeviceButton::GameA : DeviceButton::GameB;
    // The first event is the press of the game's own button at moment 0, which is also what the
    // text reader demands of a kept game.
    r.events = {{RecordedEvent::Kind::Press, 0, button, 0}, {RecordedEvent::Kind::Release, 150, button, 0}};
    // The replay needs the start values and events set above. Its outcome is then copied into the
    // claims, so the record agrees with its own replay whatever the coin gives.
    const ReplayOutcome outcome = replayInVirtualTime(r);
    r.end = outcome.end;
    r.score = outcome.score;
    r.misses = outcome.misses;
    return r;
}

void writeFile(const QString& path, const std::string& text)
{
    QFile file(path);
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is opened without text mode, so the bytes go out unchanged. QFile closes on leaving
    // the function, so the content is complete when a test reads it.
    file.write(text.data(), static_cast<qint64>(text.size()));
}

TEST(GameArchive, KeepsTheLastFiftyAndEveryHighScoreAndNothingElseGoes)
{
    QTemporaryDir dir;
    const GameArchive archive(dir.path() + QStringLiteral("/games"));
    ASSERT_TRUE(QDir().mkpath(archive.folder()));
    writeFile(archive.folder() + QStringLiteral("/notes.txt"), "mine\n");
    // Named like a kept game except for its ending, and dated before all the others: it would be
    // the first to go if the clean-up matched names loosely.
    writeFile(archive.folder() + QStringLiteral("/2020-01-01_000000_game-a_10.txt.bak"), "mine too\n");

    GameRecord r = idleGame(Game::A, 1);
    // A score of 0 could not beat the hiScore of 0 that the loop gives every tenth game, and the
    // count of high scores below would mean nothing.
    ASSERT_GT(r.score, 0);
    for (int i = 0; i < 60; ++i) {
        // The seconds run from 00 to 59 and the minute stays 00, so each game has its own name and
        // the names sort in order of play.
        r.played = QStringLiteral("2027-01-02T10:%1:%2")
                       .arg(i / 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                       .toStdString();
        r.start.hiScore = i % 10 == 0 ? 0 : 9999;  // every tenth game sets a high score
        // keep() returns a message only when it fails, so an empty optional is success.
        ASSERT_FALSE(archive.keep(r)) << i;
    }
    const QStringList names = QDir(archive.folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("notes.txt")));
    EXPECT_TRUE(names.contains(QStringLiteral("2020-01-01_000000_game-a_10.txt.bak")));
    const QStringList high = names.filter(QStringLiteral("_high-score"));
    EXPECT_EQ(high.size(), 6);  // games 0, 10, ..., 50, however old
    EXPECT_TRUE(high.contains(QStringLiteral("2027-01-02_100000_game-a_%1_high-score.txt").arg(r.score)));
    // The 2 are the foreign files. Of the 60 games 6 are high scores and 54 are not; with a limit
    // of fifty the four oldest ordinary ones go, those of seconds 01 to 04. High scores do not use
    // up places in the limit.
    EXPECT_EQ(names.size() - high.size() - 2, GameArchive::kKeptGames);
    EXPECT_FALSE(names.contains(QStringLiteral("2027-01-02_100001_game-a_%1.txt").arg(r.score)));  // among the oldest
    EXPECT_EQ(archive.last(), archive.folder() + QStringLiteral("/2027-01-02_100059_game-a_%1.txt").arg(r.score));
}

TEST(GameArchive, TwoGamesOfOneSecondAreBothKept)
{
    QTemporaryDir dir;
    const GameArchive archive(dir.path());
    const GameRecord r = idleGame(Game::B, 2);
    ASSERT_FALSE(archive.keep(r));
    ASSERT_FALSE(archive.keep(r));
    // The same record has the same time and score, hence the same plain file name. Two files show
    // that the second call did not write over the first.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(archive.last().endsWith(QStringLiteral("-2.txt")) ||
                QFile::exists(dir.path() + QLatin1Char('/') + GameArchive::fileName(r)));
}

TEST(GameArchive, AFailureToWriteSaysWhereAndWhy)
{
    QTemporaryDir dir;
    // A plain file under the folder's name makes creating the folder fail even for a user whom
    // permission bits would not stop.
    writeFile(dir.path() + QStringLiteral("/games"), "a file where the folder goes\n");
    const std::optional<QString> why = GameArchive(dir.path() + QStringLiteral("/games")).keep(idleGame(Game::A, 3));
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->contains(QStringLiteral("games"))) << why->toStdString();
    EXPECT_EQ(GameArchive(dir.path() + QStringLiteral("/none")).last(), QString());
}

TEST(VerifyGames, StatusAndLinePerFile)
{
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return (dir.path() + QLatin1Char('/') + name).toStdString(); };
    const GameRecord a = idleGame(Game::A, 11);
    GameRecord claimed = idleGame(Game::B, 12);
    // Still a well-formed record, but its score is 10 above what the replay gives.
    claimed.score += 10;
    GameRecord early = idleGame(Game::A, 13);
    // One millisecond is enough: the end of the game is compared exactly, not only the score.
    early.end -= 1;
    writeFile(QString::fromStdString(path("a.txt")), writeGameRecord(a));
    writeFile(QString::fromStdString(path("claimed.txt")), writeGameRecord(claimed));
    writeFile(QString::fromStdString(path("early.txt")), writeGameRecord(early));
    writeFile(QString::fromStdString(path("picture.txt")), "\x89PNG\r\n");
    // Opening a pipe that has no writer would block, so the test also hangs if the command opens a
    // file before looking at its type.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));

    struct Case {
        std::vector<std::string> files;
        int status;
        const char* says;
    };
    // Status 0 means every game matches, 1 that a claim is false, 2 that a file could not be used.
    // The worst one wins: a false claim, a missing file and a good game together give 2. The last
    // name holds a line break and an escape sequence, which must be printed as \x0a and \x1b.
    const std::vector<Case> cases{
        {{path("a.txt")}, 0, "Game A, replayed score"},
        {{path("a.txt"), path("claimed.txt")}, 1, "does not match"},
        {{path("early.txt")}, 1, "the replay ends at"},
        {{path("missing.txt")}, 2, "no such file"},
        {{path("picture.txt")}, 2, "not a kept game"},
        {{path("fifo")}, 2, "not a regular file"},
        {{path("folder")}, 2, "a folder"},
        {{path("claimed.txt"), path("missing.txt"), path("a.txt")}, 2, "no such file"},
        {{path("a.txt") + "\n\x1b[2J"}, 2, "\\x0a\\x1b[2J"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(verifyGames(c.files, out, err), c.status) << c.files.front();
        const std::string all = out.str() + err.str();
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
        // Counted over both streams: one line per file, so a bad file does not stop the ones after
        // it, and a line break in a name does not add a line.
        EXPECT_EQ(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')), c.files.size()) << all;
    }
}

struct StepClock final : MonotonicClock {
    std::uint64_t now = 1000;
    std::uint64_t nowMs() const override { return now; }
};
// Keeps only the latest request. An empty value means that nothing is armed, which is how the loop
// below learns that the pump is done.
struct OneAlarm final : Alarm {
    std::optional<std::uint64_t> at;
    void armAt(std::optional<std::uint64_t> ms) override { at = ms; }
};

TEST(ReplayPump, EverySpeedAndLateAlarmsComeToTheSameEndInTheirTime)
{
    const GameRecord r = idleGame(Game::A, 77);
    for (const unsigned speed : {1U, 2U, 4U, 8U})
        for (const std::uint64_t late : {0ULL, 7ULL, 400ULL}) {
            QuietDevice quiet;
            const Device& device = quiet.device;
            GameReplay replay(quiet.device, quiet.timers, quiet.coin, r);
            StepClock clock;
            OneAlarm alarm;
            ReplayPump pump(replay, clock, alarm, speed);
            bool ended = false;
            pump.setEndListener([&] { ended = true; });
            pump.start();
            const std::uint64_t start = clock.now;
            // Each turn jumps straight to the armed moment plus the lateness. The alarm is not
            // cleared here, so wake() must arm it anew or disarm it, or the loop would not move
            // on.
            while (alarm.at) {
                clock.now = *alarm.at + late;
                pump.wake();
            }
            ASSERT_TRUE(ended);
            EXPECT_EQ(device.state().Score, r.score);
            EXPECT_EQ(device.state().MissCount, r.misses);
            // The end is exact even when the clock overshoots: 400 ms late at speed 8 is 3200 ms
            // of game time.
            EXPECT_EQ(replay.now(), r.end);
            // It took the game's own time, divided by the speed, give or take the last late ring.
            EXPECT_GE(clock.now - start, r.end / speed);
            // Lateness must not add up from ring to ring, so it is allowed once. The 1 covers the
            // whole-number division: an end of 41230 at speed 8 gives 5153, while the game needs
            // 5153.75 ms.
            EXPECT_LE(clock.now - start, r.end / speed + late + 1) << speed << " " << late;
        }
}

}  // namespace
}  // namespace quibbler
