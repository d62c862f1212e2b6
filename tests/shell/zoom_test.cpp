// The zoomed main window on the offscreen platform's 800 x 800 screen, with the
// fixture's 100 x 200 device whose top-left 10 x 10 corner is see-through: the size,
// the colour-key outline, hit-testing of every button, placement and drag limits at
// each zoom; the stored value and its keys; refused zooms; 100 % as without zoom.

#include "ShellFixture.h"

#include <QFile>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace quibbler {
namespace {

using test::area;
using test::ShellFixture;

// The text ends in a newline so that tests can append further lines, such as "Zoom=200\n", and
// have them land in the same [General] section.
constexpr const char* kWindowed = "[General]\nFullscreenMode=0\n";

// Asked at each call and not kept in a constant, because a primary screen exists only while the
// application object does.
int screenWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }

// Delivers the event synchronously, so the line after a call can check its effect. The modifiers
// are taken as given: a caller that simulates Ctrl being held has to pass it with each key.
void sendKey(QWidget& w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(&w, &event);
}

// The point is in window pixels, so at a zoom other than 100 % the caller has to scale it first.
void pressAndRelease(QWidget& w, QPoint at)
{
    QTest::mousePress(&w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, at);
}

// The device buttons and their pressed looks; the set button has none.
struct Button {
    Id top;
    // Visible while the button is held; the tests read this picture's visibility to tell whether a
    // press arrived.
    Id down;
};
constexpr Button kButtons[] = {
    {Id::btn_game_a_top, Id::btn_game_a_down}, {Id::btn_game_b_top, Id::btn_game_b_down},
    {Id::btn_time_top, Id::btn_time_down},     {Id::btn_left_top, Id::btn_left_down},
    {Id::btn_right_top, Id::btn_right_down},
};

