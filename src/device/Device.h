#pragma once
// The simulated handheld: its mode machine, buttons, clock faces and game.
// Everything it does is driven by the ten button operations and the ticks of its
// nine timers; it draws through the panel's operations and reaches the clock, the
// coin, the sound and the kept high scores through small interfaces.

#include "device/DeviceButton.h"
#include "device/DeviceState.h"
#include "device/Edges.h"
#include "device/Timers.h"
#include "panel/Lcd.h"

namespace quibbler {

struct DeviceEdges {
    TimerBank& timers;
    const Clock& clock;
    RandomBit& random;
    SoundEffects& sound;
    HighScores& highScores;
};

class Device {
public:
    Device(Panel& panel, const DeviceEdges& edges);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DeviceState& state() { return s_; }
    const DeviceState& state() const { return s_; }
    Lcd& lcd() { return lcd_; }
    const Lcd& lcd() const { return lcd_; }

    // Mode machine
    void Gam_Set_Mode();
    void Gam_Stop_All_Timers();
    void Gam_Set_Level();
    void enterMode(int mode)
    {
        s_.DeviceMode = mode;
        Gam_Set_Mode();
    }

    // Device buttons
    void Inp_game_a_down();
    void Inp_game_a_up();
    void Inp_game_b_down();
    void Inp_game_b_up();
    void Inp_time_down();
    void Inp_time_up();
    void Inp_left_down();
    void Inp_left_up();
    void Inp_right_down();
    void Inp_right_up();
    // The same operations by button.
    void press(DeviceButton button);
    void release(DeviceButton button);

    // Timer handlers
    void Timer_BonusTimer();
    void Timer_ClockTimer();
    void Timer_DateTimer();
    void Timer_GameTimer();
    void Timer_Game_OverTimer();
    void Timer_Game_StartTimer();
    void Timer_GotTimer();
    void Timer_RepriseTimer();
    void Timer_StartupTimer();

    // Start-up: the high scores kept from earlier runs.
    void readHighScores();
    // The high-score reset: both scores 0, in the state and where they are kept.
    void resetHighScores();

    // Plays an effect when both the driver and the device's own switch allow it.
    void Snd_Play(SoundSample sample);

private:
    void onTick(TimerId id);
    void gameDown(bool& latch, Id pressed, int readyMode);
    void gameUp(bool& latch, Id pressed, int readyMode);
    void startFace(Id indicator);
    void startClockFace(Id indicator);
    void enterReadyFace();
    void enterPlay();
    void clearField();
    void showBigDigitOrBlank(int cell, int value, bool blankWhenZero);
    void moveHero(int delta);
    bool missDanceStep(TimerId timer, int step, bool reprise);

    void arm(TimerId id, unsigned interval)
    {
        timers_.setInterval(id, interval);
        timers_.setEnabled(id, true);
    }
    void setInterval(TimerId id, unsigned interval) { timers_.setInterval(id, interval); }
    void enable(TimerId id) { timers_.setEnabled(id, true); }
    void disable(TimerId id) { timers_.setEnabled(id, false); }

    DeviceState s_;
    Lcd lcd_;
    TimerBank& timers_;
    const Clock& clock_;
    RandomBit& random_;
    SoundEffects& sound_;
    HighScores& highScores_;
};

} // namespace quibbler
