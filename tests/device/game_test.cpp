// Whole games in virtual time: levels, hits, the bonus, misses, the reprise and
// the game over, exact to the millisecond; and the field's invariants over long
// random play.

#include "support/DeviceRig.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <vector>

namespace quibbler {
namespace {

using test::DeviceRig;

struct Tick {
    std::uint64_t at;
    TimerId id;
};

// A device with a game under way and a record of every tick.
class Game {
public:
    explicit Game(bool gameA = true, bool silenced = false)
    {
        rig.random.fallback = 1;  // no launch is left to chance unless a test asks
        rig.switchOn();
        rig.device.enterMode(1);
        (rig.device.*(gameA ? &Device::Inp_game_a_down : &Device::Inp_game_b_down))();
        if (silenced)
            rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
        (rig.device.*(gameA ? &Device::Inp_game_a_up : &Device::Inp_game_b_up))();
    }

    DeviceState& s() { return rig.s(); }
    int cell(int lane, int step) { return s().ItemField[static_cast<std::size_t>(lane)][static_cast<std::size_t>(step)]; }

    TimerId step()
    {
        const auto id = rig.timers.step();
        EXPECT_TRUE(id.has_value()) << "no timer runs";
        trace.push_back({rig.timers.now(), id.value_or(TimerId::Startup)});
        return id.value_or(TimerId::Startup);
    }

    // Steps until the condition holds after a tick; fails after many ticks.
    template <typename Condition>
    void runUntil(Condition done, int limit = 200000)
    {
        for (int i = 0; i < limit; ++i) {
            step();
            if (done())
                return;
        }
        FAIL() << "condition never reached";
    }

    // Moves the hero under the item waiting at step 6, as a perfect player would.
    void catchWaitingItem()
    {
        if (!s().HeroControl)
            return;
        for (int lane = 1; lane <= 3; ++lane) {
            if (cell(lane, 6) != 1)
                continue;
            while (s().HeroPos < lane)
                rig.press(&Device::Inp_right_down, &Device::Inp_right_up);
            while (s().HeroPos > lane)
                rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
        }
    }

    std::vector<std::uint64_t> ticksOf(TimerId id, std::uint64_t from = 0) const
    {
        std::vector<std::uint64_t> times;
        for (const Tick& t : trace)
            if (t.id == id && t.at >= from)
                times.push_back(t.at);
        return times;
    }