// Goes through size, outline, buttons, placement and drag in one pass per zoom, so a part that
// scales differently from the others shows up as a mismatch at that zoom.
TEST(Zoom, WindowedMaskHitTestingPlacementAndDragScaleTogether)
{
    const struct {
        int percent;
        QSize window;
        int corner;  // the see-through corner's side in window pixels
    } cases[] = {
        {100, {100, 200}, 10},
        {150, {150, 300}, 15},
        {200, {200, 400}, 20},
        {400, {400, 800}, 40},
    };
    // A new fixture for each zoom keeps the stored value, the window position and the device's
    // mode of one case out of the next.
    for (const auto& c : cases) {
        ShellFixture f(kWindowed);
        f.create();
        MainWindow& w = f.window();
        ASSERT_TRUE(w.setZoom(c.percent)) << c.percent;
        EXPECT_EQ(w.zoom(), c.percent);
        EXPECT_EQ(w.size(), c.window) << c.percent;

        // Click-through exactly on the key colour: the corner, nothing else.
        const QRegion shape = w.mask();
        // The whole window less the square corner: at 150 %, 150 * 300 - 15 * 15 = 44775 pixels. A
        // mask that lost or gained a single pixel elsewhere would change the sum.
        EXPECT_EQ(area(shape), static_cast<long long>(c.window.width()) * c.window.height() - c.corner * c.corner)
            << c.percent;
        // Together with the area, these three points fix the corner's place. At 150 %, (14, 14) is
        // the last see-through pixel, and its neighbours (15, 14) and (14, 15) already belong to
        // the window.
        EXPECT_FALSE(shape.contains(QPoint(c.corner - 1, c.corner - 1))) << c.percent;
        EXPECT_TRUE(shape.contains(QPoint(c.corner, c.corner - 1))) << c.percent;
        EXPECT_TRUE(shape.contains(QPoint(c.corner - 1, c.corner))) << c.percent;

        // Every button takes the press over its zoomed box; crisp zooms to the pixel.
        f.simulator().enterMode(1);
        const int p = c.percent;
        for (const Button& b : kButtons) {
            const Box box = f.box(b.top);
            // Doubling the left edge before adding the width keeps the half pixel of an odd width
            // until the one division by 200. A box at 10 with width 7 gives 27 * 150 / 200 = 20 at
            // 150 %.
            const QPoint centre((box.left * 2 + box.width) * p / 200, (box.top * 2 + box.height) * p / 200);
            QTest::mousePress(&w, Qt::LeftButton, {}, centre);
            EXPECT_TRUE(f.shown(b.down)) << info(b.top).name << " at " << p;
            QTest::mouseRelease(&w, Qt::LeftButton, {}, centre);
            EXPECT_FALSE(f.shown(b.down)) << info(b.top).name << " at " << p;
            // At 150 % a box edge may fall between two window pixels, so the exact edges are
            // tested only at whole multiples of 100 %, where a face pixel covers whole window
            // pixels.
            if (p % 100 != 0)
                continue;
            const QPoint first(box.left * p / 100, box.top * p / 100);
            // The far edge is scaled first and then stepped back by one window pixel. A box from
            // 10 with width 20 covers 20 to 59 at 200 %; scaling its last face pixel, 29, would
            // give 58 and miss a column.
            const QPoint last((box.left + box.width) * p / 100 - 1, (box.top + box.height) * p / 100 - 1);
            // The corner points must hit, and one pixel further left or right must miss. Nothing
            // is probed above or below the box.
            for (const auto& [at, inside] : {std::pair{first, true}, std::pair{last, true},
                                             std::pair{first - QPoint(1, 0), false}, std::pair{last + QPoint(1, 0), false}}) {
                QTest::mousePress(&w, Qt::LeftButton, {}, at);
                EXPECT_EQ(f.shown(b.down), inside) << info(b.top).name << " at " << p << " (" << at.x() << ", " << at.y() << ")";
                QTest::mouseRelease(&w, Qt::LeftButton, {}, at);
            }
            // The presses above work the device and can change its mode, so the next button starts
            // from mode 1 again.
            f.simulator().enterMode(1);
        }

        // Placed at the top, centred in the zoomed size; dragged up, one zoomed row stays.
        w.PlaceMainWindow();
        // At 150 % on the 800-pixel screen this is (800 - 150) / 2 = 325.
        const QPoint placed((screenWidth() - c.window.width()) / 2, 0);
        EXPECT_EQ(w.pos(), placed) << p;
        const Box set = f.box(Id::btn_set_top);
        // The window is dragged by the centre of the set button, found with the same formula as
        // the other centres.
        const QPoint handle((set.left * 2 + set.width) * p / 200, (set.top * 2 + set.height) * p / 200);
        const QPoint from = handle + w.pos();
        // The local point is worked out anew from the window's present position, because the
        // window moves between events. A local point kept from the press would contradict the
        // global one.
        auto send = [&](QEvent::Type type, QPoint global) {
            const QPoint local = global - w.pos();
            QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w, &event);
        };
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, from + QPoint(-7, -30));
        EXPECT_EQ(w.pos(), placed + QPoint(-7, -30)) << "the window follows the pointer at " << p;
        // Offsets are counted from the press point, not from the previous move, so the sideways
        // shift stays -7. The window stops at 1 - height, which is -399 at 200 %: its last row
        // lies on screen row 0.
        send(QEvent::MouseMove, from + QPoint(-7, -5000));
        EXPECT_EQ(w.pos().y(), 1 - c.window.height()) << p;
        send(QEvent::MouseButtonRelease, from + QPoint(-7, -5000));
    }
}

TEST(Zoom, HundredPercentIsTheUnzoomedWindowAndWholeStepsRepeatPixels)
{
    ShellFixture f(kWindowed);
    f.create();
    MainWindow& w = f.window();
    f.simulator().enterMode(0);  // every segment lit: something in every part of the face
    // Lets work that is still queued finish, so that the grab shows the lit face.
    QCoreApplication::processEvents();
    const QImage plain = w.grab().toImage();
    const QRegion plainMask = w.mask();

    ASSERT_TRUE(w.setZoom(200));
    QCoreApplication::processEvents();
    const QImage doubled = w.grab().toImage();
    ASSERT_EQ(doubled.size(), QSize(200, 400));
    // Differences are counted and checked once, since a check per pixel could report up to 200 *
    // 400 = 80000 failures.
    int different = 0;
    // Integer division maps window pixels 0 and 1 to face pixel 0, 2 and 3 to face pixel 1, and so
    // on.
    for (int y = 0; y < doubled.height(); ++y)
        for (int x = 0; x < doubled.width(); ++x)
            different += doubled.pixel(x, y) != plain.pixel(x / 2, y / 2);
    EXPECT_EQ(different, 0) << "200 % shows every face pixel as a 2 x 2 block";

    // Passes through a fractional zoom on the way back, so that rounding there would show if the
    // face were rescaled from an already scaled picture.
    ASSERT_TRUE(w.setZoom(150));
    ASSERT_TRUE(w.setZoom(100));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grab().toImage(), plain) << "back at 100 %, pixel for pixel";
    EXPECT_EQ(w.mask(), plainMask);
}

