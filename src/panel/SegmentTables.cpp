#include "panel/SegmentTables.h"

#include <stdexcept>
#include <string>

namespace quibbler {

namespace {

Id named(const std::string& name)
{
    if (auto id = componentByName(name))
        return *id;
    throw std::logic_error("no component " + name);
}

std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

std::string numbered(const char* stem, int a, int b)
{
    return stem + std::to_string(a) + '_' + std::to_string(b);
}

template <std::size_t N>
void fillGrid(std::array<std::array<Id, N>, 4>& grid, const char* stem, const std::array<int, 4>& slots)
{
    for (auto& row : grid)
        row.fill(Id::None);
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= slots[static_cast<std::size_t>(p)]; ++s)
            grid[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)] = named(numbered(stem, p, s));
}

} // namespace

SegmentTables SegmentTables::fill()
{
    SegmentTables t;
    t.DigitCells.fill(Id::None);
    for (int i = 1; i <= 5; ++i)
        t.DigitCells[static_cast<std::size_t>(i)] = named(numbered("im_panel_digit_pos_", i));
    for (int d = 0; d <= 9; ++d)
        t.NumberGlyphs[static_cast<std::size_t>(d)] = named(numbered("im_panel_number_", d));
    for (int d = 0; d <= 9; ++d)
        t.NumberGlyphs[static_cast<std::size_t>(10 + d)] = named(numbered("im_panel_number_small_", d));
    t.MissIndicators.fill(Id::None);
    for (int i = 1; i <= 3; ++i)
        t.MissIndicators[static_cast<std::size_t>(i)] = named(numbered("im_panel_miss_", i));
    fillGrid(t.HeroSegments, "im_hero_", {0, 4, 4, 6});
    fillGrid(t.ItemSegments, "im_item_", {0, 6, 6, 6});
    t.ItemMissSegments.fill(Id::None);
    t.ItemGotSegments.fill(Id::None);
    for (int l = 1; l <= 3; ++l)
        t.ItemMissSegments[static_cast<std::size_t>(l)] = named("im_item_" + std::to_string(l) + "_miss");
    for (int l = 1; l <= 3; ++l)
        t.ItemGotSegments[static_cast<std::size_t>(l)] = named("im_item_" + std::to_string(l) + "_got");
    fillGrid(t.TopSegments, "im_item_top_", {0, 3, 5, 5});
    return t;
}

} // namespace quibbler
