#pragma once
// The 44 keys a device function can be bound to, in the order the key dialog lists
// them. A binding stores the choice number (1..44); the key handlers compare Windows
// virtual-key codes, and the button hints name the key by its description.

#include <array>
#include <cstdint>
#include <string_view>

namespace quibbler {

struct KeyChoice {
    std::string_view listText;    // as the key dialog's lists show it
    std::uint16_t code;           // Windows virtual-key code
    std::string_view description; // as the button hints name it
};

inline constexpr int kKeyChoiceCount = 44;

// Row i holds choice i + 1. The arrows are listed up, down, left, right, which is not
// the order of their codes; Shift, Ctrl and Alt are the generic codes, either side.
inline constexpr std::array<KeyChoice, kKeyChoiceCount> KeyChoiceTable{{
    {"0", 0x30, "'0'"},                             // 1
    {"1", 0x31, "'1'"},                             // 2
    {"2", 0x32, "'2'"},                             // 3
    {"3", 0x33, "'3'"},                             // 4
    {"4", 0x34, "'4'"},                             // 5
    {"5", 0x35, "'5'"},                             // 6
    {"6", 0x36, "'6'"},                             // 7
    {"7", 0x37, "'7'"},                             // 8
    {"8", 0x38, "'8'"},                             // 9
    {"9", 0x39, "'9'"},                             // 10
    {"A", 0x41, "'A'"},                             // 11
    {"B", 0x42, "'B'"},                             // 12
    {"C", 0x43, "'C'"},                             // 13
    {"D", 0x44, "'D'"},                             // 14
    {"E", 0x45, "'E'"},                             // 15
    {"F", 0x46, "'F'"},                             // 16
    {"G", 0x47, "'G'"},                             // 17
    {"H", 0x48, "'H'"},                             // 18
    {"I", 0x49, "'I'"},                             // 19
    {"J", 0x4A, "'J'"},                             // 20
    {"K", 0x4B, "'K'"},                             // 21
    {"L", 0x4C, "'L'"},                             // 22
    {"M", 0x4D, "'M'"},                             // 23
    {"N", 0x4E, "'N'"},                             // 24
    {"O", 0x4F, "'O'"},                             // 25
    {"P", 0x50, "'P'"},                             // 26
    {"Q", 0x51, "'Q'"},                             // 27
    {"R", 0x52, "'R'"},                             // 28
    {"S", 0x53, "'S'"},                             // 29
    {"T", 0x54, "'T'"},                             // 30
    {"U", 0x55, "'U'"},                             // 31
    {"V", 0x56, "'V'"},                             // 32
    {"W", 0x57, "'W'"},                             // 33
    {"X", 0x58, "'X'"},                             // 34
    {"Y", 0x59, "'Y'"},                             // 35
    {"Z", 0x5A, "'Z'"},                             // 36
    {"<UP ARROW>", 0x26, "'up arrow' key"},         // 37
    {"<DOWN ARROW>", 0x28, "'down arrow' key"},     // 38
    {"<LEFT ARROW>", 0x25, "'left arrow' key"},     // 39
    {"<RIGHT ARROW>", 0x27, "'right arrow' key"},   // 40
    {"<ALT>", 0x12, "'alt' key"},                   // 41
    {"<CTRL>", 0x11, "'ctrl' key"},                 // 42
    {"<SHIFT>", 0x10, "'shift' key"},               // 43
    {"<SPACEBAR>", 0x20, "'spacebar'"},             // 44
}};

// The row of a choice number, or nullptr when the number names no key.
constexpr const KeyChoice* keyChoice(std::int32_t choice)
{
    if (choice < 1 || choice > kKeyChoiceCount)
        return nullptr;
    return &KeyChoiceTable[static_cast<std::size_t>(choice - 1)];
}

} // namespace quibbler
