// The pump's alarm on the real event loop: it rings once per arming, after the
// moment it was set for on the clock the pump reads, and not at all once disarmed
// or set again for later; a timer file that the kernel will not set, or sets for
// another time than the clock's, gives way to the precise timer and the alarm still
// rings. (The same tests run again under libfaketime, which shifts the clock.)

#include "platform/QtAlarm.h"

#if defined(Q_OS_LINUX)
#include "platform/TimerFile.h"

#include <cerrno>
#include <sys/timerfd.h>
#endif

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <vector>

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

TEST_F(AlarmTest, RingsTickAfterTickByTheClock)
{
    // A chain of armings, each from the ring before, as the pump sets them.
    std::vector<std::uint64_t> due;
    for (int tick = 1; tick <= 5; ++tick) {
        due.push_back(clock.nowMs() + 3);
        alarm.armAt(due.back());
        ASSERT_TRUE(QTest::qWaitFor([&] { return rings == tick; }, 5000)) << "tick " << tick;
        EXPECT_GE(rangAt, due.back());
    }
}

#if defined(Q_OS_LINUX)
// A kernel that answers the timer file's calls as scripted: settime's result, and
// the count gettime reports, as an offset from the wait the clock gives.
struct ScriptedKernel {
    int settimeResult = 0;
    int gettimeResult = 0;
    std::int64_t countOffsetMs = 0;  // added to the true wait
    bool countNothing = false;       // the file says it has rung already
    int disarms = 0;
    std::uint64_t askedMs = 0;
};
ScriptedKernel kernel;

const TimerFileCalls kScripted{
    [](int clockId, int flags) { return timerfd_create(clockId, flags); },
    [](int fd, int flags, const itimerspec* value, itimerspec* old) {
        if (value->it_value.tv_sec == 0 && value->it_value.tv_nsec == 0) {
            ++kernel.disarms;
            return timerfd_settime(fd, flags, value, old);
        }
        kernel.askedMs = static_cast<std::uint64_t>(value->it_value.tv_sec) * 1000 +
                         static_cast<std::uint64_t>(value->it_value.tv_nsec) / 1'000'000;
        if (kernel.settimeResult != 0) {
            errno = EINVAL;
            return kernel.settimeResult;
        }
        return 0;  // the real file is never set: only the count says when it would ring
    },
    [](int, itimerspec* current) {
        if (kernel.gettimeResult != 0) {
            errno = EINVAL;
            return kernel.gettimeResult;
        }
        *current = {};
        const auto wait = static_cast<std::int64_t>(kernel.askedMs) - static_cast<std::int64_t>(monotonicMs());
        const std::int64_t count = kernel.countNothing ? 0 : std::max<std::int64_t>(wait, 0) + kernel.countOffsetMs;
        current->it_value.tv_sec = static_cast<time_t>(count / 1000);
        current->it_value.tv_nsec = static_cast<long>(count % 1000) * 1'000'000;
        return 0;
    },
};

struct KernelCase {
    const char* name;
    ScriptedKernel answers;
    std::int64_t inMs;  // the moment asked, from now
    bool trusted;
};

TEST(TimerFile, IsTrustedOnlyWhenTheKernelCountsTheClocksWait)
{
    const KernelCase cases[] = {
        {"the kernel agrees", {}, 1000, true},
        {"a moment passed, nothing to count", {.countNothing = true}, -5000, true},
        {"a moment due now, already rung", {.countNothing = true}, 0, true},
        {"counted a little long, within the tolerance", {.countOffsetMs = 40}, 1000, true},
        {"settime refused (a clock shifted into the past)", {.settimeResult = -1}, 1000, false},
        {"gettime failed", {.gettimeResult = -1}, 1000, false},
        {"an hour late (a clock shifted ahead)", {.countOffsetMs = 3'600'000}, 1000, false},
        {"years late", {.countOffsetMs = 1'800'000'000'000}, 20, false},
        {"rang at once for a moment a second away (a clock shifted back)", {.countNothing = true}, 1000, false},
    };
    for (const KernelCase& c : cases) {
        SCOPED_TRACE(c.name);
        kernel = c.answers;
        const TimerFile file(kScripted);
        ASSERT_TRUE(file.usable());
        const auto now = static_cast<std::int64_t>(monotonicMs());
        EXPECT_EQ(file.setAt(static_cast<std::uint64_t>(std::max<std::int64_t>(now + c.inMs, 0))), c.trusted);
        EXPECT_EQ(kernel.disarms, c.trusted ? 0 : 1);  // an untrusted setting does not stay
    }
}

TEST(TimerFile, AgreesWithTheRealKernel)
{
    const TimerFile file;
    ASSERT_TRUE(file.usable());
    EXPECT_TRUE(file.setAt(monotonicMs() + 1000));
    EXPECT_TRUE(file.setAt(monotonicMs()));
    EXPECT_TRUE(file.setAt(0));  // long passed
}

// The alarm on a timer file the kernel will not set as asked: it turns to the precise
// timer once, and rings every time after.
TEST(AlarmFallback, KeepsRingingWhenTheTimerFileCannotBeTrusted)
{
    const std::pair<const char*, ScriptedKernel> kernels[] = {
        {"settime refused", {.settimeResult = -1}},
        {"an hour late", {.countOffsetMs = 3'600'000}},
    };
    for (const auto& [name, answers] : kernels) {
        SCOPED_TRACE(name);
        kernel = answers;
        const SteadyClock clock;
        int rings = 0;
        QtAlarm alarm([&] { ++rings; }, kScripted);
        ASSERT_TRUE(alarm.usesTimerFile());
        for (int tick = 1; tick <= 3; ++tick) {
            const std::uint64_t due = clock.nowMs() + 2;
            alarm.armAt(due);
            EXPECT_FALSE(alarm.usesTimerFile());
            ASSERT_TRUE(QTest::qWaitFor([&] { return rings == tick; }, 5000)) << "tick " << tick;
            EXPECT_GE(clock.nowMs(), due);
        }
        alarm.armAt(clock.nowMs());
        alarm.armAt(std::nullopt);
        for (int pass = 0; pass < 20; ++pass)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        EXPECT_EQ(rings, 3);  // disarmed, the timer stays silent too
    }
}

TEST(AlarmFallback, AKernelThatAgreesKeepsTheTimerFile)
{
    kernel = {};
    QtAlarm alarm([] {}, kScripted);
    alarm.armAt(monotonicMs() + 1000);
    EXPECT_TRUE(alarm.usesTimerFile());
    alarm.armAt(std::nullopt);
}
#endif

} // namespace
} // namespace quibbler