    DeviceRig rig;
    std::vector<Tick> trace;
};

std::vector<std::uint64_t> offsets(std::uint64_t start, std::initializer_list<std::uint64_t> gaps)
{
    std::vector<std::uint64_t> times;
    for (std::uint64_t gap : gaps)
        times.push_back(start += gap);
    return times;
}

struct LevelCase {
    int mode;
    int score;
    unsigned interval;
    int itemLimit;
};

TEST(Level, SpeedAndItemLimitFollowTheScoreModuloAThousand)
{
    const LevelCase cases[] = {
        {8, 0, 310, 1},   {8, 30, 310, 1},  {8, 40, 310, 2},   {8, 90, 310, 2},  {8, 100, 285, 2},
        {8, 190, 285, 2}, {8, 200, 270, 2}, {8, 290, 270, 2},  {8, 300, 255, 2}, {8, 490, 255, 2},
        {8, 500, 255, 5}, {8, 590, 255, 5}, {8, 600, 215, 5},  {8, 990, 215, 5}, {8, 1000, 310, 1},
        {8, 9990, 215, 5}, {9, 0, 285, 1},  {9, 40, 285, 3},   {9, 90, 285, 3},  {9, 100, 250, 3},
        {9, 290, 250, 3}, {9, 300, 225, 3}, {9, 490, 225, 3},  {9, 500, 210, 5}, {9, 690, 210, 5},
        {9, 700, 185, 5}, {9, 9990, 185, 5},
    };
    for (const LevelCase& c : cases) {
        DeviceRig rig;
        rig.s().DeviceMode = c.mode;
        rig.s().Score = c.score;
        rig.device.Gam_Set_Level();
        EXPECT_EQ(rig.timers.interval(TimerId::Game), c.interval) << "mode " << c.mode << " score " << c.score;
        EXPECT_EQ(rig.s().ItemLimit, c.itemLimit) << "mode " << c.mode << " score " << c.score;
    }
    DeviceRig rig;
    rig.s().DeviceMode = mode::kPlayA;
    rig.s().Score = 35;  // between ranges: nothing changes
    rig.s().ItemLimit = 4;
    rig.device.Gam_Set_Level();
    EXPECT_EQ(rig.s().ItemLimit, 4);
    rig.s().DeviceMode = 1;  // outside play: nothing changes
    rig.s().Score = 600;
    rig.device.Gam_Set_Level();
    EXPECT_EQ(rig.timers.interval(TimerId::Game), 310U);
    EXPECT_EQ(rig.s().ItemLimit, 4);
}

TEST(Play, FirstTickComesOneIntervalAfterTheStartAndLaunchesInLaneOne)
{
    for (const bool gameA : {true, false}) {
        Game g(gameA);
        const std::uint64_t released = g.rig.timers.now();
        g.step();
        EXPECT_EQ(g.trace.back().at, released + 3100);
        EXPECT_EQ(g.step(), TimerId::Game);
        EXPECT_EQ(g.trace.back().at, released + 3100 + (gameA ? 310 : 285));
        EXPECT_EQ(g.cell(1, 1), 1);
        EXPECT_TRUE(g.rig.shown(Id::im_item_1_1));
        EXPECT_TRUE(g.rig.shown(Id::im_item_top_2_5));  // frame 6 follows the ready face's 5
        EXPECT_EQ(g.s().ActiveLane, 2);
        EXPECT_EQ(g.rig.sound.count(SoundSample::Move), 1);
    }
}

// A perfect player in Game A: every item returned, 10 points each, each tick one
// level interval after the one before (after a hit, after the hit's first step),
// the bonus at 1000 and a fresh start after it.
TEST(Play, PerfectPlayerClimbsTheLevelsAndPlaysTheBonus)
{
    Game g;
    g.rig.random.seed(11);
    struct GameTick {
        std::uint64_t at;
        int score;                      // score when the tick ended: it set the level
        std::optional<std::uint64_t> restartedAt;  // the hit sequence enabled play again
    };
    std::vector<GameTick> ticks;
    int lastScore = 0;
    std::optional<std::uint64_t> bonusAt;
    while (!bonusAt) {
        g.catchWaitingItem();
        const TimerId id = g.step();
        ASSERT_EQ(g.s().MissCount, 0) << "the perfect player missed";
        if (id == TimerId::Game)
            ticks.push_back({g.rig.timers.now(), g.s().Score, std::nullopt});
        if (id == TimerId::Got && g.s().GotStep == 2) {
            EXPECT_EQ(g.s().Score, lastScore + 10);
            lastScore = g.s().Score;
            if (g.s().Score == 1000)
                bonusAt = g.rig.timers.now();
            else
                ticks.back().restartedAt = g.rig.timers.now();
        }
    }
    const auto intervalFor = [](int n) -> std::uint64_t {
        return n <= 90 ? 310 : n <= 190 ? 285 : n <= 290 ? 270 : n <= 590 ? 255 : 215;
    };
    ASSERT_GT(ticks.size(), 300U);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        const GameTick& before = ticks[i - 1];
        EXPECT_EQ(ticks[i].at, before.restartedAt.value_or(before.at) + intervalFor(before.score % 1000))
            << "tick " << i << " at score " << before.score;
    }

    // The bonus: the hero walks from where it caught the item to position 3, then poses.
    const int from = g.s().BonusStep;
    ASSERT_GE(from, 1);
    ASSERT_LE(from, 3);
    g.rig.sound.played.clear();
    g.rig.press(&Device::Inp_left_down, &Device::Inp_left_up);  // no control during the bonus
    EXPECT_EQ(g.s().BonusStep, from);
    g.runUntil([&] { return g.s().HeroControl; });
    std::vector<std::uint64_t> expected;
    std::uint64_t t = *bonusAt;
    for (int step = from; step <= 3; ++step)
        expected.push_back(t += 375);
    for (int step = 4; step <= 8; ++step)
        expected.push_back(t += 500);
    expected.push_back(t += 1000);
    EXPECT_EQ(g.ticksOf(TimerId::Bonus, *bonusAt), expected);
    EXPECT_EQ(g.rig.sound.count(SoundSample::Move), 9 - from);
    EXPECT_EQ(g.rig.digits(), "1000");

