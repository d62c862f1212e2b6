// The five clock faces.

#include "support/DeviceRig.h"

#include <gtest/gtest.h>

#include <string>

namespace quibbler {
namespace {

using test::DeviceRig;

// One time of day and the face expected for it. The digits are always four characters, with a
// space where the hour has no tens digit.
struct TimeCase {
    int hour;
    int minute;
    std::string digits;
    bool pm;
};

TEST(ClockFaces, TimeFaceIsATwelveHourClock)
{
    // Covers both ends of each half day: hour 0 reads 12 with AM, hour 12 reads 12 with PM, and
    // 13:07 becomes 1:07 PM. Minutes keep their leading zero.
    const TimeCase cases[] = {
        {0, 5, "1205", false}, {12, 0, "1200", true}, {13, 7, " 107", true},
        {9, 59, " 959", false}, {23, 59, "1159", true}, {11, 0, "1100", false},
    };
    for (const TimeCase& c : cases) {
        DeviceRig rig;
        rig.clock.time.hour = c.hour;
        rig.clock.time.minute = c.minute;
        rig.switchOn();
        rig.device.enterMode(1);
        // The face's first clock tick comes 1 ms after the mode is entered.
        rig.advance(1);
        EXPECT_EQ(rig.digits(), c.digits) << c.hour << ":" << c.minute;
        EXPECT_EQ(rig.shown(Id::im_panel_time_pm), c.pm) << c.hour;
        EXPECT_EQ(rig.shown(Id::im_panel_time_am), !c.pm) << c.hour;
        EXPECT_EQ(rig.glyphIn(5), -1);
        EXPECT_TRUE(rig.shown(Id::im_panel_time_colon));
    }
}

TEST(ClockFaces, DateFaceReadsMonthThenDay)
{
    struct DateCase {
        int month;
        int day;
        std::string digits;
    };
    // Unlike the minutes, a day below 10 is padded with a space: January 5 reads " 1 5".
    const DateCase cases[] = {{1, 5, " 1 5"}, {12, 25, "1225"}, {10, 1, "10 1"}};
    for (const DateCase& c : cases) {
        DeviceRig rig;
        rig.clock.time.month = c.month;
        rig.clock.time.day = c.day;
        rig.switchOn();
        rig.device.enterMode(4);
        rig.advance(1);
        EXPECT_EQ(rig.digits(), c.digits);
        EXPECT_EQ(rig.glyphIn(5), -1);
        EXPECT_TRUE(rig.shown(Id::im_panel_date));
    }
}

TEST(ClockFaces, TimeFaceRefreshesOnceASecondAndSurvivesTheSecondTimeFace)
{
    DeviceRig rig;
    rig.clock.time = {10, 30, 6, 15};
    rig.switchOn();
    rig.device.Inp_time_down();  // 0 -> 1
    rig.device.Inp_time_up();
    rig.advance(1);
    EXPECT_EQ(rig.digits(), "1030");
    EXPECT_EQ(rig.timers.interval(TimerId::Clock), 1000U);
    rig.advance(500);
    rig.device.Inp_time_down();  // 1 -> 2: the clock keeps its rhythm
    rig.device.Inp_time_up();
    EXPECT_TRUE(rig.shown(Id::im_panel_time_2));
    EXPECT_FALSE(rig.shown(Id::im_panel_time_1));
    // The new minute may appear only at the next tick, which falls 1000 ms after the first one.
    rig.clock.time.minute = 31;
    // Now 500 + 499 = 999 ms after the first tick. A clock restarted by the button press, with its
    // first tick after 1 ms, would already read 1031.
    rig.advance(499);
    EXPECT_EQ(rig.digits(), "1030");
    rig.advance(1);  // one second after the first tick
    EXPECT_EQ(rig.digits(), "1031");
}

TEST(ClockFaces, AlarmAndChronographFacesStandStill)
{
    DeviceRig rig;
    rig.clock.time = {17, 45, 3, 3};
    rig.switchOn();
    // The running time face comes first, showing 5:45 PM, so the checks below prove that the alarm
    // face stops the clock and replaces both the digits and the PM mark.
    rig.device.enterMode(1);
    rig.advance(1);
    rig.device.enterMode(2);
    rig.device.enterMode(3);
    EXPECT_FALSE(rig.timers.enabled(TimerId::Clock));
    EXPECT_EQ(rig.digits(), "1200");
    EXPECT_TRUE(rig.shown(Id::im_panel_time_am));
    EXPECT_FALSE(rig.shown(Id::im_panel_time_pm));
    EXPECT_TRUE(rig.shown(Id::im_panel_alarm));
    EXPECT_FALSE(rig.shown(Id::im_panel_bell));
    rig.device.enterMode(5);
    EXPECT_EQ(rig.digits(), "0000");
    EXPECT_EQ(rig.glyphIn(5), 10);
    EXPECT_TRUE(rig.shown(Id::im_panel_chrono));
    // Sixty clock periods pass, and the chronograph must still read zero.
    rig.advance(60000);
    EXPECT_EQ(rig.digits(), "0000");
}

} // namespace
} // namespace quibbler
