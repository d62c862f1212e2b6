/*
 * Turns controller inputs into presses and releases of device buttons. A constant table maps
 * inputs to buttons, several of them to the same button, and held_ records each pair of controller
 * and input that is down. A press or release is reported only when held_ shows that the button's
 * state as a whole changes. Stick moves and unplugging go through the same press and release, so
 * they follow the same rule.
 */
#include "keys/GamepadMapping.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <array>

namespace quibbler {

namespace {

struct PadBinding {
    PadInput input;
    DeviceButton button;
};

constexpr std::array<PadBinding, 10> kPadBindings{{
    {padButton(SDL_CONTROLLER_BUTTON_A), DeviceButton::GameA},
    {padButton(SDL_CONTROLLER_BUTTON_START), DeviceButton::GameA},
    {padButton(SDL_CONTROLLER_BUTTON_B), DeviceButton::GameB},
    {padButton(SDL_CONTROLLER_BUTTON_X), DeviceButton::Time},
    {padButton(SDL_CONTROLLER_BUTTON_Y), DeviceButton::Time},
    {padButton(SDL_CONTROLLER_BUTTON_BACK), DeviceButton::Time},
    {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), DeviceButton::Left},
    {PadInput::StickLeft, DeviceButton::Left},
    {padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), DeviceButton::Right},
    {PadInput::StickRight, DeviceButton::Right},
}};

} // namespace

std::optional<DeviceButton> buttonOfPadInput(PadInput input)
{
    for (const PadBinding& b : kPadBindings)
        if (b.input == input)
            return b.button;
    return std::nullopt;
}

// Looks across all controllers, so two of them holding the same button count as one hold.
bool GamepadHold::holds(DeviceButton button) const
{
    return std::any_of(held_.begin(), held_.end(),
                       [button](const auto& h) { return buttonOfPadInput(h.second) == button; });
}

std::optional<PadChange> GamepadHold::press(int controller, PadInput input)
{
    const std::optional<DeviceButton> button = buttonOfPadInput(input);
    const std::pair<int, PadInput> source{controller, input};
    if (!button || std::find(held_.begin(), held_.end(), source) != held_.end())
        return std::nullopt;
    // Asked before the new source is stored; afterwards the button would always count as held and
    // no press would be reported.
    const bool first = !holds(*button);
    held_.push_back(source);
    return first ? std::optional<PadChange>(PadChange{*button, true}) : std::nullopt;
}

std::optional<PadChange> GamepadHold::release(int controller, PadInput input)
{
    const auto it = std::find(held_.begin(), held_.end(), std::pair<int, PadInput>{controller, input});
    if (it == held_.end())
        return std::nullopt;
    const DeviceButton button = *buttonOfPadInput(input);  // only inputs that work a button are held
    // Erased before holds() is asked, so only the other inputs count: with A and Start down,
    // releasing A reports nothing, and releasing Start then reports Game A up.
    held_.erase(it);
    return holds(button) ? std::nullopt : std::optional<PadChange>(PadChange{button, false});
}

std::vector<PadChange> GamepadHold::stick(int controller, int x)
{
    std::vector<PadChange> changes;
    // Between the two thresholds neither flag is set and the side keeps its state: at x = 10000 a
    // held right side stays held, and one not held stays up.
    auto follow = [&](PadInput side, bool pushed, bool inside) {
        const bool held = std::find(held_.begin(), held_.end(), std::pair<int, PadInput>{controller, side}) != held_.end();
        std::optional<PadChange> change;
        if (!held && pushed)
            change = press(controller, side);
        else if (held && inside)
            change = release(controller, side);
        if (change)
            changes.push_back(*change);
    };
    // The side let go of first, so a stick swept across releases before it presses.
    follow(PadInput::StickLeft, x <= -kStickPress, x > -kStickRelease);
    follow(PadInput::StickRight, x >= kStickPress, x < kStickRelease);
    // Needed for a sweep from right to left, where the left side's press is collected before the
    // right side's release.
    std::stable_partition(changes.begin(), changes.end(), [](const PadChange& c) { return !c.down; });
    return changes;
}

std::vector<PadChange> GamepadHold::unplug(int controller)
{
    std::vector<PadChange> changes;
    // The inputs are copied first because release() erases from held_, which would invalidate a
    // loop running over it.
    std::vector<PadInput> inputs;
    for (const auto& [c, input] : held_)
        if (c == controller)
            inputs.push_back(input);
    for (PadInput input : inputs)
        if (const auto change = release(controller, input))
            changes.push_back(*change);
    return changes;
}

} // namespace quibbler