    // Play resumes at the first level with an empty field and the hero in the middle.
    EXPECT_EQ(g.s().HeroPos, 2);
    EXPECT_TRUE(g.rig.shown(Id::im_hero_2_2));
    EXPECT_FALSE(g.rig.shown(Id::im_hero_3_6));
    EXPECT_EQ(g.s().ItemLimit, 1);
    EXPECT_EQ(g.rig.timers.interval(TimerId::Game), 310U);
    for (int lane = 1; lane <= 3; ++lane)
        for (int step = 1; step <= 6; ++step)
            EXPECT_EQ(g.cell(lane, step), 0);
    EXPECT_TRUE(g.rig.shown(Id::im_item_top_2_4));
    EXPECT_EQ(g.step(), TimerId::Game);
    EXPECT_EQ(g.trace.back().at, t + 310);
    EXPECT_EQ(g.cell(1, 1), 1);
    EXPECT_TRUE(g.rig.shown(Id::im_item_top_2_4));  // frame 5 again
}

// Puts an item at step 6 of a lane and the hero where the test wants it, with
// the lane cycle about to serve `nextLane`.
void setUpCatch(Game& g, int itemLane, int heroPos, int nextLane, int score)
{
    g.runUntil([&] { return g.s().HeroControl; });
    auto& s = g.s();
    for (auto& lane : s.ItemField)
        lane.fill(0);
    s.ItemField[static_cast<std::size_t>(itemLane)][6] = 1;
    s.ActiveLane = nextLane;
    s.Score = score;
    g.rig.device.lcd().Vid_Show_Hero(s.HeroPos, 0);
    s.HeroPos = heroPos;
    g.rig.device.lcd().Vid_Show_Hero(s.HeroPos, 1);
}

TEST(Hits, BonusStartsFromTheHerosPositionWithExactStepTimes)
{
    for (int from = 1; from <= 3; ++from) {
        Game g;
        setUpCatch(g, from, from, from == 3 ? 1 : 3, 990);
        EXPECT_EQ(g.step(), TimerId::Game);  // the hit tick
        const std::uint64_t hitAt = g.rig.timers.now();
        EXPECT_EQ(g.step(), TimerId::Got);
        EXPECT_EQ(g.rig.timers.now(), hitAt + 50);
        EXPECT_EQ(g.rig.digits(), "1000");
        EXPECT_FALSE(g.rig.timers.enabled(TimerId::Got));
        const std::uint64_t gotAt = hitAt + 50;
        g.rig.sound.played.clear();
        g.runUntil([&] { return g.s().HeroControl; });
        const std::uint64_t poseStart = gotAt + 375 * static_cast<std::uint64_t>(4 - from);
        EXPECT_EQ(g.ticksOf(TimerId::Bonus).front(), gotAt + 375) << from;
        EXPECT_EQ(g.ticksOf(TimerId::Bonus).back(), poseStart + 3500) << from;
        EXPECT_EQ(g.rig.sound.count(SoundSample::Move), 9 - from) << from;
    }
}

TEST(Hits, HitAtNineThousandNineHundredNinetyWrapsToZeroAndPlaysTheBonus)
{
    Game g;
    setUpCatch(g, 2, 2, 1, 9990);
    g.step();
    g.step();
    EXPECT_EQ(g.s().Score, 0);
    EXPECT_EQ(g.rig.digits(), "   0");
    EXPECT_TRUE(g.rig.timers.enabled(TimerId::Bonus));
}

// After a hit on lane 2: the item stays drawn at step 6 until lane 2's next
// turn, then the returned-item picture shows until the turn after; slot 4 of
// the hero shows 50 ms after the hit until the next tick.
TEST(Hits, ReturnedItemAndSlotFourFollowTheLaneCycle)
{
    Game g;
    setUpCatch(g, 2, 2, 3, 0);
    EXPECT_EQ(g.step(), TimerId::Game);  // serves lane 3, finds the hit on lane 2
    EXPECT_EQ(g.cell(2, 6), 2);
    EXPECT_TRUE(g.rig.shown(Id::im_hero_2_3));
    EXPECT_FALSE(g.s().HeroControl);
    EXPECT_EQ(g.step(), TimerId::Got);
    EXPECT_TRUE(g.rig.shown(Id::im_hero_2_4));
    EXPECT_EQ(g.rig.sound.count(SoundSample::Got), 1);
    g.rig.press(&Device::Inp_right_down, &Device::Inp_right_up);  // moved before step 2
    EXPECT_EQ(g.step(), TimerId::Got);
    EXPECT_TRUE(g.rig.shown(Id::im_hero_3_2));
    EXPECT_FALSE(g.rig.shown(Id::im_hero_2_1));
    EXPECT_TRUE(g.rig.shown(Id::im_hero_2_4));
    g.rig.press(&Device::Inp_left_down, &Device::Inp_left_up);

    const struct {
        bool itemAtSix, gotShown, slotFour;
    } afterTick[] = {
        {true, false, false},   // lane 1's turn; slot 4 of position 2 hidden (lane 2 is next)
        {false, true, false},   // lane 2's turn: the item leaves, the returned picture shows
        {false, true, false},   // lane 3
        {false, true, false},   // lane 1
        {false, false, false},  // lane 2 again: the picture ends
    };
    for (const auto& expect : afterTick) {
        EXPECT_EQ(g.step(), TimerId::Game);
        EXPECT_EQ(g.rig.shown(Id::im_item_2_6), expect.itemAtSix);
        EXPECT_EQ(g.rig.shown(Id::im_item_2_got), expect.gotShown);
        EXPECT_EQ(g.rig.shown(Id::im_hero_2_4), expect.slotFour);
    }
}

TEST(Hits, HeroMayStepIntoOrOutOfTheLaneUntilTheSettlingTick)
{
    const struct {
        int heroBefore;
        int pressRight;  // +1 right, -1 left, 0 none
        bool hit;
    } cases[] = {{1, +1, true}, {2, -1, false}, {2, 0, true}, {3, -1, true}, {2, +1, false}};
    for (const auto& c : cases) {
        Game g;
        setUpCatch(g, 2, c.heroBefore, 1, 0);
        if (c.pressRight > 0)
            g.rig.press(&Device::Inp_right_down, &Device::Inp_right_up);
        if (c.pressRight < 0)
            g.rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
        g.step();
        EXPECT_EQ(g.cell(2, 6), c.hit ? 2 : 0) << c.heroBefore << " " << c.pressRight;
        EXPECT_EQ(g.s().MissCount, c.hit ? 0 : 1);
        EXPECT_EQ(g.rig.shown(Id::im_item_2_miss), !c.hit);
    }
}

// A hero that never moves: it returns what comes down its own lane and misses the rest.
struct StillHeroGame {
    explicit StillHeroGame(int hiScoreA, bool silenced = false) : g(true, silenced)
    {
        g.s().HiScoreA = hiScoreA;
        g.runUntil([&] { return g.s().DeviceMode == mode::kGameOver; });
    }
    // The game tick at which the given miss was made.
    std::uint64_t missTick(int miss) const
    {
        int seen = 0;
        for (std::size_t i = 0; i < g.trace.size(); ++i)
            if (g.trace[i].id == TimerId::Game && i + 1 < g.trace.size() &&
                (g.trace[i + 1].id == TimerId::Reprise || g.trace[i + 1].id == TimerId::Game_Over) &&
                ++seen == miss)
                return g.trace[i].at;
        return 0;
    }
    Game g;
};

TEST(Misses, RepriseStepsAndTheMissMarkComeOnTime)
{
    Game g;
    g.runUntil([&] { return g.s().MissCount == 1; });
    const std::uint64_t missAt = g.rig.timers.now();
    EXPECT_EQ(g.rig.sound.played.back().sample, SoundSample::Miss);
    EXPECT_FALSE(g.s().HeroControl);
    EXPECT_FALSE(g.rig.shown(Id::im_panel_miss_1));
    const int missLane = g.rig.shown(Id::im_item_1_miss) ? 1 : g.rig.shown(Id::im_item_2_miss) ? 2 : 3;
    const int servedNext = g.s().ActiveLane;
    g.runUntil([&] { return g.s().HeroControl; });
    EXPECT_EQ(g.ticksOf(TimerId::Reprise), offsets(missAt, {1, 140, 375, 500, 500, 500, 500, 500}));
    EXPECT_EQ(g.rig.timers.now(), missAt + 1 + 3015);
    EXPECT_TRUE(g.rig.shown(Id::im_panel_miss_1));
    EXPECT_FALSE(g.rig.shown(Id::im_panel_miss_2));
    EXPECT_FALSE(g.rig.shown(g.rig.device.lcd().itemMiss(missLane)));
    EXPECT_TRUE(g.rig.shown(Id::im_item_top_2_4));
    // Miss twice (tick and first step), Move at each of the six dance steps.
    int misses = 0, moves = 0;
    for (const auto& p : g.rig.sound.played)
        if (p.at >= missAt) {
            misses += p.sample == SoundSample::Miss;
            moves += p.sample == SoundSample::Move;
        }
    EXPECT_EQ(misses, 2);
    EXPECT_EQ(moves, 6);
    EXPECT_EQ(g.step(), TimerId::Game);
    EXPECT_EQ(g.rig.timers.now(), missAt + 1 + 3015 + 310);
    EXPECT_EQ(g.s().ActiveLane, servedNext == 3 ? 1 : servedNext + 1);
}

TEST(Misses, ThirdMissEndsTheGameStoresTheHighScoreAndReturnsToTheTimeFace)
{
    StillHeroGame first(0);
    const int finalScore = first.g.s().Score;
    ASSERT_GT(finalScore, 0) << "the still hero returns the items of its own lane";

    const std::uint64_t third = first.missTick(3);
    EXPECT_EQ(first.g.ticksOf(TimerId::Game_Over),
              offsets(third, {1, 140, 375, 500, 500, 500, 500, 530, 4200}));
    EXPECT_EQ(first.g.rig.settings.values.at("HiScore1"), finalScore);
    EXPECT_EQ(first.g.s().HiScoreA, finalScore);
    EXPECT_EQ(first.g.rig.settings.values.count("HiScore2"), 0U);
    EXPECT_EQ(first.g.rig.sound.count(SoundSample::Gameover), 1);

    // The final face: three marks, the figure at its left, the missed item still shown.
    DeviceRig& rig = first.g.rig;
    EXPECT_TRUE(rig.shown(Id::im_panel_miss_3));
    EXPECT_TRUE(rig.shown(Id::im_item_top_1_1) && rig.shown(Id::im_item_top_1_3));
    EXPECT_TRUE(rig.shown(Id::im_item_1_miss) || rig.shown(Id::im_item_3_miss));
    EXPECT_TRUE(rig.shown(Id::im_panel_game_a));
    std::vector<bool> face;
    for (int i = 0; i < kComponentCount; ++i)
        face.push_back(rig.shown(idAt(i)));
    const std::uint64_t modeTen = rig.timers.now();
    rig.advance(29999);
    for (int i = 0; i < kComponentCount; ++i)
        EXPECT_EQ(rig.shown(idAt(i)), face[static_cast<std::size_t>(i)]) << info(idAt(i)).name;
    EXPECT_EQ(rig.s().DeviceMode, mode::kGameOver);
    rig.advance(1);
    EXPECT_EQ(rig.timers.now(), modeTen + 30000);
    EXPECT_EQ(rig.s().DeviceMode, mode::kTime);
    EXPECT_TRUE(rig.shown(Id::im_panel_time_1));

    StillHeroGame equal(finalScore);
    EXPECT_TRUE(equal.g.rig.settings.writes.empty()) << "an equal score is not a new high score";
    StillHeroGame lower(finalScore - 10);
    EXPECT_EQ(lower.g.rig.settings.values.at("HiScore1"), finalScore);
}

TEST(Misses, SilencedGameEndsAfterAHundredMillisecondsWithoutAnySound)
{
    StillHeroGame game(0, true);
    const std::uint64_t third = game.missTick(3);
    EXPECT_EQ(game.g.ticksOf(TimerId::Game_Over), offsets(third, {1, 140, 375, 500, 500, 500, 500, 530, 100}));
    EXPECT_TRUE(game.g.rig.sound.played.empty());
}

TEST(Misses, PressingAButtonOnTheFinalFaceKeepsTheStoredScore)
{
    StillHeroGame game(0);
    const int score = game.g.s().Score;
    game.g.rig.press(&Device::Inp_game_b_down, &Device::Inp_game_b_up);
    EXPECT_EQ(game.g.s().DeviceMode, mode::kPlayB);
    EXPECT_FALSE(game.g.rig.timers.enabled(TimerId::Game_Over));
    EXPECT_EQ(game.g.rig.settings.values.at("HiScore1"), score);
}

// Thousands of ticks of random play over many games: the field keeps its rules
// and the panel always shows exactly the field.
TEST(Play, FieldInvariantsHoldOverLongRandomPlay)
{
    DeviceRig rig;
    rig.random.seed(2024);
    std::mt19937 player(99);
    rig.switchOn();
    rig.device.enterMode(1);
    int gameTicks = 0, bonuses = 0, games = 0;
    bool lastLaunched = false;
    while (gameTicks < 40000) {
        DeviceState& s = rig.s();
        if (s.DeviceMode == mode::kGameOver || s.DeviceMode == mode::kTime) {
            const bool gameA = (games++ % 2) == 0;
            rig.press(gameA ? &Device::Inp_game_a_down : &Device::Inp_game_b_down,
                      gameA ? &Device::Inp_game_a_up : &Device::Inp_game_b_up);
            lastLaunched = false;
        }
        // A mostly good player: usually under the waiting item, sometimes wandering.
        const int roll = static_cast<int>(player() % 200);
        if (roll < 198) {
            for (int lane = 1; lane <= 3; ++lane)
                if (s.ItemField[static_cast<std::size_t>(lane)][6] == 1 && s.HeroControl) {
                    while (s.HeroPos < lane)
                        rig.press(&Device::Inp_right_down, &Device::Inp_right_up);
                    while (s.HeroPos > lane)
                        rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
                }
        } else if (roll == 198) {
            rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
        } else {
            rig.press(&Device::Inp_right_down, &Device::Inp_right_up);
        }
        const int served = s.ActiveLane;
        const auto id = rig.timers.step();
        ASSERT_TRUE(id.has_value());
        if (id == TimerId::Bonus && s.BonusStep == 10) {
            ++bonuses;
            lastLaunched = false;
        }
        if (id != TimerId::Game)
            continue;
        ++gameTicks;
        const bool missTick = rig.timers.enabled(TimerId::Reprise) || rig.timers.enabled(TimerId::Game_Over);
        const bool launched = !missTick && s.ItemField[static_cast<std::size_t>(served)][1] == 1;
        EXPECT_FALSE(launched && lastLaunched) << "two launches in a row at tick " << gameTicks;
        lastLaunched = launched;
        int coming = 0;
        for (int lane = 1; lane <= 3; ++lane) {
            const auto& cells = s.ItemField[static_cast<std::size_t>(lane)];
            for (int step = 1; step <= 6; ++step) {
                coming += cells[static_cast<std::size_t>(step)] == 1;
                if (step < 6) {
                    EXPECT_FALSE(cells[static_cast<std::size_t>(step)] == 1 && cells[static_cast<std::size_t>(step + 1)] == 1)
                        << "neighbours in lane " << lane;
                }
                EXPECT_EQ(rig.shown(rig.device.lcd().item(lane, step)), cells[static_cast<std::size_t>(step)] != 0);
            }
            EXPECT_EQ(rig.shown(rig.device.lcd().itemGot(lane)), s.GotShown[static_cast<std::size_t>(lane)] == 1);
        }
        EXPECT_LE(coming, s.ItemLimit);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(bonuses, 0);
    EXPECT_GT(games, 3);
}

} // namespace
} // namespace quibbler
