/*
 * Turns requests such as a score, a miss count or a figure's pose into changes on the panel. Most
 * segments are switched by visibility, but the digit cells work by content: a glyph's picture is
 * copied into the cell or cleared from it. The cells start hidden and writing a number does not
 * reveal them; Vid_Show_All does that.
 */
#include "panel/Lcd.h"

#include <array>

namespace quibbler {

namespace {

// The twelve indicators, in the order the whole-panel switch sets them.
constexpr std::array kIndicators{
    Id::im_panel_game_a, Id::im_panel_game_b, Id::im_panel_time_1,  Id::im_panel_time_2,
    Id::im_panel_alarm,  Id::im_panel_date,   Id::im_panel_chrono,  Id::im_panel_bell,
    Id::im_panel_sound,  Id::im_panel_time_am, Id::im_panel_time_pm, Id::im_panel_time_colon,
};

// The top figure's eleven frames: which of its 13 segments each frame shows.
// Slots are (position, slot); every segment not listed is hidden.
struct TopSlot {
    int position;
    int slot;
};
struct TopFrameRow {
    TopSlot first;
    TopSlot second;  // position 0: the frame has one segment only
};
constexpr std::array<TopFrameRow, 11> kTopFrames{{
    {{0, 0}, {0, 0}},  // 0: nothing
    {{1, 1}, {1, 2}},  // 1-2: left-hand position
    {{1, 1}, {1, 3}},
    {{2, 1}, {2, 2}},  // 3-6: middle position
    {{2, 1}, {2, 3}},
    {{2, 1}, {2, 4}},
    {{2, 1}, {2, 5}},
    {{3, 1}, {0, 0}},  // 7-10: right-hand position
    {{3, 2}, {3, 3}},
    {{3, 2}, {3, 4}},
    {{3, 2}, {3, 5}},
}};

// Slots per position, with entry 0 unused; 3 + 5 + 5 gives the 13 segments.
constexpr std::array<int, 4> kTopSlots{0, 3, 5, 5};

constexpr bool inFrame(const TopFrameRow& row, int position, int slot)
{
    // Callers count positions from 1, so a {0, 0} entry never matches.
    return (row.first.position == position && row.first.slot == slot) ||
           (row.second.position == position && row.second.slot == slot);
}

} // namespace

void Lcd::Vid_Show_All(bool show)
{
    for (Id id : kIndicators)
        panel_.setVisible(id, show);
    // The cells stay visible even when show is false; blanking their pictures clears them.
    for (int cell = 1; cell <= 5; ++cell)
        panel_.setVisible(tables_.DigitCells[at(cell)], true);
    // Has to precede the write to cell 5, because it blanks that cell.
    Vid_Show_Panel_Score(8888, show);
    if (show)
        showGlyph(5, 10 + 8);
    else
        blankCell(5);
    Vid_Show_Panel_Miss(show ? 3 : 0);
    Vid_Show_All_Hero(show);
    Vid_Show_All_Item(show);
    Vid_Show_All_Item_Miss(show);
    Vid_Show_All_Item_Got(show);
    Vid_Show_All_Item_Top(show);
}

void Lcd::Vid_Show_All_Hero(bool show)
{
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= 4; ++s)
            panel_.setVisible(hero(p, s), show);
    // Only position 3 has slots 5 and 6.
    panel_.setVisible(hero(3, 5), show);
    panel_.setVisible(hero(3, 6), show);
}

void Lcd::Vid_Show_All_Item(bool show)
{
    for (int l = 1; l <= 3; ++l)
        for (int s = 1; s <= 6; ++s)
            panel_.setVisible(item(l, s), show);
}

void Lcd::Vid_Show_All_Item_Got(bool show)
{
    for (int l = 1; l <= 3; ++l)
        panel_.setVisible(itemGot(l), show);
}

void Lcd::Vid_Show_All_Item_Miss(bool show)
{
    for (int l = 1; l <= 3; ++l)
        panel_.setVisible(itemMiss(l), show);
}

void Lcd::Vid_Show_All_Item_Top(bool show)
{
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= kTopSlots[at(p)]; ++s)
            panel_.setVisible(tables_.TopSegments[at(p)][at(s)], show);
}

void Lcd::Vid_Show_Hero(int position, int kind)
{
    if (kind < 0 || kind > 2)
        return;
    // Slot 1 is common to both kinds; slot 2 or 3 completes the figure. Slots from 4 up are left
    // alone.
    panel_.setVisible(hero(position, 1), kind != 0);
    panel_.setVisible(hero(position, 2), kind == 1);
    panel_.setVisible(hero(position, 3), kind == 2);
}

void Lcd::Vid_Show_Item_Top(int frame)
{
    if (frame < 0 || frame > 10)
        return;
    const TopFrameRow& row = kTopFrames[at(frame)];
    // Sets all 13 segments, so the previous frame needs no clearing. Frame 5 lights slots 1 and 4
    // of position 2.
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= kTopSlots[at(p)]; ++s)
            panel_.setVisible(tables_.TopSegments[at(p)][at(s)], inFrame(row, p, s));
}

void Lcd::Vid_Show_Panel_Score(int value, bool show)
{
    // Keeps the last four digits: 12345 becomes 2345. Negative values pass through unchanged.
    int n = value;
    while (n >= 10000)
        n -= 10000;
    if (!show || n < 0) {
        // A negative number can only come from a hand-edited store: shown blank.
        for (int cell = 1; cell <= 5; ++cell)
            blankCell(cell);
        return;
    }
    constexpr std::array<int, 4> kPlace{1000, 100, 10, 1};
    for (int cell = 1; cell <= 4; ++cell) {
        const int place = kPlace[at(cell - 1)];
        // Blanks leading zeros but always draws the units. For 205, cell 1 is blank and the others
        // show 2, 0 and 5; for 0, only cell 4 is lit.
        if (n >= place || place == 1)
            showGlyph(cell, (n / place) % 10);
        else
            blankCell(cell);
    }
    blankCell(5);
}

void Lcd::Vid_Show_Panel_Miss(int count)
{
    // A count above 3 lights all three marks, and 0 or less none.
    for (int i = 1; i <= 3; ++i)
        panel_.setVisible(tables_.MissIndicators[at(i)], i <= count);
}

void Lcd::showGlyph(int cell, int glyph)
{
    panel_.copyPicture(tables_.DigitCells[at(cell)], tables_.NumberGlyphs[at(glyph)]);
}

void Lcd::blankCell(int cell) { panel_.clearPicture(tables_.DigitCells[at(cell)]); }

} // namespace quibbler
