#include "keys/GamepadMapping.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <array>

namespace quibbler {

namespace {

struct PadBinding {
    PadInput input;
    int binding;
};

constexpr std::array<PadBinding, 10> kPadBindings{{
    {padButton(SDL_CONTROLLER_BUTTON_A), 1},
    {padButton(SDL_CONTROLLER_BUTTON_START), 1},
    {padButton(SDL_CONTROLLER_BUTTON_B), 2},
    {padButton(SDL_CONTROLLER_BUTTON_X), 3},
    {padButton(SDL_CONTROLLER_BUTTON_Y), 3},
    {padButton(SDL_CONTROLLER_BUTTON_BACK), 3},
    {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 4},
    {PadInput::StickLeft, 4},
    {padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 5},
    {PadInput::StickRight, 5},
}};

} // namespace

int bindingOfPadInput(PadInput input)
{
    for (const PadBinding& b : kPadBindings)
        if (b.input == input)
            return b.binding;
    return 0;
}

bool GamepadHold::holds(int binding) const
{
    return std::any_of(held_.begin(), held_.end(),
                       [binding](const auto& h) { return bindingOfPadInput(h.second) == binding; });
}

std::optional<PadChange> GamepadHold::press(int controller, PadInput input)
{
    const int binding = bindingOfPadInput(input);
    const std::pair<int, PadInput> source{controller, input};
    if (binding == 0 || std::find(held_.begin(), held_.end(), source) != held_.end())
        return std::nullopt;
    const bool first = !holds(binding);
    held_.push_back(source);
    return first ? std::optional<PadChange>(PadChange{binding, true}) : std::nullopt;
}

std::optional<PadChange> GamepadHold::release(int controller, PadInput input)
{
    const auto it = std::find(held_.begin(), held_.end(), std::pair<int, PadInput>{controller, input});
    if (it == held_.end())
        return std::nullopt;
    const int binding = bindingOfPadInput(input);
    held_.erase(it);
    return holds(binding) ? std::nullopt : std::optional<PadChange>(PadChange{binding, false});
}

std::vector<PadChange> GamepadHold::stick(int controller, int x)
{
    std::vector<PadChange> changes;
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
    std::stable_partition(changes.begin(), changes.end(), [](const PadChange& c) { return !c.down; });
    return changes;
}

std::vector<PadChange> GamepadHold::unplug(int controller)
{
    std::vector<PadChange> changes;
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
