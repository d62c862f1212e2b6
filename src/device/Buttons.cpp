// The five device buttons. A press always shows the pressed picture; its latch
// then absorbs repeats: one latch per game button, one shared by Time, Left and
// Right, so that while one of those three is held the other two are ignored.

#include "device/Device.h"

#include <array>

namespace quibbler {

namespace {

struct ButtonOps {
    DeviceButton button;
    void (Device::*down)();
    void (Device::*up)();
};
constexpr std::array<ButtonOps, 5> kButtonOps{{
    {DeviceButton::GameA, &Device::Inp_game_a_down, &Device::Inp_game_a_up},
    {DeviceButton::GameB, &Device::Inp_game_b_down, &Device::Inp_game_b_up},
    {DeviceButton::Time, &Device::Inp_time_down, &Device::Inp_time_up},
    {DeviceButton::Left, &Device::Inp_left_down, &Device::Inp_left_up},
    {DeviceButton::Right, &Device::Inp_right_down, &Device::Inp_right_up},
}};

const ButtonOps& opsOf(DeviceButton button) { return kButtonOps[static_cast<std::size_t>(button)]; }
static_assert([] {
    for (std::size_t i = 0; i < kButtonOps.size(); ++i)
        if (kButtonOps[i].button != kDeviceButtons[i])
            return false;
    return true;
}(), "kButtonOps is in button order");

} // namespace

void Device::press(DeviceButton button) { (this->*opsOf(button).down)(); }
void Device::release(DeviceButton button) { (this->*opsOf(button).up)(); }

void Device::gameDown(bool& latch, Id pressed, int readyMode)
{
    lcd_.show(pressed, true);
    if (latch)
        return;
    latch = true;
    const int mode = s_.DeviceMode;
    if (mode == mode::kAllSegments)
        enterMode(mode::kTime);  // the all-segments test gives way to the time face
    else if (mode::isClockFace(mode) || mode == mode::kGameOver)
        enterMode(readyMode);
}

void Device::gameUp(bool& latch, Id pressed, int readyMode)
{
    lcd_.show(pressed, false);
    latch = false;
    if (s_.DeviceMode == readyMode)
        enterMode(mode::playOf(readyMode));  // the held game starts
}

void Device::Inp_game_a_down() { gameDown(s_.GameALatch, Id::btn_game_a_down, mode::kReadyA); }
void Device::Inp_game_a_up() { gameUp(s_.GameALatch, Id::btn_game_a_down, mode::kReadyA); }
void Device::Inp_game_b_down() { gameDown(s_.GameBLatch, Id::btn_game_b_down, mode::kReadyB); }
void Device::Inp_game_b_up() { gameUp(s_.GameBLatch, Id::btn_game_b_down, mode::kReadyB); }

void Device::Inp_time_down()
{
    lcd_.show(Id::btn_time_down, true);
    if (s_.TimeLeftRightLatch)
        return;
    s_.TimeLeftRightLatch = true;
    const int mode = s_.DeviceMode;
    if (mode == mode::kAllSegments || mode::isClockFace(mode) || mode == mode::kGameOver) {
        int next = mode + 1;
        if (next > mode::kChronograph)
            next = mode::kTime;
        enterMode(next);
    }
}

void Device::Inp_left_down()
{
    lcd_.show(Id::btn_left_down, true);
    if (s_.TimeLeftRightLatch)
        return;
    s_.TimeLeftRightLatch = true;
    if (s_.DeviceMode == mode::kReadyA || s_.DeviceMode == mode::kReadyB) {
        // Left on a ready face silences the coming game and starts it sooner.
        lcd_.show(Id::im_panel_sound, false);
        s_.GameSound = false;
        setInterval(TimerId::Game_Start, 100);
    }
    if (s_.HeroControl && s_.HeroPos > 1)
        moveHero(-1);
}

void Device::Inp_right_down()
{
    lcd_.show(Id::btn_right_down, true);
    if (s_.TimeLeftRightLatch)
        return;
    s_.TimeLeftRightLatch = true;
    if (s_.HeroControl && s_.HeroPos < 3)
        moveHero(+1);
}

void Device::moveHero(int delta)
{
    lcd_.Vid_Show_Hero(s_.HeroPos, 0);
    s_.HeroPos += delta;
    lcd_.Vid_Show_Hero(s_.HeroPos, 1);
}

void Device::Inp_time_up()
{
    lcd_.show(Id::btn_time_down, false);
    s_.TimeLeftRightLatch = false;
}

void Device::Inp_left_up()
{
    lcd_.show(Id::btn_left_down, false);
    s_.TimeLeftRightLatch = false;
}

void Device::Inp_right_up()
{
    lcd_.show(Id::btn_right_down, false);
    s_.TimeLeftRightLatch = false;
}

} // namespace quibbler
