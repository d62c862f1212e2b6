/*
 * Expands one list of pictures twice, first into the enumerators of Id and then into the rows of
 * kComponents, so a picture's numeric Id is also its row number. The static assertions check the
 * finished list during compilation, and the small functions below convert between Id, integer and
 * row without searching. Only componentByName has to search, because it starts from text. Moving a
 * row renumbers the Ids after it, while changing a draw position alters only which picture covers
 * which.
 */
#pragma once
// The pictures of the main window. The first 104 are the skin pictures, in the order
// in which "Config.ini" configures them (section "Image1" configures the first);
// the last four belong to the window itself (fullscreen backdrop and logo, game menu).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quibbler {

// Every picture once: X(name, transparent, shownAtStart, drawPosition), in Id order.
// transparent: BMP pictures lose their bottom-left pixel's colour; shownAtStart: visible
// when the window is created; drawPosition: 1 is drawn first, higher numbers cover lower.
#define QUIBBLER_COMPONENTS(X) \
    X(im_background,            true,  true,    3) \
    X(im_background_screen_top, true,  true,  106) \
    X(btn_game_a_down,          false, false,  53) \
    X(btn_game_a_top,           false, true,   54) \
    X(btn_game_b_down,          false, false,  55) \
    X(btn_game_b_top,           false, true,   56) \
    X(btn_time_down,            false, false,  51) \
    X(btn_time_top,             false, true,   52) \
    X(btn_set_top,              false, true,   72) \
    X(btn_left_down,            false, false,  57) \
    X(btn_left_top,             false, true,   58) \
    X(btn_right_down,           false, false,  59) \
    X(btn_right_top,            false, true,   60) \
    X(im_panel_game_a,          true,  false,   4) \
    X(im_panel_game_b,          true,  false,   5) \
    X(im_panel_time_1,          true,  false,   9) \
    X(im_panel_time_2,          true,  false,  10) \
    X(im_panel_alarm,           true,  false,  18) \
    X(im_panel_date,            true,  false,  20) \
    X(im_panel_chrono,          true,  false,  19) \
    X(im_panel_time_am,         true,  false,  15) \
    X(im_panel_time_pm,         true,  false,  16) \
    X(im_panel_time_colon,      true,  false,  71) \
    X(im_panel_sound,           true,  false,  83) \
    X(im_panel_bell,            true,  false,  17) \
    X(im_panel_digit_pos_1,     true,  false,  11) \
    X(im_panel_digit_pos_2,     true,  false,  12) \
    X(im_panel_digit_pos_3,     true,  false,  13) \
    X(im_panel_digit_pos_4,     true,  false,  14) \
    X(im_panel_digit_pos_5,     true,  false,  84) \
    X(im_panel_miss_1,          true,  false,   8) \
    X(im_panel_miss_2,          true,  false,   7) \
    X(im_panel_miss_3,          true,  false,   6) \
    X(im_panel_number_0,        true,  false,  41) \
    X(im_panel_number_1,        true,  false,  42) \
    X(im_panel_number_2,        true,  false,  43) \
    X(im_panel_number_3,        true,  false,  44) \
    X(im_panel_number_4,        true,  false,  45) \
    X(im_panel_number_5,        true,  false,  46) \
    X(im_panel_number_6,        true,  false,  47) \
    X(im_panel_number_7,        true,  false,  48) \
    X(im_panel_number_8,        true,  false,  49) \
    X(im_panel_number_9,        true,  false,  50) \
    X(im_panel_number_small_0,  true,  false,  73) \
    X(im_panel_number_small_1,  true,  false,  74) \
    X(im_panel_number_small_2,  true,  false,  75) \
    X(im_panel_number_small_3,  true,  false,  76) \
    X(im_panel_number_small_4,  true,  false,  77) \
    X(im_panel_number_small_5,  true,  false,  78) \
    X(im_panel_number_small_6,  true,  false,  79) \
    X(im_panel_number_small_7,  true,  false,  80) \
    X(im_panel_number_small_8,  true,  false,  81) \
    X(im_panel_number_small_9,  true,  false,  82) \
    X(im_hero_1_1,              true,  false,  62) \
    X(im_hero_1_2,              true,  false,  63) \
    X(im_hero_1_3,              true,  false,  64) \
    X(im_hero_1_4,              true,  false,  88) \
    X(im_hero_2_1,              true,  false,  65) \
    X(im_hero_2_2,              true,  false,  66) \
    X(im_hero_2_3,              true,  false,  67) \
    X(im_hero_2_4,              true,  false,  89) \
    X(im_hero_3_1,              true,  false,  68) \
    X(im_hero_3_2,              true,  false,  69) \
    X(im_hero_3_3,              true,  false,  70) \
    X(im_hero_3_4,              true,  false,  90) \
    X(im_hero_3_5,              true,  false, 104) \
    X(im_hero_3_6,              true,  false, 105) \
    X(im_item_1_1,              true,  false,  37) \
    X(im_item_1_2,              true,  false,  38) \
    X(im_item_1_3,              true,  false,  39) \
    X(im_item_1_4,              true,  false,  40) \
    X(im_item_1_5,              true,  false,  36) \
    X(im_item_1_6,              true,  false,  85) \
    X(im_item_2_1,              true,  false,  86) \
    X(im_item_2_2,              true,  false,  27) \
    X(im_item_2_3,              true,  false,  28) \
    X(im_item_2_4,              true,  false,  29) \
    X(im_item_2_5,              true,  false,  30) \
    X(im_item_2_6,              true,  false,  31) \
    X(im_item_3_1,              true,  false,  21) \
    X(im_item_3_2,              true,  false,  22) \
    X(im_item_3_3,              true,  false,  23) \
    X(im_item_3_4,              true,  false,  24) \
    X(im_item_3_5,              true,  false,  25) \
    X(im_item_3_6,              true,  false,  87) \
    X(im_item_1_got,            true,  false,  34) \
    X(im_item_2_got,            true,  false,  33) \
    X(im_item_3_got,            true,  false,  26) \
    X(im_item_1_miss,           true,  false,  35) \
    X(im_item_2_miss,           true,  false,  32) \
    X(im_item_3_miss,           true,  false,  61) \
    X(im_item_top_1_1,          true,  false,  91) \
    X(im_item_top_1_2,          true,  false,  92) \
    X(im_item_top_1_3,          true,  false,  93) \
    X(im_item_top_2_1,          true,  false,  94) \
    X(im_item_top_2_2,          true,  false,  95) \
    X(im_item_top_2_3,          true,  false,  96) \
    X(im_item_top_2_4,          true,  false,  97) \
    X(im_item_top_2_5,          true,  false,  98) \
    X(im_item_top_3_1,          true,  false,  99) \
    X(im_item_top_3_2,          true,  false, 100) \
    X(im_item_top_3_3,          true,  false, 101) \
    X(im_item_top_3_4,          true,  false, 102) \
    X(im_item_top_3_5,          true,  false, 103) \
    X(im_backdrop,              false, false,   1) \
    X(im_backdrop_logo,         true,  false,   2) \
    X(btn_game_menu_background, false, false, 107) \
    X(btn_game_menu_top,        false, false, 108)

