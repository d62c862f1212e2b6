// The real-time pump: the scheduler the tests prove, driven by a monotonic clock
// and one alarm. Played here with a clock the test moves by hand.

#include "device/RealTimePump.h"
#include "support/DeviceRig.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quibbler {
namespace {

struct FakeMonotonicClock final : MonotonicClock {
    std::uint64_t now = 7'000'000;  // any moment: the pump counts from its own start
    std::uint64_t nowMs() const override { return now; }
};

struct FakeAlarm final : Alarm {
    std::optional<std::uint64_t> at;
    int armings = 0;
    void armAt(std::optional<std::uint64_t> ms) override
    {
        at = ms;
        ++armings;
    }
};

// A host that rings the alarm exactly when it is due, as an idle event loop would.
struct PumpHost {
    explicit PumpHost(VirtualTimers& timers) : pump(timers, clock, alarm), start(clock.now) {}

    // Lets time pass up to `t` ms after the pump's start, ringing every alarm on time.
    void runUntil(std::uint64_t t)
    {
        while (alarm.at && *alarm.at <= start + t) {
            clock.now = *alarm.at;
            pump.wake();
        }
        clock.now = start + t;
    }

    FakeMonotonicClock clock;
    FakeAlarm alarm;
    RealTimePump pump;
    const std::uint64_t start;
};

// Every look of the panel, in order: when, which component, and what it showed.
struct Look {
    std::uint64_t at;
    int component;
    bool visible;
    unsigned picture;  // the colour that tells the rig's pictures apart; 0 for none
    friend bool operator==(const Look&, const Look&) = default;
};

void recordLooks(test::DeviceRig& rig, std::vector<Look>& looks)
{
    rig.panel.setChangeListener([&rig, &looks](const Box& box) {
        const Id id = idAt(box.left);  // the rig gives component i the box at x = i
        const QImage& picture = rig.panel[id].picture;
        looks.push_back({rig.timers.now(), box.left, rig.panel.visible(id), picture.isNull() ? 0U : picture.pixel(0, 0)});
    });
}

// One game, scripted by the clock: switched on, Time, Game A held and released, a
// player who looks every 50 ms and steps under the item about to land for 90 s,
// then lets the game end; the final face gives way to the time face.
void playGame(test::DeviceRig& rig, const std::function<void(std::uint64_t)>& runUntil,
              const std::function<void(const std::function<void()>&)>& input)
{
    rig.random.seed(20261231);
    input([&] { rig.switchOn(); });
    runUntil(1000);
    input([&] { rig.device.press(DeviceButton::Time); });
    input([&] { rig.device.release(DeviceButton::Time); });
    runUntil(2000);
    input([&] { rig.device.press(DeviceButton::GameA); });
    runUntil(2100);
    input([&] { rig.device.release(DeviceButton::GameA); });
    for (std::uint64_t t = 2150; t <= 240'000; t += 50) {
        runUntil(t);
        DeviceState& s = rig.s();
        if (t > 92'000 || !s.HeroControl)
            continue;
        for (int lane = 1; lane <= 3; ++lane) {
            if (s.ItemField[static_cast<std::size_t>(lane)][6] != 1 || s.HeroPos == lane)
                continue;
            const DeviceButton side = s.HeroPos < lane ? DeviceButton::Right : DeviceButton::Left;
            input([&] { rig.device.press(side); });
            input([&] { rig.device.release(side); });
            break;
        }
    }
}

TEST(RealTimePump, WholeGameThroughThePumpLooksAsInVirtualTime)
{
    test::DeviceRig virtualRig;
    std::vector<Look> virtualLooks;
    recordLooks(virtualRig, virtualLooks);
    playGame(
        virtualRig, [&](std::uint64_t t) { virtualRig.timers.advanceTo(t); },
        [](const std::function<void()>& event) { event(); });

    test::DeviceRig pumpedRig;
    std::vector<Look> pumpedLooks;
    recordLooks(pumpedRig, pumpedLooks);
    PumpHost host(pumpedRig.timers);
    playGame(
        pumpedRig, [&](std::uint64_t t) { host.runUntil(t); },
        [&](const std::function<void()>& event) { host.pump.run(event); });

    ASSERT_GT(virtualLooks.size(), 1000U);
    EXPECT_GT(virtualRig.s().HiScoreA, 0) << "the game was played to its end";
    EXPECT_EQ(virtualRig.s().DeviceMode, 1) << "and the time face followed";
    EXPECT_TRUE(pumpedLooks == virtualLooks) << pumpedLooks.size() << " looks against " << virtualLooks.size();
    EXPECT_EQ(pumpedRig.s().Score, virtualRig.s().Score);
    EXPECT_EQ(pumpedRig.sound.played.size(), virtualRig.sound.played.size());
}

// A raw scheduler with every timer running at its own interval.
class PumpStall : public ::testing::Test {
protected:
    PumpStall()
    {
        timers.setTickHandler([this](TimerId id) {
            ++ticks[static_cast<std::size_t>(id)];
            if (onTick)
                onTick(id);
        });
        const std::array<unsigned, kTimerCount> intervals{1, 1000, 7, 100, 310, 3100, 50, 375, 30000};
        host.pump.run([&] {
            for (int i = 0; i < kTimerCount; ++i) {
                timers.setInterval(static_cast<TimerId>(i), intervals[static_cast<std::size_t>(i)]);
                timers.setEnabled(static_cast<TimerId>(i), true);
            }
        });
    }
    VirtualTimers timers;
    PumpHost host{timers};
    std::array<int, kTimerCount> ticks{};
    std::function<void(TimerId)> onTick;
};

TEST_F(PumpStall, EachTimerTicksOnceAfterAStallAndKeepsItsIntervalFromThen)
{
    host.runUntil(40'000);
    ticks = {};
    host.clock.now += 3'600'000;  // an hour suspended: the alarm rings late, once
    host.pump.wake();
    for (int i = 0; i < kTimerCount; ++i)
        EXPECT_EQ(ticks[static_cast<std::size_t>(i)], 1) << "timer " << i;
    // Nothing is left owing: the next alarm is the shortest interval from now.
    ASSERT_TRUE(host.alarm.at);
    EXPECT_EQ(*host.alarm.at, host.clock.now + 1);
    ticks = {};
    host.runUntil(host.clock.now - host.start + 1000);
    EXPECT_EQ(ticks[static_cast<std::size_t>(TimerId::Clock)], 1) << "the 1000 ms timer ticks 1000 ms after the stall";
    EXPECT_EQ(ticks[static_cast<std::size_t>(TimerId::Game)], 10);
}

TEST_F(PumpStall, TimerDisabledByAnEarlierTickOfTheLateWakeNeverTicks)
{
    host.runUntil(100);
    onTick = [this](TimerId id) {
        if (id == TimerId::Bonus)
            timers.setEnabled(TimerId::Startup, false);
    };
    ticks = {};
    host.clock.now += 60'000;
    host.pump.wake();
    EXPECT_EQ(ticks[static_cast<std::size_t>(TimerId::Bonus)], 1);
    EXPECT_EQ(ticks[static_cast<std::size_t>(TimerId::Startup)], 0);
}

TEST_F(PumpStall, AnEarlyAlarmRunsNothingAndIsSetAgain)
{
    host.runUntil(10);
    ticks = {};
    const std::uint64_t due = *host.alarm.at;
    host.clock.now = due - 1;
    host.pump.wake();
    EXPECT_EQ(ticks, (std::array<int, kTimerCount>{}));
    EXPECT_EQ(host.alarm.at, due);
}

TEST(RealTimePump, EventsStartTheirCountsAtTheMomentTheyHappen)
{
    VirtualTimers timers;
    std::vector<std::uint64_t> ticks;
    timers.setTickHandler([&](TimerId) { ticks.push_back(timers.now()); });
    PumpHost host(timers);
    host.runUntil(12'345);  // nothing counts: no alarm, yet the clock moves on
    EXPECT_FALSE(host.alarm.at);
    host.pump.run([&] {
        timers.setInterval(TimerId::Game, 100);
        timers.setEnabled(TimerId::Game, true);
    });
    ASSERT_TRUE(host.alarm.at);
    EXPECT_EQ(*host.alarm.at, host.start + 12'445);
    host.runUntil(12'645);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{12'445, 12'545, 12'645}));
    host.pump.run([&] { timers.setEnabled(TimerId::Game, false); });
    EXPECT_FALSE(host.alarm.at) << "nothing counts: the alarm is off";
}

TEST(RealTimePump, DeviceInAGameMovesOneStepAfterAStall)
{
    test::DeviceRig rig;
    PumpHost host(rig.timers);
    host.pump.run([&] { rig.switchOn(); });
    for (const DeviceButton button : {DeviceButton::Time, DeviceButton::GameA}) {
        host.pump.run([&] { rig.device.press(button); });
        host.pump.run([&] { rig.device.release(button); });
    }
    host.runUntil(3500);
    ASSERT_TRUE(rig.timers.enabled(TimerId::Game));
    const int lane = rig.s().ActiveLane;
    const std::size_t sounds = rig.sound.played.size();
    host.clock.now += 600'000;
    host.pump.wake();
    EXPECT_EQ(rig.s().ActiveLane, lane % 3 + 1) << "one lane served, not thousands";
    EXPECT_LE(rig.sound.played.size(), sounds + 2);
}

} // namespace
} // namespace quibbler
