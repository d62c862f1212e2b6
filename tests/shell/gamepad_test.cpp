// A game controller on the main window, through SDL's virtual controllers: it is
// found when plugged in, its buttons work the device as the bound keys do, and a
// button held while it is pulled out is released. Without a controller nothing is
// read on a timer.

#include "ShellFixture.h"

#include <SDL.h>

#include <QTest>

#include <gtest/gtest.h>

namespace quibbler {
namespace {

using test::ShellFixture;

// A virtual controller with every button and axis, attached for the test's length.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { unplug(); }

    bool attached() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void stickX(int x) { SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x)); }
    void unplug()
    {
        if (!joystick_)
            return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST(Gamepad, PlaysAGameStartMovesTheHeroAndReleasesWhenPulledOut)
{
    ShellFixture f("[General]\nFullscreenMode=0\n");
    f.create();
    MainWindow& w = f.window();
    w.PlaceMainWindow();  // the device is switched on; controllers are read from shortly after
    Gamepad& pad = w.gamepad();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pad.started(); }, 5000));
    ASSERT_TRUE(pad.startSdl()) << "a virtual controller is in no record of the system's";
    EXPECT_EQ(pad.openControllers(), 0);
    EXPECT_FALSE(pad.reading()) << "nothing runs on a timer without a controller";
    EXPECT_FALSE(pad.searching());

    VirtualPad controller;
    ASSERT_TRUE(controller.attached()) << SDL_GetError();
    pad.poll();  // what the watch on the input devices does for a real controller
    EXPECT_EQ(pad.openControllers(), 1);
    EXPECT_TRUE(pad.reading());

    f.simulator().enterMode(1);
    controller.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.poll();
    EXPECT_EQ(f.state().DeviceMode, mode::kReadyA) << "Game A pressed";
    EXPECT_TRUE(f.shown(Id::btn_game_a_down));
    controller.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);  // silences the game, starts it sooner
    pad.poll();
    EXPECT_FALSE(f.shown(Id::im_panel_sound));
    controller.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    controller.button(SDL_CONTROLLER_BUTTON_A, false);
    pad.poll();
    EXPECT_EQ(f.state().DeviceMode, mode::kPlayA) << "Game A released";
    EXPECT_FALSE(f.shown(Id::btn_game_a_down));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.state().HeroControl; }, 5000)) << "the game starts";
    ASSERT_EQ(f.state().HeroPos, 2);

    controller.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.poll();
    EXPECT_EQ(f.state().HeroPos, 3);
    pad.poll();
    pad.poll();
    EXPECT_EQ(f.state().HeroPos, 3) << "no repeat while held";
    controller.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pad.poll();
    controller.stickX(-30000);
    pad.poll();
    EXPECT_EQ(f.state().HeroPos, 2) << "stick left";
    controller.stickX(0);
    pad.poll();
    controller.stickX(-30000);
    pad.poll();
    EXPECT_EQ(f.state().HeroPos, 1) << "stick left again";
    controller.stickX(0);
    pad.poll();

    controller.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.poll();
    EXPECT_EQ(f.state().HeroPos, 2);
    EXPECT_TRUE(f.shown(Id::btn_right_down));
    controller.unplug();
    pad.poll();
    EXPECT_FALSE(f.shown(Id::btn_right_down)) << "the release arrives with the controller gone";
    EXPECT_FALSE(f.state().TimeLeftRightLatch);
    EXPECT_EQ(pad.openControllers(), 0);
    EXPECT_FALSE(pad.reading()) << "back to nothing on a timer";
}

} // namespace
} // namespace quibbler
