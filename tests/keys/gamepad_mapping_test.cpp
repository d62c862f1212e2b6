// A controller's inputs as device buttons: one press per button however many inputs
// hold it, no repeats, a stick that does not chatter, and every button a controller
// holds released when it goes away.

#include "keys/GamepadMapping.h"

#include <SDL_gamecontroller.h>

#include <gtest/gtest.h>

#include <variant>

namespace quibbler {
namespace {

// Checks which device button each controller input works, then how held inputs become button
// changes. The second part is a set of scenarios: run() hands each step to the matching
// GamepadHold call and brings the answer to one list form, which is compared with the changes
// expected for that step. State builds up from step to step, so the order of steps within a
// scenario matters, while each scenario starts with a new GamepadHold.
TEST(GamepadMapping, FaceButtonsStartBackDpadAndStickWorkTheFiveButtons)
{
    using B = DeviceButton;
    // Stands in the table for inputs that work no button, where the lookup must give an empty
    // optional.
    const std::optional<B> none;
    const struct {
        PadInput input;
        std::optional<B> button;
    } cases[] = {
        {padButton(SDL_CONTROLLER_BUTTON_A), B::GameA},       {padButton(SDL_CONTROLLER_BUTTON_START), B::GameA},
        {padButton(SDL_CONTROLLER_BUTTON_B), B::GameB},       {padButton(SDL_CONTROLLER_BUTTON_X), B::Time},
        {padButton(SDL_CONTROLLER_BUTTON_Y), B::Time},        {padButton(SDL_CONTROLLER_BUTTON_BACK), B::Time},
        {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), B::Left}, {PadInput::StickLeft, B::Left},
        {padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), B::Right}, {PadInput::StickRight, B::Right},
        {padButton(SDL_CONTROLLER_BUTTON_DPAD_UP), none},     {padButton(SDL_CONTROLLER_BUTTON_GUIDE), none},
        {padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buttonOfPadInput(c.input), c.button) << static_cast<int>(c.input);
}

// Steps of one scenario: an input pressed or released, the stick moved, a controller
// unplugged; each with the changes it must give.
struct Press {
    // Tells controllers apart: the same input held on two controllers counts as two holds of one
    // button.
    int controller;
    PadInput input;
};
struct Release {
    int controller;
    PadInput input;
};
struct Stick {
    int controller;
    // Horizontal position, negative to the left; full left is -32768.
    int x;
};
struct Unplug {
    int controller;
};
using Step = std::variant<Press, Release, Stick, Unplug>;

// Press and release give one change at most, but a stick move can give two and an unplug gives a
// list, so a vector is the common form.
std::vector<PadChange> run(GamepadHold& hold, const Step& step)
{
    auto listOf = [](const std::optional<PadChange>& c) { return c ? std::vector<PadChange>{*c} : std::vector<PadChange>{}; };
    if (const auto* p = std::get_if<Press>(&step))
        return listOf(hold.press(p->controller, p->input));
    if (const auto* r = std::get_if<Release>(&step))
        return listOf(hold.release(r->controller, r->input));
    if (const auto* s = std::get_if<Stick>(&step))
        return hold.stick(s->controller, s->x);
    // Unplug is the one alternative left after the three checks above, so std::get cannot throw. A
    // new kind of step needs its own branch before this line.
    return hold.unplug(std::get<Unplug>(step).controller);
}

TEST(GamepadHold, BehavesLikeOneKeyPerDeviceButton)
{
    const PadInput a = padButton(SDL_CONTROLLER_BUTTON_A);
    const PadInput start = padButton(SDL_CONTROLLER_BUTTON_START);
    const PadInput left = padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    const PadInput right = padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const PadInput up = padButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
    const PadChange aDown{DeviceButton::GameA, true}, aUp{DeviceButton::GameA, false},
        leftDown{DeviceButton::Left, true}, leftUp{DeviceButton::Left, false}, rightDown{DeviceButton::Right, true},
        rightUp{DeviceButton::Right, false};
    // The stick rows show two thresholds: -10000 is short of half way and gives nothing, -20000
    // presses, -9000 is still outside a quarter of the range (8192) and keeps the hold, and -8000
    // releases. One threshold would press and release repeatedly as the stick trembles around it.
    const struct {
        const char* what;
        // The order inside an expected list counts: a sweep from right to left must give rightUp
        // before leftDown. In the unplug row controller 0 gives only aUp, because controller 1
        // still holds Right, and the later release of A on controller 0 gives nothing.
        std::vector<std::pair<Step, std::vector<PadChange>>> steps;
    } cases[] = {
        {"press and release", {{Press{0, a}, {aDown}}, {Release{0, a}, {aUp}}}},
        {"a second press while held is no repeat", {{Press{0, a}, {aDown}}, {Press{0, a}, {}}, {Release{0, a}, {aUp}}}},
        {"a release of what is not held gives nothing", {{Release{0, a}, {}}}},
        {"an input that works nothing", {{Press{0, up}, {}}, {Release{0, up}, {}}}},
        {"two inputs of one button: released with the last",
         {{Press{0, a}, {aDown}}, {Press{0, start}, {}}, {Release{0, a}, {}}, {Release{0, start}, {aUp}}}},
        {"two controllers on one button",
         {{Press{0, left}, {leftDown}}, {Press{1, left}, {}}, {Release{0, left}, {}}, {Release{1, left}, {leftUp}}}},
        {"stick past half way presses once, back inside a quarter releases",
         {{Stick{0, -10000}, {}}, {Stick{0, -20000}, {leftDown}}, {Stick{0, -32768}, {}}, {Stick{0, -9000}, {}},
          {Stick{0, -8000}, {leftUp}}, {Stick{0, 0}, {}}}},
        {"stick swept across releases before it presses",
         {{Stick{0, 20000}, {rightDown}}, {Stick{0, -20000}, {rightUp, leftDown}}, {Stick{0, 0}, {leftUp}}}},
        {"stick and D-pad on one button",
         {{Stick{0, -30000}, {leftDown}}, {Press{0, left}, {}}, {Stick{0, 0}, {}}, {Release{0, left}, {leftUp}}}},
        {"unplugged while holding: everything it held is released",
         {{Press{0, a}, {aDown}}, {Stick{0, 30000}, {rightDown}}, {Press{1, right}, {}}, {Unplug{0}, {aUp}},
          {Release{1, right}, {rightUp}}, {Release{0, a}, {}}}},
        {"unplugged with nothing held", {{Unplug{3}, {}}}},
    };
    for (const auto& c : cases) {
        // A new hold for each scenario, so nothing still held in one can swallow a press in the
        // next.
        GamepadHold hold;
        int n = 0;
        for (const auto& [step, expected] : c.steps)
            EXPECT_EQ(run(hold, step), expected) << c.what << ", step " << ++n;
    }
}

} // namespace
} // namespace quibbler
