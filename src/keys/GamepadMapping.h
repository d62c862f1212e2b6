#pragma once
// Which controller input works which device button, and the bookkeeping that makes
// a controller behave like a keyboard: one press when an input goes down, one release
// when the last input holding that button lets go, never a repeat, and every button
// a controller holds released when the controller goes away.
//
// The mapping, by the position of the inputs (SDL's game-controller names):
//   bottom face button (A / cross), Start    Game A
//   right face button (B / circle)           Game B
//   left and top face buttons (X, Y), Back   Time
//   D-pad left, left stick pushed left       Left
//   D-pad right, left stick pushed right     Right

#include "device/DeviceButton.h"

#include <optional>
#include <utility>
#include <vector>

namespace quibbler {

// A controller input: a game-controller button number, or one side of the left stick.
enum class PadInput : int {
    StickLeft = 1000,
    StickRight = 1001,
};
constexpr PadInput padButton(int button) { return static_cast<PadInput>(button); }

// The button a controller input works; none for an input that works none.
std::optional<DeviceButton> buttonOfPadInput(PadInput input);

struct PadChange {
    DeviceButton button;
    bool down;
    friend bool operator==(const PadChange&, const PadChange&) = default;
};

class GamepadHold {
public:
    // The left stick's sideways position (-32768..32767) pushes Left or Right past half
    // way and lets go again inside a quarter, so a shaking stick does not chatter.
    static constexpr int kStickPress = 16384;
    static constexpr int kStickRelease = 8192;

    // An input of a controller went down or up; a change when a device button follows.
    std::optional<PadChange> press(int controller, PadInput input);
    std::optional<PadChange> release(int controller, PadInput input);
    // The controller's left stick moved sideways.
    std::vector<PadChange> stick(int controller, int x);
    // The controller went away: every button it held is released.
    std::vector<PadChange> unplug(int controller);

    bool holds(DeviceButton button) const;

private:
    std::vector<std::pair<int, PadInput>> held_;  // inputs down that work a button
};

} // namespace quibbler
