// A returned item: the hit sequence awards 10 points 50 ms after the hit tick and
// redraws the hero 100 ms later. Every 1000 points it hands over to the bonus:
// the hero walks to the right, poses to the Move effect, and play starts again
// from the first level with an empty field.

#include "device/Device.h"

#include <array>

namespace quibbler {

namespace {

// Bonus steps 3 to 8: the hero at position 3 swaps two poses.
struct BonusPose {
    Id hide;
    Id hideToo;  // Id::None: only one to hide
    Id show;
    unsigned nextDelay;
};
constexpr std::array<BonusPose, 6> kBonusPoses{{
    {Id::im_hero_3_2, Id::im_hero_3_3, Id::im_hero_3_5, 500},
    {Id::im_hero_3_5, Id::None, Id::im_hero_3_6, 500},
    {Id::im_hero_3_6, Id::None, Id::im_hero_3_5, 500},
    {Id::im_hero_3_5, Id::None, Id::im_hero_3_6, 500},
    {Id::im_hero_3_6, Id::None, Id::im_hero_3_5, 500},
    {Id::im_hero_3_5, Id::None, Id::im_hero_3_6, 1000},
}};

constexpr int kFirstPoseStep = 3;
constexpr int kResumeStep = 9;

} // namespace

void Device::Timer_GotTimer()
{
    if (s_.GotStep == 1) {
        lcd_.Vid_Show_Hero(s_.HeroPos, 2);
        Snd_Play(SoundSample::Got);
        s_.Score += 10;
        if (s_.Score % 1000 != 0) {
            lcd_.show(lcd_.hero(s_.HeroPos, 4), true);
            s_.HeroControl = true;
            enable(TimerId::Game);
            setInterval(TimerId::Got, 100);
        } else {
            s_.HeroControl = false;
            Gam_Stop_All_Timers();  // also ends this sequence: no step 2
            s_.BonusStep = s_.HeroPos;
            arm(TimerId::Bonus, 375);
        }
        if (s_.Score > 9999)
            s_.Score -= 10000;
        lcd_.Vid_Show_Panel_Score(s_.Score, true);
    } else if (s_.GotStep == 2) {
        for (int p = 1; p <= 3; ++p)
            lcd_.Vid_Show_Hero(p, p == s_.HeroPos ? 1 : 0);
        disable(TimerId::Got);
    }
    ++s_.GotStep;
}

void Device::Timer_BonusTimer()
{
    const int step = s_.BonusStep;
    if (step == 1 || step == 2) {
        Snd_Play(SoundSample::Move);
        moveHero(+1);
    } else if (step >= kFirstPoseStep && step < kResumeStep) {
        const BonusPose& pose = kBonusPoses[static_cast<std::size_t>(step - kFirstPoseStep)];
        Snd_Play(SoundSample::Move);
        lcd_.show(pose.hide, false);
        if (pose.hideToo != Id::None)
            lcd_.show(pose.hideToo, false);
        lcd_.show(pose.show, true);
        setInterval(TimerId::Bonus, pose.nextDelay);
    } else if (step == kResumeStep) {
        lcd_.show(Id::im_hero_3_6, false);
        lcd_.Vid_Show_Hero(s_.HeroPos, 0);
        s_.HeroPos = 2;
        lcd_.Vid_Show_Hero(s_.HeroPos, 1);
        s_.TopFrame = 5;
        lcd_.Vid_Show_Item_Top(s_.TopFrame);
        s_.TopFrame = 4;  // the first tick after the bonus shows frame 5 again
        Gam_Set_Level();
        clearField();
        lcd_.Vid_Show_All_Item(false);
        s_.ActiveLane = 1;
        s_.HeroControl = true;
        enable(TimerId::Game);
        disable(TimerId::Bonus);
    }
    ++s_.BonusStep;
}

} // namespace quibbler
