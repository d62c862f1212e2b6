// The rules every host keeps for the device timers, played in virtual time.

#include "device/VirtualTimers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quibbler {
namespace {

// Plays device timers through virtual time and compares the ticks they report with exact expected
// moments. The fixture's handler logs each tick as a pair of virtual time and timer id, then
// passes the id to an optional hook through which a test changes timers from inside a tick. A test
// sets intervals and enabled states, moves time on with advance() and then reads the log.
struct Tick {
    std::uint64_t at;
    TimerId id;
    // Lets whole vectors of ticks be compared, so a missing, extra, late or misordered tick fails
    // the check.
    friend bool operator==(const Tick&, const Tick&) = default;
};

class TimersTest : public ::testing::Test {
protected:
    TimersTest()
    {
        // The tick is logged before the hook runs, so the entry stands whatever the hook then does
        // to the timers. The hook is looked up at each tick, which is why a test can set it after
        // construction.
        timers.setTickHandler([this](TimerId id) {
            ticks.push_back({timers.now(), id});
            if (onTick)
                onTick(id);
        });
    }
    VirtualTimers timers;
    std::vector<Tick> ticks;
    // Empty unless a test sets it; the handler checks for that before calling.
    std::function<void(TimerId)> onTick;
};

TEST_F(TimersTest, CreatedDisabledWithIntervalOne)
{
    for (int i = 0; i < kTimerCount; ++i) {
        EXPECT_FALSE(timers.enabled(static_cast<TimerId>(i)));
        EXPECT_EQ(timers.interval(static_cast<TimerId>(i)), 1U);
    }
    // With the interval at 1, a timer that was wrongly enabled would fill the log within this
    // span.
    timers.advance(10000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimersTest, EnabledTimerTicksEveryIntervalFromItsStart)
{
    // Starting at 7 tells a count from the enabling moment apart from one on multiples of the
    // interval: 7 + 100 = 107, not 100. Time ends at 357, before the tick due at 407.
    timers.advance(7);
    timers.setInterval(TimerId::Game, 100);
    timers.setEnabled(TimerId::Game, true);
    timers.advance(350);
    EXPECT_EQ(ticks, (std::vector<Tick>{{107, TimerId::Game}, {207, TimerId::Game}, {307, TimerId::Game}}));
}

TEST_F(TimersTest, SettingTheValueItHasChangesNothing)
{
    timers.setInterval(TimerId::Clock, 1000);
    timers.setEnabled(TimerId::Clock, true);
    timers.advance(600);
    timers.setEnabled(TimerId::Clock, true);   // already enabled: rhythm kept
    timers.setInterval(TimerId::Clock, 1000);  // same interval: count goes on
    // Time is now 1100. Had either repeated call restarted the count at 600, the first tick would
    // be due at 1600 and the log would be empty.
    timers.advance(500);
    ASSERT_EQ(ticks.size(), 1U);
    EXPECT_EQ(ticks[0].at, 1000U);
}

TEST_F(TimersTest, NewIntervalRestartsAnEnabledTimerAndIsOnlyStoredOnADisabledOne)
{
    timers.setInterval(TimerId::Reprise, 500);
    timers.setEnabled(TimerId::Reprise, true);
    timers.advance(400);
    timers.setInterval(TimerId::Reprise, 300);  // restarts: next tick at 700
    timers.setInterval(TimerId::Bonus, 50);     // disabled: stored only
    // Time reaches 800. The restart at 400 gives 400 + 300 = 700; the old count would have ticked
    // at 500.
    timers.advance(400);
    EXPECT_EQ(ticks, (std::vector<Tick>{{700, TimerId::Reprise}}));
    timers.setEnabled(TimerId::Bonus, true);    // starts the full stored interval
    timers.advance(50);
    // Bonus started at 800 and ticks at 850. Reprise is next due at 1000, so the Bonus tick is the
    // last entry.
    EXPECT_EQ(ticks.back(), (Tick{850, TimerId::Bonus}));
}

TEST_F(TimersTest, ReenablingStartsTheCountFromZero)
{
    timers.setInterval(TimerId::Got, 100);
    timers.setEnabled(TimerId::Got, true);
    timers.advance(90);
    timers.setEnabled(TimerId::Got, false);
    timers.setEnabled(TimerId::Got, true);
    // The count starts again at 90, so the tick comes at 190 and the next, at 290, lies beyond the
    // end at 240. A count that had kept its first 90 would tick at 100.
    timers.advance(150);
    EXPECT_EQ(ticks, (std::vector<Tick>{{190, TimerId::Got}}));
}

TEST_F(TimersTest, HandlerChangesItsOwnIntervalOrStopsItself)
{
    // A three-step sequence as the device runs them: 1 ms, then 140, then 375, then off.
    int step = 0;
    // An interval set inside a tick counts from that tick: 1, then 1 + 140 = 141, then 141 + 375 =
    // 516. The third call turns the timer off.
    onTick = [&](TimerId id) {
        ++step;
        if (step == 1)
            timers.setInterval(id, 140);
        else if (step == 2)
            timers.setInterval(id, 375);
        else
            timers.setEnabled(id, false);
    };
    // No interval is set beforehand, so the first tick at 1 comes from the interval a timer is
    // created with.
    timers.setEnabled(TimerId::Reprise, true);
    timers.advance(10000);
    EXPECT_EQ(ticks, (std::vector<Tick>{{1, TimerId::Reprise}, {141, TimerId::Reprise}, {516, TimerId::Reprise}}));
}

TEST_F(TimersTest, TimerDisabledByAnEarlierTickOfTheSameMomentNeverCallsItsHandler)
{
    timers.setInterval(TimerId::Game, 100);
    timers.setInterval(TimerId::Got, 100);
    timers.setEnabled(TimerId::Game, true);
    timers.setEnabled(TimerId::Got, true);
    // Both timers are due at 100. Game was enabled first, so its tick runs first and turns Got off
    // while Got's own tick is already due.
    onTick = [&](TimerId id) {
        if (id == TimerId::Game)
            timers.setEnabled(TimerId::Got, false);
    };
    timers.advance(1000);
    for (const Tick& t : ticks)
        EXPECT_EQ(t.id, TimerId::Game);
}

TEST_F(TimersTest, IntervalZeroNeverTicks)
{
    timers.setInterval(TimerId::Date, 0);
    timers.setEnabled(TimerId::Date, true);
    timers.advance(100000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimersTest, SimultaneousTicksRunInTheOrderTheirCountsStarted)
{
    timers.setInterval(TimerId::Startup, 10);
    timers.setInterval(TimerId::Bonus, 10);
    timers.setEnabled(TimerId::Startup, true);
    timers.setEnabled(TimerId::Bonus, true);
    // Both are due at 10, and Startup was enabled before Bonus.
    timers.advance(10);
    EXPECT_EQ(ticks, (std::vector<Tick>{{10, TimerId::Startup}, {10, TimerId::Bonus}}));
}

} // namespace
} // namespace quibbler
