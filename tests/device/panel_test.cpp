// The panel's segment tables and drawing operations.

#include "support/DeviceRig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quibbler {
namespace {

using test::DeviceRig;

// Checks the panel from its lookup tables up to its change notices and hit tests. The table tests
// turn ids into picture names through nameOf, so a wrong entry shows up as a readable name. The
// drawing tests call Lcd operations on a rig and read back glyphs and visibility, often lighting
// segments beforehand so that leftovers would be noticed. The last two tests use a bare Panel
// without a device. Several loops walk ranges of component ids and therefore depend on the order
// in which those ids are declared.
std::string nameOf(Id id) { return std::string(info(id).name); }

TEST(SegmentTables, AddressSegmentsByTheirNumbers)
{
    const SegmentTables t = SegmentTables::fill();
    EXPECT_EQ(nameOf(t.DigitCells[5]), "im_panel_digit_pos_5");
    EXPECT_EQ(nameOf(t.NumberGlyphs[7]), "im_panel_number_7");
    // The small digits follow the large ones in the same table: index 18 is 10 + 8, the small 8.
    EXPECT_EQ(nameOf(t.NumberGlyphs[18]), "im_panel_number_small_8");
    EXPECT_EQ(nameOf(t.MissIndicators[3]), "im_panel_miss_3");
    EXPECT_EQ(nameOf(t.HeroSegments[3][6]), "im_hero_3_6");
    EXPECT_EQ(nameOf(t.HeroSegments[2][4]), "im_hero_2_4");
    // Rows differ in length, and a slot without a segment holds Id::None. Code that walks a row
    // has to expect such gaps.
    EXPECT_EQ(t.HeroSegments[1][5], Id::None);
    EXPECT_EQ(nameOf(t.ItemSegments[2][1]), "im_item_2_1");
    EXPECT_EQ(nameOf(t.ItemMissSegments[3]), "im_item_3_miss");
    EXPECT_EQ(nameOf(t.ItemGotSegments[1]), "im_item_1_got");
    EXPECT_EQ(nameOf(t.TopSegments[1][3]), "im_item_top_1_3");
    EXPECT_EQ(t.TopSegments[1][4], Id::None);
    EXPECT_EQ(nameOf(t.TopSegments[3][5]), "im_item_top_3_5");
}

TEST(Components, DrawingOrderPutsTheDeviceUnderSegmentsAndTheOverlayOnTop)
{
    const auto& order = drawingOrder();
    EXPECT_EQ(order.front(), Id::im_backdrop);
    EXPECT_EQ(order[2], Id::im_background);
    EXPECT_EQ(order.back(), Id::btn_game_menu_top);
    // A set drops duplicates, so its size equals the component count only if no two components
    // share a drawing position.
    std::set<int> positions;
    for (const ComponentInfo& c : kComponents)
        positions.insert(c.drawPosition);
    EXPECT_EQ(positions.size(), static_cast<std::size_t>(kComponentCount));
    EXPECT_LT(info(Id::btn_left_down).drawPosition, info(Id::btn_left_top).drawPosition);
}

struct ScoreCase {
    int value;
    std::string digits;  // cells 1-4, blank as space
};

class ScoreDisplay : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreDisplay, ShowsTheLastFourDigitsWithoutLeadingZeros)
{
    DeviceRig rig;
    rig.device.lcd().Vid_Show_Panel_Score(GetParam().value, true);
    EXPECT_EQ(rig.digits(), GetParam().digits);
    EXPECT_EQ(rig.glyphIn(5), -1);
}

// The score is cut to its last four digits, so 12345 shows 2345 and 10000 shows a single 0. Zeros
// inside or at the end stay, as in 1005 and 1200, and a negative value leaves the cells blank.
INSTANTIATE_TEST_SUITE_P(Values, ScoreDisplay,
                         ::testing::Values(ScoreCase{0, "   0"}, ScoreCase{5, "   5"}, ScoreCase{10, "  10"},
                                           ScoreCase{1005, "1005"}, ScoreCase{9999, "9999"},
                                           ScoreCase{10000, "   0"}, ScoreCase{12345, "2345"},
                                           ScoreCase{1200, "1200"}, ScoreCase{-40, "    "}));

