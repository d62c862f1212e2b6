#pragma once
// Index tables that address the LCD segments by cell, digit, lane, step, position
// and slot. Indexes count from 1 as on the device (the number glyphs from 0);
// entry 0 of a 1-based table, and the slots a position does not have, hold Id::None.

#include "panel/Components.h"

#include <array>

namespace quibbler {

struct SegmentTables {
    std::array<Id, 6> DigitCells{};                        // cell 1..5, left to right
    std::array<Id, 20> NumberGlyphs{};                     // 0..9 big digits, 10 + d small digit d
    std::array<Id, 4> MissIndicators{};                    // mark 1..3
    std::array<std::array<Id, 7>, 4> HeroSegments{};       // position 1..3, slot 1..6
    std::array<std::array<Id, 7>, 4> ItemSegments{};       // lane 1..3, step 1..6
    std::array<Id, 4> ItemMissSegments{};                  // lane 1..3
    std::array<Id, 4> ItemGotSegments{};                   // lane 1..3
    std::array<std::array<Id, 6>, 4> TopSegments{};        // position 1..3, slot 1..5

    // The tables of the device's panel.
    static SegmentTables fill();
};

} // namespace quibbler