// Enumerators take their values from their place in the list: im_background is 0 and
// btn_game_menu_top is 107. None is set to 0xFF, the largest value the one-byte type holds, which
// keeps it clear of the list as rows are added.
enum class Id : std::uint8_t {
// Uses only the name of each row. The comma after it also separates the last picture from None.
#define QUIBBLER_COMPONENT_ID(name, transparent, shownAtStart, drawPosition) name,
    QUIBBLER_COMPONENTS(QUIBBLER_COMPONENT_ID)
#undef QUIBBLER_COMPONENT_ID
    None = 0xFF,
};

// The kComponents expansion fills these fields by position, not by name, so their order has to
// match the initialiser there. The two bools could be swapped without a compile error.
struct ComponentInfo {
    // Views the string literal made by #name, which lives as long as the program, so copies of the
    // view never dangle.
    std::string_view name;
    bool transparent;
    bool shownAtStart;
    // Counts from 1, unlike Id. im_background has Id 0 but position 3, above the backdrop and its
    // logo.
    int drawPosition;
};

// Window-definition properties of every picture, indexed by Id.
inline constexpr std::array kComponents{
#define QUIBBLER_COMPONENT_INFO(name, transparent, shownAtStart, drawPosition) \
    ComponentInfo{#name, transparent, shownAtStart, drawPosition},
    QUIBBLER_COMPONENTS(QUIBBLER_COMPONENT_INFO)
#undef QUIBBLER_COMPONENT_INFO
};

// Taken from the table, so it follows the list by itself. Arrays indexed by Id and loops over all
// pictures use it as their size.
inline constexpr int kComponentCount = static_cast<int>(kComponents.size());
// Written by hand, not derived: Ids 0 to 103 are skin pictures and 104 to 107 the window's own. A
// new skin picture has to go before im_backdrop and raise this number.
inline constexpr int kSkinPictureCount = 104;
// Stops the build when a row is added or lost, as a reminder to adjust the number here and
// kSkinPictureCount together.
static_assert(kComponentCount == 108, "104 skin pictures and the window's own four");
static_assert(kComponentCount < static_cast<int>(Id::None), "Id::None names no picture");
// Ticks off each draw position as it is met. With 108 rows, all within 1 to 108 and none repeated,
// every position must be used exactly once, so no separate check for gaps is needed. The extra
// array element lets positions index directly from 1; element 0 stays unused.
static_assert([] {
    std::array<bool, kComponentCount + 1> taken{};
    for (const ComponentInfo& c : kComponents) {
        // The range tests come first because || stops at the first true one, so taken is never
        // indexed outside its bounds. A second row with position 3 would find taken[3] already set
        // and fail the build.
        if (c.drawPosition < 1 || c.drawPosition > kComponentCount || taken[static_cast<std::size_t>(c.drawPosition)])
            return false;
        taken[static_cast<std::size_t>(c.drawPosition)] = true;
    }
    return true;
}(), "every picture has its own drawing position, 1 to the number of pictures");

// Id::None converts to 255, which is not a valid row, so test for None before using the result as
// an index.
constexpr int index(Id id) { return static_cast<int>(id); }
// Does no range check: only 0 to kComponentCount - 1 gives a picture. The Id is one byte wide, so
// 256 would wrap round to im_background.
constexpr Id idAt(int index) { return static_cast<Id>(index); }

// The id must name a picture, since None would index row 255 of 108. The reference points into a
// constant table and stays valid for the whole run.
constexpr const ComponentInfo& info(Id id) { return kComponents[static_cast<std::size_t>(id)]; }

// The component of that exact name, if there is one (names read from files).
constexpr std::optional<Id> componentByName(std::string_view name)
{
    // Compares case and length exactly. Names are unique because each is also an enumerator, and a
    // repeated enumerator does not compile, so the first match is the only one.
    for (int i = 0; i < kComponentCount; ++i)
        if (kComponents[static_cast<std::size_t>(i)].name == name)
            return idAt(i);
    // An unknown name gives an empty optional rather than Id::None, so the caller has to unwrap
    // the result before using it as an index.
    return std::nullopt;
}

// Every component, in drawing order (bottom first).
const std::array<Id, kComponentCount>& drawingOrder();

} // namespace quibbler