TEST(PanelDrawing, ScoreHiddenBlanksAllCellsButKeepsThemVisible)
{
    DeviceRig rig;
    Lcd& lcd = rig.device.lcd();
    // Lighting everything first puts a glyph into the cells, so the blanks below must come from
    // the hidden score and not from an untouched panel.
    lcd.Vid_Show_All(true);
    lcd.Vid_Show_Panel_Score(1234, false);
    for (int cell = 1; cell <= 5; ++cell) {
        EXPECT_EQ(rig.glyphIn(cell), -1) << cell;
        EXPECT_TRUE(rig.shown(lcd.tables().DigitCells[static_cast<std::size_t>(cell)]));
    }
}

TEST(PanelDrawing, MissMarksShowTheFirstCount)
{
    DeviceRig rig;
    // The index is the miss count. A count of 4 has no fourth mark to light and looks the same as
    // 3.
    const std::vector<std::vector<bool>> expected{
        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}, {true, true, true}};
    for (int count = 0; count <= 4; ++count) {
        rig.device.lcd().Vid_Show_Panel_Miss(count);
        EXPECT_EQ((std::vector<bool>{rig.shown(Id::im_panel_miss_1), rig.shown(Id::im_panel_miss_2),
                                     rig.shown(Id::im_panel_miss_3)}),
                  expected[static_cast<std::size_t>(count)])
            << count;
    }
}

TEST(PanelDrawing, HeroKindsDrawSlotsOneToThreeAndNeverSlotFour)
{
    DeviceRig rig;
    Lcd& lcd = rig.device.lcd();
    // Slot 4 is lit once before the loop and must survive each kind, including kind 0, which turns
    // the other three slots off.
    lcd.show(Id::im_hero_2_4, true);
    struct Row {
        int kind;
        bool s1, s2, s3;
    };
    // The rows run on one panel without a reset, so going from kind 1 to 2 must turn slot 2 off as
    // well as slot 3 on.
    const Row rows[] = {{1, true, true, false}, {2, true, false, true}, {3, true, false, true}, {0, false, false, false}};
    for (const Row& r : rows) {
        lcd.Vid_Show_Hero(2, r.kind);
        EXPECT_EQ(rig.shown(Id::im_hero_2_1), r.s1) << r.kind;
        EXPECT_EQ(rig.shown(Id::im_hero_2_2), r.s2) << r.kind;
        EXPECT_EQ(rig.shown(Id::im_hero_2_3), r.s3) << r.kind;
        EXPECT_TRUE(rig.shown(Id::im_hero_2_4)) << r.kind;
    }
}

TEST(PanelDrawing, EachTopFrameShowsExactlyItsSegments)
{
    // The index is the frame number, and frame 0 shows nothing. Ids are listed in declaration
    // order because the loop below collects them that way and compares whole vectors.
    const std::vector<std::vector<Id>> frames{
        {},
        {Id::im_item_top_1_1, Id::im_item_top_1_2},
        {Id::im_item_top_1_1, Id::im_item_top_1_3},
        {Id::im_item_top_2_1, Id::im_item_top_2_2},
        {Id::im_item_top_2_1, Id::im_item_top_2_3},
        {Id::im_item_top_2_1, Id::im_item_top_2_4},
        {Id::im_item_top_2_1, Id::im_item_top_2_5},
        {Id::im_item_top_3_1},
        {Id::im_item_top_3_2, Id::im_item_top_3_3},
        {Id::im_item_top_3_2, Id::im_item_top_3_4},
        {Id::im_item_top_3_2, Id::im_item_top_3_5},
    };
    DeviceRig rig;
    Lcd& lcd = rig.device.lcd();
    for (int frame = 0; frame <= 10; ++frame) {
        // With the top segments all lit beforehand, a frame has to hide what does not belong to it
        // as well as show its own.
        lcd.Vid_Show_All_Item_Top(true);
        lcd.Vid_Show_Item_Top(frame);
        std::vector<Id> shown;
        for (int i = index(Id::im_item_top_1_1); i <= index(Id::im_item_top_3_5); ++i)
            if (rig.shown(idAt(i)))
                shown.push_back(idAt(i));
        EXPECT_EQ(shown, frames[static_cast<std::size_t>(frame)]) << "frame " << frame;
    }
    // Frame 7 lights a single segment, which must still be lit after the out-of-range frames 11
    // and -1.
    lcd.Vid_Show_Item_Top(7);
    lcd.Vid_Show_Item_Top(11);
    lcd.Vid_Show_Item_Top(-1);
    EXPECT_TRUE(rig.shown(Id::im_item_top_3_1));
}

