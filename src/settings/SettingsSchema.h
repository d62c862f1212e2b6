#pragma once
// The one table of the values kept in the settings store: for each, the name it is
// stored under, whether it is a Boolean or an integer, the value it has before anything
// is stored, and, for an integer, the values it may take. Every read and write of a
// setting goes through an entry of this table (Settings::read, Settings::write), which
// applies the default and the range; nothing else names a stored value.

#include <array>
#include <cstdint>
#include <string_view>

namespace quibbler::setting {

// Stored as "1" or "0"; read as an integer (not 0: true) or as the words "true" and
// "false" in any letter case; any other text reads as the default.
struct Flag {
    std::string_view name;
    bool byDefault;
};

// Stored in decimal; a stored value that is no integer, or one outside
// lowest..highest, reads as the default.
struct Number {
    std::string_view name;
    std::int32_t byDefault;
    std::int32_t lowest;
    std::int32_t highest;
    // The default is stored by removing the value, so the file holds it only when it
    // differs.
    bool absentAtDefault = false;

    constexpr bool holds(std::int32_t value) const { return value >= lowest && value <= highest; }
    constexpr std::int32_t orDefault(std::int32_t value) const { return holds(value) ? value : byDefault; }
};

inline constexpr Flag FullscreenMode{"FullscreenMode", true};
inline constexpr Flag SplashScreen{"SplashScreen", true};
// The start dialog's sound driver: -1 none chosen yet, else its row in the dialog's list.
inline constexpr Number SoundMode{"SoundMode", -1, -1, 2};
// The high scores of Game A and Game B: what the face's four score digits can show (a
// score past 9999 starts again at 0), so a stored one outside 0..9999 is none.
inline constexpr Number HiScore1{"HiScore1", 0, 0, 9999};
inline constexpr Number HiScore2{"HiScore2", 0, 0, 9999};
// The window's zoom in percent, between the smallest and the largest zoom step.
inline constexpr Number Zoom{"Zoom", 100, 100, 400, true};
// Binding n (1..5: Game A, Game B, Time, Left, Right) is Key[n]: a row of the key-choice
// table (1..44); a first run has the keys "1", "2", "3" and the left and right arrows.
inline constexpr std::array<Number, 6> Key{{
    {},
    {"Key1", 2, 1, 44},
    {"Key2", 3, 1, 44},
    {"Key3", 4, 1, 44},
    {"Key4", 39, 1, 44},
    {"Key5", 40, 1, 44},
}};

// The name of every value above: the names a settings file of this program holds.
inline constexpr std::array<std::string_view, 11> kAllNames{
    FullscreenMode.name, SplashScreen.name, SoundMode.name, HiScore1.name, HiScore2.name, Zoom.name,
    Key[1].name,         Key[2].name,       Key[3].name,    Key[4].name,   Key[5].name,
};

} // namespace quibbler::setting