// A segment over the see-through corner changes the outline while the device runs.
TEST(Zoom, TheOutlineFollowsASegmentOverTheKeyColour)
{
    for (int percent : {100, 150, 200}) {
        ShellFixture f(kWindowed);
        // The edit comes before create(), so that the window is built from the changed skin.
        f.editSkin("[Image14]\nFilename=segment.png\nLeft=46\nTop=100",  // the Game A mark in the corner
                 "[Image14]\nFilename=segment.png\nLeft=0\nTop=0");
        f.create();
        MainWindow& w = f.window();
        ASSERT_TRUE(w.setZoom(percent));
        // Face pixel 7 is the last one inside the 8-pixel mark and still inside the 10-pixel
        // corner. At 150 % it becomes 10, within the mark's 12 window pixels.
        const QPoint inMark(7 * percent / 100, 7 * percent / 100);
        EXPECT_FALSE(w.mask().contains(inMark)) << percent;
        f.simulator().enterMode(0);  // lights the mark
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.mask().contains(inMark)) << percent;
        // Window less corner plus mark: at 150 %, 45000 - 225 + 144 = 44919.
        EXPECT_EQ(area(w.mask()), static_cast<long long>(w.width()) * w.height() -
                                      (10 * percent / 100) * (10 * percent / 100) +
                                      (8 * percent / 100) * (8 * percent / 100))
            << percent;
    }
}

TEST(Zoom, StoredValueAndItsKeys)
{
    // A number that is not one of the zoom steps, such as 175, and text that is no number both
    // open the window at 100 %.
    const struct {
        const char* stored;
        int zoom;
    } starts[] = {{"", 100}, {"Zoom=200\n", 200}, {"Zoom=175\n", 100}, {"Zoom=big\n", 100}, {"Zoom=400\n", 400}};
    for (const auto& c : starts) {
        ShellFixture f(QByteArray(kWindowed) + c.stored);
        f.create();
        EXPECT_EQ(f.window().zoom(), c.zoom) << c.stored;
        // The device is 100 pixels wide and 200 high, so the window's width equals the percentage
        // and its height is twice that.
        EXPECT_EQ(f.window().size(), QSize(c.zoom, 2 * c.zoom)) << c.stored;
    }

    ShellFixture f(QByteArray(kWindowed) + "Key1=1\n");  // Game A on the key 0
    f.create();
    MainWindow& w = f.window();
    f.simulator().enterMode(1);
    EXPECT_TRUE(f.stored("Zoom").isEmpty()) << "written only when changed";
    sendKey(w, QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier, "+");
    EXPECT_EQ(w.zoom(), 125);
    EXPECT_EQ(f.stored("Zoom"), QLatin1String("125"));
    // The equals key zooms in like plus, so Ctrl works on keyboards where plus needs Shift.
    sendKey(w, QEvent::KeyPress, Qt::Key_Equal, Qt::ControlModifier, "=");
    EXPECT_EQ(f.stored("Zoom"), QLatin1String("150"));
    sendKey(w, QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier, "-");
    EXPECT_EQ(f.stored("Zoom"), QLatin1String("125"));
    // Both halves are sent because the device needs them: the press readies Game A, and the
    // release starts it.
    sendKey(w, QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier, "0");
    sendKey(w, QEvent::KeyRelease, Qt::Key_0, Qt::ControlModifier, "0");
    EXPECT_EQ(w.zoom(), 100);
    // Null, not just empty: going back to 100 % removes the key from the settings.
    EXPECT_TRUE(f.stored("Zoom").isNull()) << "no value for 100 %";
    EXPECT_EQ(f.state().DeviceMode, mode::kPlayA) << "Ctrl+0 zooms and works Game A, bound to 0, as well";

    // A delta of 120 is one notch of an ordinary wheel; positive zooms in.
    auto wheel = [&](QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(at), QPointF(w.mapToGlobal(at)), {}, QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &event);
    };
    wheel({50, 100}, 120, Qt::ControlModifier);
    EXPECT_EQ(w.zoom(), 125);
    wheel({50, 100}, 60, Qt::ControlModifier);
    EXPECT_EQ(w.zoom(), 125) << "half a notch";
    // The two halves add up, 60 + 60 = 120, so the second one completes a notch and moves 125 to
    // 150.
    wheel({50, 100}, 60, Qt::ControlModifier);
    EXPECT_EQ(w.zoom(), 150);
    wheel({50, 100}, 120, Qt::NoModifier);
    EXPECT_EQ(w.zoom(), 150) << "the wheel alone does not zoom";
    // Two notches in one event take two steps, 150 to 125 to 100.
    wheel({50, 100}, -240, Qt::ControlModifier);
    EXPECT_EQ(w.zoom(), 100);
    EXPECT_TRUE(f.stored("Zoom").isNull()) << "no value for 100 %";
}