TEST(PanelDrawing, LitPanelShowsEverySegmentAndClearedPanelNoneButTheCells)
{
    DeviceRig rig;
    Lcd& lcd = rig.device.lcd();
    lcd.Vid_Show_All(true);
    EXPECT_EQ(rig.digits(), "8888");
    // The fifth cell takes the small 8, glyph 18, while the four score cells take the large one.
    EXPECT_EQ(rig.glyphIn(5), 18);
    for (int i = index(Id::im_panel_game_a); i < kSkinPictureCount; ++i) {
        const Id id = idAt(i);
        const std::string name = nameOf(id);
        // Number pictures stay hidden even on a lit panel; their glyphs appear inside the digit
        // cells instead.
        const bool numberPicture = name.starts_with("im_panel_number_");
        EXPECT_EQ(rig.shown(id), !numberPicture) << name;
    }
    lcd.Vid_Show_All(false);
    for (int i = index(Id::im_panel_game_a); i < kSkinPictureCount; ++i) {
        const std::string name = nameOf(idAt(i));
        // Clearing leaves the digit cells visible but without a glyph, which is why they are
        // expected here while the digits below read as blanks.
        EXPECT_EQ(rig.shown(idAt(i)), name.starts_with("im_panel_digit_pos_")) << name;
    }
    EXPECT_EQ(rig.digits(), "    ");
    EXPECT_EQ(rig.glyphIn(5), -1);
}

TEST(Panel, ReportsOnlyChangesThatAlterTheScreen)
{
    Panel panel;
    std::vector<Box> changes;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(0xFF000000);
    panel.setBox(Id::im_item_1_1, {10, 20, 4, 4});
    panel.setPicture(Id::im_item_1_1, picture);
    // The listener is attached after the box and picture are set, so the setup itself adds nothing
    // to the list.
    panel.setChangeListener([&](const Box& b) { changes.push_back(b); });

    panel.setVisible(Id::im_item_1_1, false);  // already hidden
    panel.setPicture(Id::im_item_1_1, picture);  // same picture
    EXPECT_TRUE(changes.empty());
    panel.setVisible(Id::im_item_1_1, true);
    panel.setVisible(Id::im_item_1_1, true);
    // Showing the component twice gives one notice, since the second call finds it already
    // visible.
    EXPECT_EQ(changes, (std::vector<Box>{{10, 20, 4, 4}}));
    panel.setBox(Id::im_item_1_1, {30, 20, 4, 4});
    EXPECT_EQ(changes.size(), 3U);  // old and new place
    panel.setVisible(Id::im_item_1_2, true);  // no picture: nothing to repaint
    EXPECT_EQ(changes.size(), 3U);
}

TEST(Panel, HitTestFindsTheTopmostVisibleBox)
{
    Panel panel;
    // Nothing is made visible by hand: the background and btn_left_top can be hit from the start,
    // while btn_left_down starts hidden, which the last check relies on.
    panel.setBox(Id::im_background, {0, 0, 100, 100});
    panel.setBox(Id::btn_left_down, {10, 10, 20, 20});
    panel.setBox(Id::btn_left_top, {10, 10, 20, 20});
    // Both button boxes cover the same area, so the drawing order decides, and the later drawn
    // btn_left_top wins.
    EXPECT_EQ(panel.hitTest(15, 15), Id::btn_left_top);
    EXPECT_EQ(panel.hitTest(50, 50), Id::im_background);
    EXPECT_EQ(panel.hitTest(150, 50), Id::None);
    panel.setVisible(Id::btn_left_top, false);
    EXPECT_EQ(panel.hitTest(15, 15), Id::im_background);  // the pressed look is hidden too
}

} // namespace
} // namespace quibbler
