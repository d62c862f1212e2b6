#pragma once
// The handheld's five buttons, in the order keys are bound and matched to them.

#include <array>
#include <cstdint>

namespace quibbler {

enum class DeviceButton : std::uint8_t { GameA, GameB, Time, Left, Right };
inline constexpr std::array<DeviceButton, 5> kDeviceButtons{DeviceButton::GameA, DeviceButton::GameB,
                                                            DeviceButton::Time, DeviceButton::Left,
                                                            DeviceButton::Right};

} // namespace quibbler
