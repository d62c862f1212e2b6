// The game: three lanes of six steps from the top figure down to the hero's three
// positions. Each tick of Timer_Game serves one lane in the cycle 1, 2, 3 and
// settles, moves, launches, redraws and sounds in a fixed order; the speed and
// the number of items at once follow the score modulo 1000.

#include "device/Device.h"

#include <array>

namespace quibbler {

namespace {

// A row applies while the score modulo 1000 lies in [from, to].
struct LevelRow {
    int from;
    int to;
    int value;
};
using LevelTable = std::array<LevelRow, 5>;

constexpr std::array<LevelRow, 3> kItemLimitA{{{0, 30, 1}, {40, 490, 2}, {500, 990, 5}}};
constexpr std::array<LevelRow, 3> kItemLimitB{{{0, 30, 1}, {40, 490, 3}, {500, 990, 5}}};
constexpr LevelTable kIntervalA{{{0, 90, 310}, {100, 190, 285}, {200, 290, 270}, {300, 590, 255}, {600, 990, 215}}};
constexpr LevelTable kIntervalB{{{0, 90, 285}, {100, 290, 250}, {300, 490, 225}, {500, 690, 210}, {700, 990, 185}}};

template <std::size_t N>
const LevelRow* find(const std::array<LevelRow, N>& table, int n)
{
    for (const LevelRow& row : table)
        if (n >= row.from && n <= row.to)
            return &row;
    return nullptr;  // a gap between ranges: the value stays as it is
}

// The lane served just before lane l in the cycle 1, 2, 3.
constexpr int previousLane(int l) { return l == 1 ? 3 : l - 1; }

} // namespace

void Device::Gam_Set_Level()
{
    int n = s_.Score;
    while (n > 999)
        n -= 1000;
    if (s_.DeviceMode != mode::kPlayA && s_.DeviceMode != mode::kPlayB)
        return;
    const bool gameA = s_.DeviceMode == mode::kPlayA;
    if (const LevelRow* row = find(gameA ? kItemLimitA : kItemLimitB, n))
        s_.ItemLimit = row->value;
    if (const LevelRow* row = find(gameA ? kIntervalA : kIntervalB, n))
        setInterval(TimerId::Game, static_cast<unsigned>(row->value));
}

void Device::Timer_Game_StartTimer()
{
    lcd_.Vid_Show_Panel_Score(s_.Score, true);
    s_.HeroControl = true;
    s_.ActiveLane = 1;
    enable(TimerId::Game);
    disable(TimerId::Game_Start);
}

void Device::Timer_GameTimer()
{
    auto& field = s_.ItemField;
    auto cell = [&field](int lane, int step) -> int& {
        return field[static_cast<std::size_t>(lane)][static_cast<std::size_t>(step)];
    };
    auto got = [this](int lane) -> int& { return s_.GotShown[static_cast<std::size_t>(lane)]; };
    const int L = s_.ActiveLane;

    // 1-2: a returned item's picture ends, a returned item leaves step 6.
    if (got(L) == 1)
        got(L) = 0;
    if (cell(L, 6) == 2) {
        cell(L, 6) = 0;
        got(L) = 1;
    }

    // 3: misses; the last lane found is the one charged.
    int missLane = 0;
    for (int i = 1; i <= 3; ++i) {
        if (cell(i, 6) == 1 && i != s_.HeroPos) {
            cell(i, 6) = 0;
            missLane = i;
        }
    }

    int K = 0;
    if (missLane == 0) {
        // 4: a hit hands over to the hit sequence; the tick itself goes on.
        if (cell(s_.HeroPos, 6) == 1) {
            s_.HeroControl = false;
            lcd_.Vid_Show_Hero(s_.HeroPos, 2);
            s_.GotStep = 1;
            arm(TimerId::Got, 50);
            cell(s_.HeroPos, 6) = 2;
            disable(TimerId::Game);
        }

        // 5: lane L moves one step down, then may launch a new item at step 1.
        for (int step = 6; step >= 2; --step)
            cell(L, step) = cell(L, step - 1);
        cell(L, 1) = 0;

        int N = 0;
        for (int lane = 1; lane <= 3; ++lane)
            for (int step = 1; step <= 6; ++step)
                N += cell(lane, step) == 1;

        int launch = random_.next() == 0 ? 1 : 0;
        if (N == 0)
            launch = 1;
        if (cell(L, 2) == 1)
            launch = 0;  // keeps items of one lane two steps apart
        if (cell(previousLane(L), 1) == 1)
            launch = 0;  // keeps two ticks in a row from both launching
        if (N >= s_.ItemLimit)
            launch = 0;
        cell(L, 1) = launch;

        for (int step = 1; step <= 6; ++step)
            K += cell(L, step) == 1;
    }

    // 6: a miss stops everything and starts the reprise or the game over;
    // otherwise the lane cycle and the top figure advance.
    if (missLane != 0) {
        s_.HeroControl = false;
        Gam_Stop_All_Timers();
        lcd_.show(lcd_.itemMiss(missLane), true);
        s_.MissCount += 1;
        s_.MissStep = 1;
        arm(s_.MissCount >= 3 ? TimerId::Game_Over : TimerId::Reprise, 1);
    } else {
        if (++s_.ActiveLane == 4)
            s_.ActiveLane = 1;
        if (++s_.TopFrame == 7)
            s_.TopFrame = 3;
    }

    // 7: redraw the field, the returned items, slot 4 of the next lane's hero and the top figure.
    for (int lane = 1; lane <= 3; ++lane)
        for (int step = 1; step <= 6; ++step)
            lcd_.show(lcd_.item(lane, step), cell(lane, step) != 0);
    for (int lane = 1; lane <= 3; ++lane)
        lcd_.show(lcd_.itemGot(lane), got(lane) == 1);
    lcd_.show(lcd_.hero(s_.ActiveLane, 4), false);
    lcd_.Vid_Show_Item_Top(s_.TopFrame);

    // 8-9: sound and level.
    if (missLane != 0)
        Snd_Play(SoundSample::Miss);
    else if (K > 0)
        Snd_Play(SoundSample::Move);
    Gam_Set_Level();
}

} // namespace quibbler
