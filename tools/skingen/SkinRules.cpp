/*
 * Decides for each component id how its picture is framed, named and treated, using small tables
 * and ranges of ids. The range tests compare index() values, so they depend on the order of the
 * component list. No state is kept, and an id that matches no rule yields false or an empty
 * optional.
 */
#include "SkinRules.h"

#include <algorithm>
#include <array>

namespace quibbler::skingen {
namespace {

constexpr std::array kBoxOnly{
    Id::btn_game_a_top, Id::btn_game_b_top, Id::btn_time_top, Id::btn_left_top,
    Id::btn_right_top,  Id::im_panel_digit_pos_1, Id::im_panel_digit_pos_2,
    Id::im_panel_digit_pos_3, Id::im_panel_digit_pos_4, Id::im_panel_digit_pos_5,
};

struct FrameRule {
    Id component;
    Id frame;
};

constexpr std::array kButtonFrames{
    FrameRule{Id::btn_game_a_down, Id::btn_game_a_top},
    FrameRule{Id::btn_game_b_down, Id::btn_game_b_top},
    FrameRule{Id::btn_time_down, Id::btn_time_top},
    FrameRule{Id::btn_left_down, Id::btn_left_top},
    FrameRule{Id::btn_right_down, Id::btn_right_top},
};

constexpr bool between(Id id, Id first, Id last)
{
    return index(id) >= index(first) && index(id) <= index(last);
}

// Lit in addition to what is shown at the start; the score is absent because iconScene() fills the
// digit cells itself.
constexpr std::array kIconMoment{
    Id::im_panel_game_a, Id::im_panel_sound, Id::im_hero_2_1, Id::im_hero_2_2,
    Id::im_item_1_3, Id::im_item_3_5, Id::im_item_2_2, Id::im_item_top_2_1,
    Id::im_item_top_2_3,
};

} // namespace

std::span<const Id> boxOnlyComponents() { return kBoxOnly; }

bool isBoxOnly(Id id) { return std::ranges::find(kBoxOnly, id) != kBoxOnly.end(); }

bool isNumberPicture(Id id) { return between(id, Id::im_panel_number_0, Id::im_panel_number_small_9); }

std::optional<Id> frameOf(Id id)
{
    // One cell stands for positions 1 to 4: compose() draws a number unscaled from its cell's
    // corner and clips it there, so a smaller cell would crop the digit.
    if (between(id, Id::im_panel_number_0, Id::im_panel_number_9))
        return Id::im_panel_digit_pos_1;
    if (between(id, Id::im_panel_number_small_0, Id::im_panel_number_small_9))
        return Id::im_panel_digit_pos_5;
    const auto rule = std::ranges::find(kButtonFrames, id, &FrameRule::component);
    if (rule != kButtonFrames.end())
        return rule->frame;
    return std::nullopt;
}

bool needsHardOutline(Id id) { return id == Id::im_background; }

bool isLcdSegment(Id id)
{
    return between(id, Id::im_panel_game_a, Id::im_item_top_3_5) && !isBoxOnly(id);
}

QString pictureFileName(Id id)
{
    // The saved file and its Config.ini entry both take their name from here, which keeps them in
    // step.
    const std::string_view name = info(id).name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QStringLiteral(".png");
}

std::span<const Id> iconMomentSegments() { return kIconMoment; }

} // namespace quibbler::skingen
