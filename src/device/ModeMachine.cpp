// The mode machine: the all-segments test, five clock faces, two ready faces,
// two games and the game-over face. A caller stores the new mode and calls
// Gam_Set_Mode, which sets the face and the timers up for it.

#include "device/Device.h"

namespace quibbler {

Device::Device(Panel& panel, const DeviceEdges& edges)
    : lcd_(panel), timers_(edges.timers), clock_(edges.clock), random_(edges.random), sound_(edges.sound),
      highScores_(edges.highScores)
{
    timers_.setTickHandler([this](TimerId id) { onTick(id); });
}

void Device::onTick(TimerId id)
{
    switch (id) {
    case TimerId::Bonus: Timer_BonusTimer(); break;
    case TimerId::Clock: Timer_ClockTimer(); break;
    case TimerId::Date: Timer_DateTimer(); break;
    case TimerId::Game: Timer_GameTimer(); break;
    case TimerId::Game_Over: Timer_Game_OverTimer(); break;
    case TimerId::Game_Start: Timer_Game_StartTimer(); break;
    case TimerId::Got: Timer_GotTimer(); break;
    case TimerId::Reprise: Timer_RepriseTimer(); break;
    case TimerId::Startup: Timer_StartupTimer(); break;
    }
}

void Device::Gam_Stop_All_Timers()
{
    for (int i = 0; i < kTimerCount; ++i)
        disable(static_cast<TimerId>(i));
}

// A face other than the all-segments test begins with every timer stopped and every
// segment off but the one naming the face.
void Device::startFace(Id indicator)
{
    Gam_Stop_All_Timers();
    lcd_.Vid_Show_All(false);
    lcd_.show(indicator, true);
}

// The four clock faces also show the colon between hours and minutes.
void Device::startClockFace(Id indicator)
{
    startFace(indicator);
    lcd_.show(Id::im_panel_time_colon, true);
}

void Device::Gam_Set_Mode()
{
    switch (s_.DeviceMode) {
    case mode::kAllSegments:  // all-segments test; no other timer is stopped
        lcd_.Vid_Show_All(true);
        arm(TimerId::Startup, 30000);
        break;
    case mode::kTime:
        startClockFace(Id::im_panel_time_1);
        arm(TimerId::Clock, 1);
        break;
    case mode::kSecondTime:  // the time face and its timer carry on
        lcd_.show(Id::im_panel_time_1, false);
        lcd_.show(Id::im_panel_time_2, true);
        break;
    case mode::kAlarm:  // always 12:00 AM
        startClockFace(Id::im_panel_alarm);
        lcd_.show(Id::im_panel_time_am, true);
        lcd_.Vid_Show_Panel_Score(1200, true);
        break;
    case mode::kDate:
        startClockFace(Id::im_panel_date);
        arm(TimerId::Date, 1);
        break;
    case mode::kChronograph:  // a still 00:00 and a small 0
        startClockFace(Id::im_panel_chrono);
        for (int cell = 1; cell <= 4; ++cell)
            lcd_.showGlyph(cell, 0);
        lcd_.showGlyph(5, 10 + 0);
        break;
    case mode::kReadyA:
    case mode::kReadyB:
        enterReadyFace();
        break;
    case mode::kPlayA:
    case mode::kPlayB:
        enterPlay();
        break;
    default:  // game over, and anything else: the face stays as it is
        break;
    }
}

void Device::enterReadyFace()
{
    const bool gameA = s_.DeviceMode == mode::kReadyA;
    startFace(gameA ? Id::im_panel_game_a : Id::im_panel_game_b);
    lcd_.Vid_Show_Panel_Score(gameA ? s_.HiScoreA : s_.HiScoreB, true);
    s_.GameSound = true;
    lcd_.show(Id::im_panel_sound, true);
    s_.HeroPos = 2;
    lcd_.Vid_Show_Hero(s_.HeroPos, 1);
    s_.TopFrame = 5;
    lcd_.Vid_Show_Item_Top(s_.TopFrame);
    setInterval(TimerId::Game_Start, 3100);  // armed, not enabled: the release starts play
}

// The ready face stays until the first tick of Timer_Game_Start.
void Device::enterPlay()
{
    s_.Score = 0;
    s_.MissCount = 0;
    lcd_.Vid_Show_Panel_Miss(0);
    Gam_Set_Level();
    clearField();
    Snd_Play(SoundSample::Start);
    enable(TimerId::Game_Start);  // 3100 ms, or 100 ms in a game silenced with Left
}

void Device::clearField()
{
    for (int lane = 1; lane <= 3; ++lane) {
        s_.ItemField[static_cast<std::size_t>(lane)].fill(0);
        s_.GotShown[static_cast<std::size_t>(lane)] = 0;
    }
}

void Device::Timer_StartupTimer()
{
    enterMode(mode::kTime);
    disable(TimerId::Startup);
}

void Device::Snd_Play(SoundSample sample)
{
    if (s_.SoundEnabled && s_.GameSound)
        sound_.play(sample);
}

} // namespace quibbler
