// The mode machine and the device buttons: transitions, latches, the ready faces.

#include "support/DeviceRig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace quibbler {
namespace {

using test::DeviceRig;

// Drives a simulated device with button presses, releases and elapsed virtual time, then checks
// the mode, pictures, digits, hero position, timers and sounds that result. Each test builds its
// own DeviceRig, so nothing carries over between tests. The table-driven test uses enter to bring
// a rig into a starting mode and apply to turn an Event value into a button call, and it labels
// failures through nameOf. The other tests play fixed sequences in which the order of presses,
// releases and time steps decides the outcome.
enum class Event { GameADown, GameAUp, GameBDown, GameBUp, TimeDown, LeftDown, RightDown, StartupTick };

const char* nameOf(Event e)
{
    switch (e) {
    case Event::GameADown: return "Game A pressed";
    case Event::GameAUp: return "Game A released";
    case Event::GameBDown: return "Game B pressed";
    case Event::GameBUp: return "Game B released";
    case Event::TimeDown: return "Time pressed";
    case Event::LeftDown: return "Left pressed";
    case Event::RightDown: return "Right pressed";
    case Event::StartupTick: return "30 s pass";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler that warns
    // about switches can point out an enumerator added later.
    return "";
}

// Puts a fresh device into a mode the way the device would stand in it.
void enter(DeviceRig& rig, int mode)
{
    rig.switchOn();
    // Switching on already puts the device in mode 0, so this case returns with the startup wait
    // still ahead.
    if (mode == 0)
        return;
    // Game over is assigned directly after Game A has been entered through 6 and 8, so the state
    // of a begun game stays in place underneath.
    if (mode == 10) {
        rig.device.enterMode(6);
        rig.device.enterMode(8);
        rig.s().DeviceMode = mode::kGameOver;
        return;
    }
    if (mode == 2)
        rig.device.enterMode(1);
    if (mode == 8 || mode == 9)
        rig.device.enterMode(mode - 2);  // play starts from its ready face
    rig.device.enterMode(mode);
}

void apply(DeviceRig& rig, Event e)
{
    Device& d = rig.device;
    switch (e) {
    case Event::GameADown: d.Inp_game_a_down(); break;
    case Event::GameAUp: d.Inp_game_a_up(); break;
    case Event::GameBDown: d.Inp_game_b_down(); break;
    case Event::GameBUp: d.Inp_game_b_up(); break;
    case Event::TimeDown: d.Inp_time_down(); break;
    case Event::LeftDown: d.Inp_left_down(); break;
    case Event::RightDown: d.Inp_right_down(); break;
    case Event::StartupTick: rig.advance(30000); break;
    }
}

TEST(ModeMachine, EveryModeAndButtonFollowsTheTransitionTable)
{
    // The listed transitions; every other pair leaves the mode as it is.
    std::map<std::pair<int, Event>, int> table{
        {{0, Event::StartupTick}, 1}, {{0, Event::GameADown}, 1}, {{0, Event::GameBDown}, 1},
        {{0, Event::TimeDown}, 1},    {{1, Event::TimeDown}, 2},  {{2, Event::TimeDown}, 3},
        {{3, Event::TimeDown}, 4},    {{4, Event::TimeDown}, 5},  {{5, Event::TimeDown}, 1},
        {{6, Event::GameAUp}, 8},     {{7, Event::GameBUp}, 9},   {{10, Event::TimeDown}, 1},
        {{10, Event::GameADown}, 6},  {{10, Event::GameBDown}, 7},
    };
    // Modes 1 to 5 share their game buttons: from mode 3, for example, Game A leads to 6 and Game
    // B to 7.
    for (int m = 1; m <= 5; ++m) {
        table[{m, Event::GameADown}] = 6;
        table[{m, Event::GameBDown}] = 7;
    }
    const Event events[] = {Event::GameADown, Event::GameAUp, Event::GameBDown, Event::GameBUp,
                            Event::TimeDown,  Event::LeftDown, Event::RightDown};
    for (int from = 0; from <= 10; ++from) {
        for (Event e : events) {
            // A new rig for each pair keeps a held latch or a running timer from one pair out of
            // the next.
            DeviceRig rig;
            enter(rig, from);
            apply(rig, e);
            // A pair missing from the table must leave the mode alone. From mode 6, releasing Game
            // A is listed and gives 8, while pressing Game A is not listed and so expects 6.
            const auto it = table.find({from, e});
            EXPECT_EQ(rig.s().DeviceMode, it == table.end() ? from : it->second)
                << "mode " << from << ", " << nameOf(e);
        }
    }
    DeviceRig rig;
    enter(rig, 0);
    // One millisecond short of 30000 must still show the starting mode, and the next millisecond
    // must change it. Enabled timers repeat, so the startup timer also has to be off after its
    // tick.
    rig.advance(29999);
    EXPECT_EQ(rig.s().DeviceMode, mode::kAllSegments);
    rig.advance(1);
    EXPECT_EQ(rig.s().DeviceMode, mode::kTime);
    EXPECT_FALSE(rig.timers.enabled(TimerId::Startup));
}

TEST(ModeMachine, SwitchingOnLightsEverySegmentAndTheTimeFaceFollows)
{
    DeviceRig rig;
    EXPECT_FALSE(rig.shown(Id::im_panel_bell));
    rig.switchOn();
    EXPECT_TRUE(rig.shown(Id::im_panel_bell));
    EXPECT_TRUE(rig.shown(Id::im_hero_3_6));
    EXPECT_EQ(rig.digits(), "8888");
    rig.advance(30000);
    EXPECT_FALSE(rig.shown(Id::im_panel_bell));
    EXPECT_TRUE(rig.shown(Id::im_panel_time_1));
    EXPECT_TRUE(rig.shown(Id::im_panel_time_colon));
    EXPECT_FALSE(rig.shown(Id::im_hero_3_6));
}

TEST(Buttons, PressedPicturesFollowEveryPressAndRelease)
{
    DeviceRig rig;
    enter(rig, 1);
    rig.device.Inp_time_down();
    rig.device.Inp_time_down();  // auto-repeat: shows again, changes nothing else
    // Two presses without a release advance one mode, from 1 to 2. Had the repeat counted, the
    // device would stand in mode 3.
    EXPECT_EQ(rig.s().DeviceMode, mode::kSecondTime);
    EXPECT_TRUE(rig.shown(Id::btn_time_down));
    rig.device.Inp_time_up();
    EXPECT_FALSE(rig.shown(Id::btn_time_down));
    rig.device.Inp_left_down();
    EXPECT_TRUE(rig.shown(Id::btn_left_down));
    rig.device.Inp_right_down();  // ignored by the shared latch, but looks pressed
    EXPECT_TRUE(rig.shown(Id::btn_right_down));
}

TEST(Buttons, TimeLeftAndRightShareOneLatchThatAnyReleaseFrees)
{
    DeviceRig rig;
    enter(rig, 8);
    rig.advance(3100);  // play begins, the hero is the player's
    ASSERT_TRUE(rig.s().HeroControl);
    ASSERT_EQ(rig.s().HeroPos, 2);
    rig.device.Inp_left_down();
    EXPECT_EQ(rig.s().HeroPos, 1);
    rig.device.Inp_right_down();  // Left still held: ignored
    EXPECT_EQ(rig.s().HeroPos, 1);
    rig.device.Inp_right_up();    // frees the latch although its press was ignored
    rig.device.Inp_right_down();
    // This move from 1 back to 2 proves that the latch was freed; with Left still counted as held,
    // the hero would have stayed at 1.
    EXPECT_EQ(rig.s().HeroPos, 2);
    EXPECT_TRUE(rig.shown(Id::im_hero_2_2));
    EXPECT_FALSE(rig.shown(Id::im_hero_1_1));
    // The latch must be free before Time is pressed. Otherwise the latch would swallow the press,
    // and the mode check below would pass without testing play mode.
    rig.device.Inp_right_up();
    rig.device.Inp_time_down();   // play: Time changes nothing
    EXPECT_EQ(rig.s().DeviceMode, mode::kPlayA);
}

TEST(Buttons, HeroStopsAtTheEdgesAndOnlyMovesUnderControl)
{
    DeviceRig rig;
    enter(rig, 8);
    rig.device.Inp_right_down();  // before play: no control
    // Releasing here frees the shared latch, so the presses after the wait are judged by control
    // and edges alone.
    rig.device.Inp_right_up();
    EXPECT_EQ(rig.s().HeroPos, 2);
    rig.advance(3100);
    // Three presses from position 2 give 3, 3, 3; the three Left presses that follow give 2, 1, 1.
    for (int i = 0; i < 3; ++i)
        rig.press(&Device::Inp_right_down, &Device::Inp_right_up);
    EXPECT_EQ(rig.s().HeroPos, 3);
    for (int i = 0; i < 3; ++i)
        rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
    EXPECT_EQ(rig.s().HeroPos, 1);
}

TEST(ReadyFace, ShowsTheGamesMarkHighScoreHeroAndFigure)
{
    DeviceRig rig;
    // Stored before switching on, so the high score must also survive the switch-on and the mode
    // changes.
    rig.s().HiScoreB = 340;
    enter(rig, 1);
    rig.device.Inp_game_b_down();
    EXPECT_EQ(rig.s().DeviceMode, mode::kReadyB);
    EXPECT_TRUE(rig.shown(Id::im_panel_game_b));
    EXPECT_FALSE(rig.shown(Id::im_panel_game_a));
    EXPECT_TRUE(rig.shown(Id::im_panel_sound));
    EXPECT_EQ(rig.digits(), " 340");
    EXPECT_TRUE(rig.shown(Id::im_hero_2_2));
    EXPECT_TRUE(rig.shown(Id::im_item_top_2_4));
    // The ready face prepares the full wait but leaves the timer off, so holding the button does
    // not use up any of it.
    EXPECT_EQ(rig.timers.interval(TimerId::Game_Start), 3100U);
    EXPECT_FALSE(rig.timers.enabled(TimerId::Game_Start));
    rig.device.Inp_game_a_down();  // the other game's button changes nothing
    rig.device.Inp_game_a_up();
    EXPECT_EQ(rig.s().DeviceMode, mode::kReadyB);
}

TEST(ReadyFace, ReleaseStartsPlayWithTheReadyFaceStillShown)
{
    for (const bool silenced : {false, true}) {
        DeviceRig rig;
        rig.s().HiScoreA = 120;
        enter(rig, 1);
        rig.device.Inp_game_a_down();
        // On the ready face Left silences the game instead of moving the hero, and it also
        // shortens the wait below from 3100 to 100 ms.
        if (silenced) {
            rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
            rig.press(&Device::Inp_left_down, &Device::Inp_left_up);  // twice: no further effect
            EXPECT_FALSE(rig.shown(Id::im_panel_sound));
            EXPECT_EQ(rig.s().HeroPos, 2);
        }
        rig.device.Inp_game_a_up();
        EXPECT_EQ(rig.s().DeviceMode, mode::kPlayA);
        EXPECT_EQ(rig.digits(), " 120");
        const std::uint64_t wait = silenced ? 100 : 3100;
        // Stops one millisecond before the start tick, at 99 or 3099 ms. The high score must still
        // be showing and the hero locked; the last millisecond brings score 0 and control
        // together.
        rig.advance(wait - 1);
        EXPECT_EQ(rig.digits(), " 120") << silenced;
        EXPECT_FALSE(rig.s().HeroControl);
        rig.advance(1);
        EXPECT_EQ(rig.digits(), "   0") << silenced;
        EXPECT_TRUE(rig.s().HeroControl);
        EXPECT_EQ(rig.s().GameSound, !silenced);
        EXPECT_EQ(rig.sound.count(SoundSample::Start), silenced ? 0 : 1);
    }
}

TEST(ReadyFace, StartSoundNeedsBothTheDriverAndTheDeviceSwitch)
{
    DeviceRig rig;
    rig.switchOn(false);
    rig.device.enterMode(6);
    rig.device.enterMode(8);
    // No Left press silences the ready face here, so the false given to switchOn has to keep the
    // list of played sounds empty by itself.
    EXPECT_TRUE(rig.sound.played.empty());
}

TEST(ModeMachine, StoppingAllTimersThenEnablingOneLeavesExactlyThatOne)
{
    DeviceRig rig;
    enter(rig, 0);
    rig.device.enterMode(4);
    rig.device.Gam_Stop_All_Timers();
    rig.timers.setEnabled(TimerId::Got, true);
    // Walks through all timer ids, so a timer that mode 4 left running fails the test as surely as
    // Got staying off.
    for (int i = 0; i < kTimerCount; ++i)
        EXPECT_EQ(rig.timers.enabled(static_cast<TimerId>(i)), static_cast<TimerId>(i) == TimerId::Got) << i;
}

TEST(ModeMachine, GameOverFaceStaysAsTheGameLeftIt)
{
    DeviceRig rig;
    enter(rig, 8);
    // Lit by hand as a marker: if setting the mode redrew or cleared the face, this segment would
    // go dark.
    rig.device.lcd().show(Id::im_item_2_3, true);
    rig.s().DeviceMode = mode::kGameOver;
    rig.device.Gam_Set_Mode();
    EXPECT_TRUE(rig.shown(Id::im_item_2_3));
    rig.s().DeviceMode = 11;  // out of range: nothing
    rig.device.Gam_Set_Mode();
    EXPECT_TRUE(rig.shown(Id::im_item_2_3));
}

} // namespace
} // namespace quibbler
