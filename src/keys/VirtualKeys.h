#pragma once
// The Windows virtual-key codes the program compares, one name a code. The key
// bindings store these numbers, and every window's key handler tests against them.

#include <cstdint>

namespace quibbler::vk {

inline constexpr std::uint16_t kNone = 0;
inline constexpr std::uint16_t kEnter = 13;
inline constexpr std::uint16_t kShift = 16;
inline constexpr std::uint16_t kControl = 17;
inline constexpr std::uint16_t kAlt = 18;
inline constexpr std::uint16_t kEscape = 27;
inline constexpr std::uint16_t kSpace = 32;
inline constexpr std::uint16_t kLeft = 37;  // then up 38, right 39, down 40
inline constexpr std::uint16_t kUp = 38;
inline constexpr std::uint16_t kRight = 39;
inline constexpr std::uint16_t kDown = 40;
inline constexpr std::uint16_t kDigit0 = 48;  // the main keyboard's 0..9: 48..57
inline constexpr std::uint16_t kDigit1 = 49;
inline constexpr std::uint16_t kLetterA = 65;  // A..Z: 65..90
inline constexpr std::uint16_t kKeypad0 = 96;  // the keypad's 0..9: 96..105
inline constexpr std::uint16_t kF1 = 112;      // F1..F4: 112..115
inline constexpr std::uint16_t kF12 = 123;

} // namespace quibbler::vk