// With 0 bound to Game A: the key reaches the device, press and release, whatever Ctrl
// does around it, and Ctrl+0 zooms beside it.
TEST(Zoom, ABoundKeyWorksTheDeviceWhateverCtrlDoesAroundIt)
{
    struct KeyStep {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    constexpr auto press = QEvent::KeyPress;
    constexpr auto release = QEvent::KeyRelease;
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    // Whether the zoom resets depends on Ctrl at the moment 0 goes down: in the second case Ctrl
    // comes later, and 200 % stays. Game A is held from the press of 0 in each case.
    const struct {
        const char* name;
        std::vector<KeyStep> steps;
        int heldAfter;  // steps after which Game A is held
        int zoom;
    } cases[] = {
        {"Ctrl+0", {{press, Qt::Key_Control, ctrl}, {press, Qt::Key_0, ctrl}, {release, Qt::Key_0, ctrl},
                    {release, Qt::Key_Control, none}}, 2, 100},
        {"0 held, Ctrl pressed, 0 released, Ctrl released",
         {{press, Qt::Key_0, none}, {press, Qt::Key_Control, ctrl}, {release, Qt::Key_0, ctrl},
          {release, Qt::Key_Control, none}}, 1, 200},
        {"Ctrl, 0, Ctrl released before 0",
         {{press, Qt::Key_Control, ctrl}, {press, Qt::Key_0, ctrl}, {release, Qt::Key_Control, none},
          {release, Qt::Key_0, none}}, 2, 100},
        {"Ctrl+Shift+0", {{press, Qt::Key_0, ctrl | Qt::ShiftModifier}, {release, Qt::Key_0, ctrl | Qt::ShiftModifier}},
         1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 200 % so that a reset to 100 % can be told from no zoom at all.
        ShellFixture f(QByteArray(kWindowed) + "Key1=1\nZoom=200\n");  // Game A on the key 0
        f.create();
        MainWindow& w = f.window();
        f.simulator().enterMode(mode::kTime);
        int done = 0;
        for (const KeyStep& s : c.steps) {
            sendKey(w, s.type, s.key, s.modifiers, s.key == Qt::Key_0 ? QStringLiteral("0") : QString());
            // Checked in the middle of the sequence, since by the end the release has already
            // moved the device on from kReadyA.
            if (++done == c.heldAfter) {
                EXPECT_EQ(f.state().DeviceMode, mode::kReadyA) << "Game A pressed";
                EXPECT_TRUE(f.shown(Id::btn_game_a_down));
            }
        }
        EXPECT_EQ(f.state().DeviceMode, mode::kPlayA) << "Game A released: the game starts";
        EXPECT_FALSE(f.shown(Id::btn_game_a_down)) << "Game A no longer held";
        EXPECT_EQ(w.zoom(), c.zoom);
    }
}

// Asked for more than fits, the window opens at the largest step that fits; the steps
// go from there, not from the value asked for.
TEST(Zoom, StepsGoFromTheZoomShown)
{
    const struct {
        const char* name;
        int key;     // with Ctrl; 0: a notch of the wheel
        int notch;   // +1 up, -1 down
        int zoom;
        const char* stored;  // nullptr: no value, as at 100 %
    } cases[] = {
        {"Ctrl+Minus", Qt::Key_Minus, 0, 100, nullptr},
        {"wheel down", 0, -1, 100, nullptr},
        {"Ctrl+Plus, refused", Qt::Key_Plus, 0, 125, "150"},
        {"wheel up, refused", 0, +1, 125, "150"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f(QByteArray(kWindowed) + "Zoom=150\n");
        f.editSkin("GameHeight=200", "GameHeight=600");  // 150 % would be 900 rows on an 800-row screen
        f.create();
        MainWindow& w = f.window();
        // 125 % gives 750 rows and fits, while 150 stays stored. Were the steps counted from the
        // stored value, Ctrl+Minus would land on 125 and the window would not change.
        ASSERT_EQ(w.zoom(), 125);
        if (c.key != 0) {
            sendKey(w, QEvent::KeyPress, c.key, Qt::ControlModifier);
        } else {
            const QPoint at(50, 100);
            QWheelEvent event(QPointF(at), QPointF(w.mapToGlobal(at)), {}, QPoint(0, 120 * c.notch), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&w, &event);
        }
        EXPECT_EQ(w.zoom(), c.zoom);
        // A refused step leaves the 150 asked for in place; a step down to 100 % removes it.
        if (c.stored)
            EXPECT_EQ(f.stored("Zoom"), QLatin1String(c.stored));
        else
            EXPECT_TRUE(f.stored("Zoom").isNull());
    }
}

TEST(Zoom, AZoomThatDoesNotFitTheScreenIsRefused)
{
    ShellFixture f(kWindowed);
    f.editSkin("GameHeight=200", "GameHeight=300");  // 300 % would be 900 rows on an 800-row screen
    f.create();
    MainWindow& w = f.window();
    ASSERT_TRUE(w.setZoom(250));
    // A refusal must change nothing: the zoom, the size and the stored value are all checked to be
    // those of 250 %, which takes 750 rows.
    EXPECT_FALSE(w.setZoom(300));
    EXPECT_EQ(w.zoom(), 250);
    EXPECT_EQ(w.size(), QSize(250, 750));
    EXPECT_EQ(f.stored("Zoom"), QLatin1String("250"));
    sendKey(w, QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier, "+");
    EXPECT_EQ(w.zoom(), 250) << "Ctrl+Plus refused as well";
    EXPECT_EQ(f.stored("Zoom"), QLatin1String("250"));

    // Stored by hand larger than fits: the largest step that fits, the stored value kept.
    ShellFixture g(QByteArray(kWindowed) + "Zoom=400\n");
    g.editSkin("GameHeight=200", "GameHeight=300");
    g.create();
    // 400 % would need 1200 rows and 300 % 900, so 250 % is what opens. Not overwriting the stored
    // 400 keeps the user's choice.
    EXPECT_EQ(g.window().zoom(), 250);
    EXPECT_EQ(g.stored("Zoom"), QLatin1String("400"));
}

TEST(Zoom, FullscreenZoomsTheDeviceAndTheGameMenuInsideTheScreen)
{
    ShellFixture f;  // fullscreen
    f.create();
    MainWindow& w = f.window();
    const QSize screen = w.size();
    // The menu ends at row 672 at 150 %, as its last row below shows (624 + 48), which is 448 rows
    // at 100 % and 896 at 200 %, more than the screen's 800.
    EXPECT_FALSE(w.setZoom(200)) << "the open game menu would be 896 rows high";
    ASSERT_TRUE(w.setZoom(150));
    EXPECT_EQ(w.size(), screen) << "the window stays the screen";

    // The device area is centred sideways at its zoomed width and keeps its top.
    const int left = (screen.width() - 150) / 2;
    f.simulator().enterMode(1);
    for (const Button& b : kButtons) {
        const Box box = f.box(b.top);
        // The fixture's box is in unzoomed screen coordinates, where the 100-pixel face starts at
        // 350. Taking that off leaves the place within the face, which is then scaled and moved to
        // the zoomed left edge, 325.
        const int faceLeft = box.left - (screen.width() - 100) / 2;
        const QPoint centre(left + (faceLeft * 2 + box.width) * 150 / 200, (box.top * 2 + box.height) * 150 / 200);
        QTest::mousePress(&w, Qt::LeftButton, {}, centre);
        EXPECT_TRUE(f.shown(b.down)) << info(b.top).name;
        QTest::mouseRelease(&w, Qt::LeftButton, {}, centre);
    }

    // The menu button and the rows grow from the top-left corner.
    pressAndRelease(w, {50, 44});
    ASSERT_TRUE(f.window().gameMenu().isOpen()) << "the zoomed menu button";
    const auto rows = w.gameMenu().rows();
    // Has to stop the test on failure, because rows[12] is read next.
    ASSERT_EQ(rows.size(), 13U);
    // Thirteen heights of 48 lie above the last row: twelve rows and the menu button, 13 * 48 =
    // 624.
    EXPECT_EQ(rows[12]->geometry(), QRect(0, 624, 384, 48));
    EXPECT_EQ(rows[12]->font().pixelSize(), 21);
    pressAndRelease(w, {50, 44});
    EXPECT_FALSE(f.window().gameMenu().isOpen());

    ASSERT_TRUE(w.setZoom(100));
    pressAndRelease(w, {50, 44});
    EXPECT_FALSE(f.window().gameMenu().isOpen()) << "at 100 % the button is 36 x 32 again";
}

} // namespace
} // namespace quibbler
