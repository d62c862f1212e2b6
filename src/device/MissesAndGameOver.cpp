// A missed item: the top figure dances at its right-hand position (the reprise)
// and play goes on with one more miss mark; the third miss runs the game-over
// sequence at its left-hand position, stores a new high score and leaves the
// final face standing for 30 seconds before the time face returns.

#include "device/Device.h"

#include <array>

namespace quibbler {

namespace {

// Steps 2 to 7 of both sequences: the top figure's frame and the delay to the next step.
struct DanceStep {
    int frame;
    unsigned nextDelay;
};
using Dance = std::array<DanceStep, 6>;

constexpr Dance kRepriseDance{{{7, 375}, {8, 500}, {7, 500}, {9, 500}, {7, 500}, {10, 500}}};
constexpr Dance kGameOverDance{{{1, 375}, {2, 500}, {1, 500}, {2, 500}, {1, 500}, {2, 530}}};

constexpr unsigned kAfterMissSound = 140;

} // namespace

// Steps 1 to 7, alike in both sequences but for the figure's frames. False for
// any other step.
bool Device::missDanceStep(TimerId timer, int step, bool reprise)
{
    if (step == 1) {
        Snd_Play(SoundSample::Miss);
        setInterval(timer, kAfterMissSound);
        return true;
    }
    if (step < 2 || step > 7)
        return false;
    const DanceStep& d = (reprise ? kRepriseDance : kGameOverDance)[static_cast<std::size_t>(step - 2)];
    Snd_Play(SoundSample::Move);
    lcd_.Vid_Show_Item_Top(d.frame);
    setInterval(timer, d.nextDelay);
    return true;
}

void Device::Timer_RepriseTimer()
{
    const int step = s_.MissStep;
    if (!missDanceStep(TimerId::Reprise, step, true) && step == 8) {
        lcd_.Vid_Show_Panel_Miss(s_.MissCount);
        s_.TopFrame = 5;
        lcd_.Vid_Show_Item_Top(s_.TopFrame);
        s_.TopFrame = 4;  // the first tick after the reprise shows frame 5 again
        lcd_.Vid_Show_All_Item_Miss(false);
        s_.HeroControl = true;
        enable(TimerId::Game);
        disable(TimerId::Reprise);
    }
    ++s_.MissStep;
}

void Device::Timer_Game_OverTimer()
{
    const int step = s_.MissStep;
    if (missDanceStep(TimerId::Game_Over, step, false)) {
        ++s_.MissStep;
        return;
    }
    switch (step) {
    case 8:
        Snd_Play(SoundSample::Gameover);
        lcd_.Vid_Show_Panel_Miss(s_.MissCount);
        // Without the device's sound the face moves on at once instead of
        // waiting for the game-over tune, even when no driver plays it.
        setInterval(TimerId::Game_Over, s_.GameSound ? 4200 : 100);
        break;
    case 9:
        if (s_.DeviceMode == mode::kPlayA && s_.Score > s_.HiScoreA) {
            s_.HiScoreA = s_.Score;
            highScores_.offer(Game::A, s_.HiScoreA);
        }
        if (s_.DeviceMode == mode::kPlayB && s_.Score > s_.HiScoreB) {
            s_.HiScoreB = s_.Score;
            highScores_.offer(Game::B, s_.HiScoreB);
        }
        enterMode(mode::kGameOver);  // the final face stays as the game left it
        setInterval(TimerId::Game_Over, 30000);
        break;
    case 10:
        enterMode(mode::kTime);
        disable(TimerId::Game_Over);
        break;
    default:
        break;
    }
    ++s_.MissStep;
}

void Device::readHighScores()
{
    s_.HiScoreA = highScores_.best(Game::A);
    s_.HiScoreB = highScores_.best(Game::B);
}

void Device::resetHighScores()
{
    s_.HiScoreA = 0;
    s_.HiScoreB = 0;
    highScores_.clear();
}

} // namespace quibbler
