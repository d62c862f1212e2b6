/*
 * Holds the one constant set of tables that Lcd copies when it is constructed. The initialisers
 * are matched to the members of SegmentTables by order alone, and several members have the same
 * type, so swapping two blocks such as the miss and got segments would still compile. Within a
 * block, the place of an entry is its index.
 */
#include "panel/SegmentTables.h"

namespace quibbler {

namespace {

// Unused places are written out with this because an omitted entry would be zero-initialised, and
// Id 0 is im_background, a real picture, not None.
constexpr Id N = Id::None;

// The tables as data, so that a misspelt picture does not compile.
constexpr SegmentTables kTables{
    // DigitCells
    {N, Id::im_panel_digit_pos_1, Id::im_panel_digit_pos_2, Id::im_panel_digit_pos_3,
     Id::im_panel_digit_pos_4, Id::im_panel_digit_pos_5},
    // NumberGlyphs
    {Id::im_panel_number_0, Id::im_panel_number_1, Id::im_panel_number_2, Id::im_panel_number_3,
     Id::im_panel_number_4, Id::im_panel_number_5, Id::im_panel_number_6, Id::im_panel_number_7,
     Id::im_panel_number_8, Id::im_panel_number_9,
     Id::im_panel_number_small_0, Id::im_panel_number_small_1, Id::im_panel_number_small_2,
     Id::im_panel_number_small_3, Id::im_panel_number_small_4, Id::im_panel_number_small_5,
     Id::im_panel_number_small_6, Id::im_panel_number_small_7, Id::im_panel_number_small_8,
     Id::im_panel_number_small_9},
    // MissIndicators
    {N, Id::im_panel_miss_1, Id::im_panel_miss_2, Id::im_panel_miss_3},
    // HeroSegments
    {{
        {N, N, N, N, N, N, N},
        {N, Id::im_hero_1_1, Id::im_hero_1_2, Id::im_hero_1_3, Id::im_hero_1_4, N, N},
        {N, Id::im_hero_2_1, Id::im_hero_2_2, Id::im_hero_2_3, Id::im_hero_2_4, N, N},
        {N, Id::im_hero_3_1, Id::im_hero_3_2, Id::im_hero_3_3, Id::im_hero_3_4, Id::im_hero_3_5, Id::im_hero_3_6},
    }},
    // ItemSegments
    {{
        {N, N, N, N, N, N, N},
        {N, Id::im_item_1_1, Id::im_item_1_2, Id::im_item_1_3, Id::im_item_1_4, Id::im_item_1_5, Id::im_item_1_6},
        {N, Id::im_item_2_1, Id::im_item_2_2, Id::im_item_2_3, Id::im_item_2_4, Id::im_item_2_5, Id::im_item_2_6},
        {N, Id::im_item_3_1, Id::im_item_3_2, Id::im_item_3_3, Id::im_item_3_4, Id::im_item_3_5, Id::im_item_3_6},
    }},
    // ItemMissSegments, ItemGotSegments
    {N, Id::im_item_1_miss, Id::im_item_2_miss, Id::im_item_3_miss},
    {N, Id::im_item_1_got, Id::im_item_2_got, Id::im_item_3_got},
    // TopSegments
    {{
        {N, N, N, N, N, N},
        {N, Id::im_item_top_1_1, Id::im_item_top_1_2, Id::im_item_top_1_3, N, N},
        {N, Id::im_item_top_2_1, Id::im_item_top_2_2, Id::im_item_top_2_3, Id::im_item_top_2_4, Id::im_item_top_2_5},
        {N, Id::im_item_top_3_1, Id::im_item_top_3_2, Id::im_item_top_3_3, Id::im_item_top_3_4, Id::im_item_top_3_5},
    }},
};

} // namespace

// Returns a copy by value, so the caller owns its tables and does not depend on this constant. The
// data is built at compile time, so the call cannot fail on a missing picture.
SegmentTables SegmentTables::fill() { return kTables; }

} // namespace quibbler
