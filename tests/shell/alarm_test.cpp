// The pump's alarm on the real event loop: it rings once per arming, after the
// moment it was set for on the clock the pump reads, and not at all once disarmed
// or set again for later.

#include "shell/QtAlarm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace quibbler {
namespace {

class AlarmTest : public ::testing::Test {
protected:
    // Lets the event loop run several passes, long enough for a ring already due.
    void settle()
    {
        for (int pass = 0; pass < 20; ++pass)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    SteadyClock clock;
    int rings = 0;
    std::uint64_t rangAt = 0;
    QtAlarm alarm{[this] {
        ++rings;
        rangAt = clock.nowMs();
    }};
};

TEST_F(AlarmTest, RingsOnceFromTheEventLoopAfterItsMoment)
{
    const std::uint64_t due = clock.nowMs() + 5;
    alarm.armAt(due);
    EXPECT_EQ(rings, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rings > 0; }, 2000));
    EXPECT_GE(rangAt, due);
    settle();
    EXPECT_EQ(rings, 1);  // a ring that was not taken would ring again and again
}

TEST_F(AlarmTest, AMomentPassedRingsAtOnce)
{
    alarm.armAt(clock.nowMs() - 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rings > 0; }, 2000));
    settle();
    EXPECT_EQ(rings, 1);
}

TEST_F(AlarmTest, DisarmedOrSetForLaterItStaysSilent)
{
    alarm.armAt(clock.nowMs());
    alarm.armAt(std::nullopt);
    settle();
    EXPECT_EQ(rings, 0);

    alarm.armAt(clock.nowMs());
    alarm.armAt(clock.nowMs() + 3'600'000);
    settle();
    EXPECT_EQ(rings, 0);
}

} // namespace
} // namespace quibbler
