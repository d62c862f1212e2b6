// Games played as the program plays them (the real-time pump over the scheduler, a
// clock the test moves, an alarm that may ring late), kept by the recorder, then
// played again by the replay: the face after every tick must be the same, tick for
// tick, and the verification must come to the same score.

#include "device/RealTimePump.h"
#include "replay/GameRecordText.h"
#include "replay/GameRecorder.h"
#include "replay/GameReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quibbler {
namespace {

struct StillClock final : Clock {
    LocalTime now() const override { return {10, 30, 6, 15}; }
};
struct Silence final : SoundEffects {
    void play(SoundSample) override {}
};
struct TestClock final : MonotonicClock {
    std::uint64_t now = 5'000'000;
    std::uint64_t nowMs() const override { return now; }
};
struct TestAlarm final : Alarm {
    std::optional<std::uint64_t> at;
    void armAt(std::optional<std::uint64_t> ms) override { at = ms; }
};

// What the face shows: per component, whether it shows and which picture (the rig's
// pictures are told apart by their one pixel).
using Face = std::vector<unsigned>;

// A device whose every picture is its own one-pixel colour.
struct Machine {
    Machine() : device(panel, DeviceEdges{timers, clock, coin, sound, highScores})
    {
        for (int i = 0; i < kComponentCount; ++i) {
            QImage picture(1, 1, QImage::Format_ARGB32);
            picture.fill(static_cast<unsigned>(i + 1));
            panel.setPicture(idAt(i), picture);
        }
        for (int cell = 1; cell <= 5; ++cell)
            panel.clearPicture(device.lcd().tables().DigitCells[static_cast<std::size_t>(cell)]);
    }
    Face face() const
    {
        Face f;
        for (int i = 0; i < kComponentCount; ++i) {
            const Component& c = panel[idAt(i)];
            f.push_back((c.visible ? 1U << 31 : 0U) | (c.picture.isNull() ? 0U : c.picture.pixel(0, 0) & 0xffffffU));
        }
        return f;
    }

