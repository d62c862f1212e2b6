#pragma once
// The one list of the values kept in the settings store, by the names they are
// stored under. Everything that reads or writes a setting names it from here.

#include <array>
#include <cstdint>
#include <string_view>

namespace quibbler::setting {

inline constexpr std::string_view kFullscreenMode = "FullscreenMode"; // Boolean, default true
inline constexpr std::string_view kSplashScreen = "SplashScreen";     // Boolean, default true
inline constexpr std::string_view kSoundMode = "SoundMode";           // -1 none yet, 0..2 the driver
inline constexpr std::string_view kHiScore1 = "HiScore1";             // Game A's high score
inline constexpr std::string_view kHiScore2 = "HiScore2";             // Game B's high score
inline constexpr std::string_view kZoom = "Zoom";                     // percent, absent for 100

// A high score is one the face's four score digits can show (a score past 9999 starts
// again at 0); a stored one outside 0..kHighScoreMax is no high score and reads as 0.
inline constexpr std::int32_t kHighScoreMax = 9999;

// The key choice of binding n (1..5: Game A, Game B, Time, Left, Right) is kKey[n].
inline constexpr std::array<std::string_view, 6> kKey{"", "Key1", "Key2", "Key3", "Key4", "Key5"};

} // namespace quibbler::setting
