// Where the main window is placed and how a drag moves it.

#include "skin/Presentation.h"

#include <gtest/gtest.h>

#include <vector>

namespace quibbler {
namespace {

TEST(MainWindowPosition, WindowedAtTheTopCentredFullscreenCentredNeverNegative)
{
    const struct {
        bool fullscreen;
        QSize screen;
        QSize window;
        QPoint expected;
    } cases[] = {
        {false, {1024, 768}, {317, 656}, {353, 0}},
        {false, {1024, 768}, {1025, 656}, {0, 0}},   // -1 / 2 truncates toward zero
        {false, {1024, 768}, {1027, 656}, {-1, 0}},
        {true, {1024, 768}, {1024, 768}, {0, 0}},
        {true, {1024, 768}, {1100, 900}, {0, 0}},
        {true, {1024, 768}, {800, 600}, {112, 84}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainWindowPosition(c.fullscreen, c.screen, c.window), c.expected)
            << c.fullscreen << " " << c.window.width();
}

// A drag as a sequence of pointer positions in the handle's coordinates, the
// press at (100, 100); each row gives the window's top after that move.
TEST(Drag, WindowRisesOnlyAboveTheTopEdgeAndKeepsOneRowOnTheScreen)
{
    const struct {
        const char* what;
        std::vector<int> pointerYs;
        std::vector<int> tops;
    } cases[] = {
        {"downward moves leave it placed", {110, 150}, {0, 0}},
        {"30 up from where the pointer then is", {150, 120}, {0, -30}},
        {"back down stops at -1", {70, 99, 100}, {-30, -1, -1}},
        {"a single 40 down from -30 is refused", {70, 110}, {-30, -30}},
        {"at most one row stays", {-2000}, {-655}},
    };
    for (const auto& c : cases) {
        QPoint window(353, 0);
        QPoint origin(100, 100);
        for (std::size_t i = 0; i < c.pointerYs.size(); ++i) {
            // The handle's coordinates follow the window as it moves.
            const int screenY = c.pointerYs[i];
            window = dragMove(window, 656, QPoint(100, screenY - window.y()), origin);
            EXPECT_EQ(window.y(), c.tops[i]) << c.what << ", move " << i;
        }
    }
}

TEST(Drag, SidewaysFollowsThePointerWithoutLimit)
{
    QPoint window(353, 0);
    QPoint origin(10, 10);
    window = dragMove(window, 656, QPoint(10 - 5000, 10), origin);
    EXPECT_EQ(window, QPoint(353 - 5000, 0));
}

} // namespace
} // namespace quibbler