    Panel panel;
    VirtualTimers timers;
    StillClock clock;
    Coin coin{0x5eed};
    Silence sound;
    NoHighScores highScores;
    Device device;
};

struct Move {
    std::uint64_t at;  // ms after the start of the run
    DeviceButton button;
    bool down;
};

struct Scenario {
    const char* name;
    std::uint64_t seed;
    std::vector<Move> moves;
    // How late the alarm rings on its n-th ring, in ms.
    std::function<std::uint64_t(int)> lateness;
    // A high-score reset at this moment, if any.
    std::optional<std::uint64_t> resetAt = std::nullopt;
};

// A player who watches the lanes and steps under the next item: presses at moments
// that come from the run itself, here scripted as a dense pattern.
std::vector<Move> busyPlayer(std::uint64_t from, std::uint64_t until, std::uint64_t every)
{
    std::vector<Move> moves;
    bool left = true;
    for (std::uint64_t t = from; t < until; t += every) {
        const DeviceButton b = left ? DeviceButton::Left : DeviceButton::Right;
        moves.push_back({t, b, true});
        moves.push_back({t + every / 3, b, false});
        left = !left;
    }
    return moves;
}

std::vector<Move> startGame(DeviceButton game, std::uint64_t at) { return {{at, game, true}, {at + 120, game, false}}; }

std::vector<Move> concat(std::vector<std::vector<Move>> parts)
{
    std::vector<Move> all;
    for (auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Plays the scenario as the program does and returns the records kept, and the face
// after every tick of each game from its first press on.
struct LiveRun {
    std::vector<GameRecord> records;
    std::vector<std::vector<std::pair<std::uint64_t, Face>>> faces;  // per game
};

LiveRun playLive(const Scenario& sc, std::uint64_t runFor)
{
    Machine m;
    m.coin.setState(sc.seed);
    TestClock clock;
    TestAlarm alarm;
    RealTimePump pump(m.timers, clock, alarm);
    const std::uint64_t origin = clock.now;
    LiveRun run;
    std::vector<std::pair<std::uint64_t, Face>> current;
    std::uint64_t base = 0;
    GameRecorder recorder(
        m.device, m.timers, m.coin, "5.0", [] { return std::string("2027-01-02T12:00:00"); },
        [&](GameRecord r) {
            run.records.push_back(std::move(r));
            run.faces.push_back(std::move(current));
            current.clear();
        });
    pump.setLateListener([&](std::uint64_t from, std::uint64_t to) { recorder.late(from, to); });
    m.timers.setTickObserver([&](TimerId) {
        if (recorder.recording())
            current.emplace_back(m.timers.now() - base, m.face());
        recorder.afterTick(m.timers.now());
    });

    pump.run([&] { m.device.enterMode(mode::kAllSegments); });
    std::size_t next = 0;
    int ring = 0;
    bool resetDone = false;
    while (true) {
        const std::uint64_t nextMove = next < sc.moves.size() ? origin + sc.moves[next].at : UINT64_MAX;
        const std::uint64_t nextRing = alarm.at ? *alarm.at + sc.lateness(ring) : UINT64_MAX;
        const std::uint64_t nextReset = sc.resetAt && !resetDone ? origin + *sc.resetAt : UINT64_MAX;
        const std::uint64_t t = std::min({nextMove, nextRing, nextReset});
        if (t == UINT64_MAX || t > origin + runFor)
            break;
        clock.now = t;
        if (t == nextReset) {
            resetDone = true;
            pump.run([&] { m.device.resetHighScores(); });
        } else if (t == nextMove) {
            const Move mv = sc.moves[next++];
            pump.run([&] {
                recorder.beforeMove(mv.button, mv.down);
                const bool wasRecording = recorder.recording();
                mv.down ? m.device.press(mv.button) : m.device.release(mv.button);
                recorder.afterMove(mv.button, mv.down, m.timers.now());
                if (!wasRecording && recorder.recording()) {
                    base = m.timers.now();
                    current.clear();
                }
            });
        } else {
            ++ring;
            pump.wake();
        }
    }
    return run;
}

std::vector<std::pair<std::uint64_t, Face>> replayFaces(const GameRecord& record)
{
    Machine m;
    GameReplay replay(m.device, m.timers, m.coin, record);
    std::vector<std::pair<std::uint64_t, Face>> faces;
    m.timers.setTickObserver([&](TimerId) { faces.emplace_back(replay.now(), m.face()); });
    m.timers.advance(777);  // any moment: the replay counts from its own start
    replay.begin();
    replay.advanceTo(record.end + 60'000);
    EXPECT_TRUE(replay.over());
    EXPECT_EQ(replay.now(), record.end);
    return faces;
}

const std::vector<Scenario>& scenarios()
{
    static const std::vector<Scenario> all{
        {"GameAIdle", 1, startGame(DeviceButton::GameA, 31'000), [](int) { return 0; }},
        {"GameBBusyPlayer", 42, concat({startGame(DeviceButton::GameB, 31'000), busyPlayer(35'000, 200'000, 170)}),
         [](int) { return 0; }},
        {"GameABusyPlayerLateAlarm", 7,
         concat({startGame(DeviceButton::GameA, 31'500), busyPlayer(34'000, 300'000, 230)}),
         [](int n) -> std::uint64_t { return n % 7 == 0 ? 3 : (n % 11 == 0 ? 1 : 0); }},
        {"StallOfTwoSeconds", 99, concat({startGame(DeviceButton::GameA, 31'000), busyPlayer(34'000, 120'000, 310)}),
         [](int n) -> std::uint64_t { return n == 60 ? 2000 : 0; }},
        {"SilencedWithLeftOnTheReadyFace", 5,
         concat({{{31'000, DeviceButton::GameA, true},
                  {31'050, DeviceButton::Left, true},
                  {31'080, DeviceButton::Left, false},
                  {31'200, DeviceButton::GameA, false}},
                 busyPlayer(32'000, 150'000, 190)}),
         [](int n) -> std::uint64_t { return n % 5 == 0 ? 2 : 0; }},
        {"LeftHeldAtTheFirstPress", 11,
         concat({{{30'900, DeviceButton::Left, true},
                  {31'000, DeviceButton::GameB, true},
                  {31'400, DeviceButton::Left, false},
                  {31'500, DeviceButton::GameB, false}},
                 busyPlayer(33'000, 100'000, 250)}),
         [](int) { return 0; }},
        {"GameAPressedAgainInPlayAndScoresReset", 3,
         concat({startGame(DeviceButton::GameA, 31'000), busyPlayer(34'000, 90'000, 210),
                 startGame(DeviceButton::GameA, 40'000)}),
         [](int) { return 0; }, 45'000},
        {"TwoGamesInARow", 8,
         concat({startGame(DeviceButton::GameA, 31'000), startGame(DeviceButton::GameB, 140'000),
                 busyPlayer(143'000, 220'000, 200)}),
         [](int n) -> std::uint64_t { return n % 13 == 0 ? 1 : 0; }},
    };
    return all;
}

class RecordAndReplay : public testing::TestWithParam<std::size_t> {};

TEST_P(RecordAndReplay, TheReplayShowsTheSameFaceAfterEveryTickAndVerifies)
{
    Scenario sc = scenarios()[GetParam()];
    // Moves must come in order of time for the host loop.
    std::stable_sort(sc.moves.begin(), sc.moves.end(), [](const Move& a, const Move& b) { return a.at < b.at; });
    const LiveRun live = playLive(sc, 600'000);
    ASSERT_FALSE(live.records.empty()) << "the game reached its final face and was kept";
    for (std::size_t g = 0; g < live.records.size(); ++g) {
        const GameRecord& record = live.records[g];
        EXPECT_EQ(record.misses, 3);
        const auto faces = replayFaces(record);
        ASSERT_EQ(faces.size(), live.faces[g].size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            ASSERT_EQ(faces[i].first, live.faces[g][i].first) << "tick " << i;
            ASSERT_EQ(faces[i].second, live.faces[g][i].second) << "face after tick " << i << " at " << faces[i].first;
        }
        // Through its text, as it is kept.
        const GameRecordReading read = readGameRecord(writeGameRecord(record));
        ASSERT_TRUE(read.record) << read.error;
        EXPECT_EQ(*read.record, record);
        const ReplayOutcome outcome = replayInVirtualTime(*read.record);
        EXPECT_TRUE(outcome.matches(record))
            << "replayed " << outcome.score << " misses " << outcome.misses << " ending at " << outcome.end << ", kept "
            << record.score << " at " << record.end;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, RecordAndReplay, testing::Range<std::size_t>(0, scenarios().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::string(scenarios()[info.param].name);
                         });

TEST(RecordAndReplay, TheBusyScenariosScoreAndRunLate)
{
    // The scenarios above are only worth their name if the games in them score and
    // the late alarms move ticks.
    const LiveRun busy = playLive(scenarios()[2], 600'000);
    ASSERT_FALSE(busy.records.empty());
    EXPECT_GT(busy.records[0].score, 0);
    EXPECT_TRUE(std::any_of(busy.records[0].events.begin(), busy.records[0].events.end(),
                            [](const RecordedEvent& e) { return e.kind == RecordedEvent::Kind::Late; }));
}

TEST(RecordAndReplay, ReplayWithoutTheLateCatchUpsDrifts)
{
    // The late catch-ups are what keeps a replay in step: without them the replay of a
    // game whose alarm rang late no longer matches it.
    const LiveRun live = playLive(scenarios()[2], 600'000);
    ASSERT_FALSE(live.records.empty());
    GameRecord stripped = live.records[0];
    std::erase_if(stripped.events, [](const RecordedEvent& e) { return e.kind == RecordedEvent::Kind::Late; });
    EXPECT_FALSE(replayInVirtualTime(stripped).matches(stripped));
}

TEST(RecordAndReplay, GamesCutShortAreNotKept)
{
    struct Case {
        const char* name;
        std::vector<Move> moves;
        std::uint64_t runFor;
    };
    const std::vector<Case> cases{
        {"program ends on the ready face", {{31'000, DeviceButton::GameA, true}}, 60'000},
        {"program ends in play", startGame(DeviceButton::GameB, 31'000), 36'000},
        {"no game, only clock faces",
         {{31'000, DeviceButton::Time, true}, {31'100, DeviceButton::Time, false}},
         200'000},
        {"Game A in the switch-on test gives the time face, not a game", startGame(DeviceButton::GameA, 1'000), 20'000},
    };
    for (const Case& c : cases) {
        const LiveRun run = playLive({c.name, 1, c.moves, [](int) { return 0; }}, c.runFor);
        EXPECT_TRUE(run.records.empty()) << c.name;
    }
}

TEST(Coin, ItsStateSurvivesTheRecordTextAndGivesTheSameDraws)
{
    for (const std::uint64_t state :
         {0ULL, 1ULL, 0x8000000000000000ULL, 0xffffffffffffffffULL, 0x0123456789abcdefULL}) {
        GameRecord r;
        r.program = "5.0";
        r.played = "2027-01-02T12:00:00";
        r.coin = state;
        r.events.push_back({RecordedEvent::Kind::Press, 0, DeviceButton::GameA, 0});
        const GameRecordReading read = readGameRecord(writeGameRecord(r));
        ASSERT_TRUE(read.record) << read.error;
        Coin a(state);
        Coin b(read.record->coin);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(a.next(), b.next());
    }
}

TEST(Coin, IsFair)
{
    Coin coin(12345);
    int heads = 0;
    for (int i = 0; i < 100'000; ++i)
        heads += coin.next();
    EXPECT_NEAR(heads, 50'000, 1'000);
}

}  // namespace
}  // namespace quibbler
