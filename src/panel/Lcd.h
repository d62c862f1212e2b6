#pragma once
// The panel's drawing operations: they light or clear whole groups of segments,
// draw the hero and the top figure, and write numbers into the digit cells.
// They keep no state; the panel's look is the state.

#include "panel/Panel.h"
#include "panel/SegmentTables.h"

namespace quibbler {

class Lcd {
public:
    explicit Lcd(Panel& panel) : panel_(panel), tables_(SegmentTables::fill()) {}

    Panel& panel() { return panel_; }
    const SegmentTables& tables() const { return tables_; }

    void show(Id id, bool visible) { panel_.setVisible(id, visible); }

    void Vid_Show_All(bool show);
    void Vid_Show_All_Hero(bool show);
    void Vid_Show_All_Item(bool show);
    void Vid_Show_All_Item_Got(bool show);
    void Vid_Show_All_Item_Miss(bool show);
    void Vid_Show_All_Item_Top(bool show);
    void Vid_Show_Hero(int position, int kind);
    void Vid_Show_Item_Top(int frame);
    void Vid_Show_Panel_Score(int value, bool show);
    void Vid_Show_Panel_Miss(int count);

    // Digit cell 1..5 shows a copy of number glyph 0..19, or nothing.
    void showGlyph(int cell, int glyph);
    void blankCell(int cell);

    Id hero(int position, int slot) const { return tables_.HeroSegments[at(position)][at(slot)]; }
    Id item(int lane, int step) const { return tables_.ItemSegments[at(lane)][at(step)]; }
    Id itemGot(int lane) const { return tables_.ItemGotSegments[at(lane)]; }
    Id itemMiss(int lane) const { return tables_.ItemMissSegments[at(lane)]; }

private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    Panel& panel_;
    const SegmentTables tables_;
};

} // namespace quibbler
