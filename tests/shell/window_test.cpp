// The main window on the offscreen platform: start-up, mouse and keys reaching the
// device, dragging, the colour key, hints, the context menu's commands and the
// fullscreen game menu.

#include "ShellFixture.h"

#include "windows/KeySettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace quibbler {
namespace {

using test::ShellFixture;

// Hands the event straight to the widget and returns once it is handled, with no hit test by the
// window system. "button" is the one that changed and "buttons" those held afterwards, so a
// release passes NoButton for the latter and a move passes it for the former.
void sendMouse(QWidget& w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(w.mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// Press and release come at the same point with no event loop turn between them; whatever the
// click posts for later is still pending on return.
void click(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, at, button, button);
    sendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Runs the event loop, which waits for events (unlike QTest::qWaitFor), until the
// predicate holds or the deadline (five seconds unless told) has passed.
template <typename Predicate>
bool waitInEventLoop(Predicate holds, int deadlineMs = 5000)
{
    // The deadline is looked at between turns of the loop, so a wait can overrun it slightly.
    QDeadlineTimer deadline(deadlineMs);
    while (!holds() && !deadline.hasExpired()) {
        // A fresh loop per turn is ended by its own timer after about 10 ms. Because exec() goes
        // to sleep when nothing is pending, work that waits for an idle loop gets its chance to
        // run.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, so a condition that came true during the last turn counts even though the
    // deadline has passed. The predicate must therefore bear being called repeatedly.
    return holds();
}

// Counts the activations a window is sent.
struct ActivationCount : QObject {
    // QObject drops an event filter when the filter object is destroyed, so nothing has to be
    // removed by hand.
    explicit ActivationCount(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for an activation and 0 for other events.
        count += event->type() == QEvent::WindowActivate;
        // Returning false passes the event on. If the filter swallowed it, the window could not
        // react to the activation, and that reaction is what the test is about.
        return false;
    }
    int count = 0;
};

// Like sendMouse(), this bypasses the window system, so focus plays no part. autoRepeat sets the
// mark a toolkit puts on the releases and presses of a held key.
void key(QWidget& w, QEvent::Type type, int qtKey, const QString& text, bool autoRepeat = false)
{
    QKeyEvent event(type, qtKey, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(&w, &event);
}

TEST(MainWindow, StartsDarkWithTheStoredPresentationAndWritesTheKeyChoices)
{
    ShellFixture f;
    f.create();
    EXPECT_TRUE(f.window().isFullscreen()) << "fullscreen is the default";
    EXPECT_TRUE(f.window().menuAction(MenuItem::pm_10_fullscreen)->isChecked());
    EXPECT_EQ(f.window().size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_LT(f.window().pos().y(), 0) << "off the screen until Play";
    // n counts from one and idAt() from zero, so this covers the indexes 13 to 103, 91 pictures,
    // and none of them may be lit before Play.
    for (int n = 14; n <= 104; ++n)
        EXPECT_FALSE(f.shown(idAt(n - 1))) << info(idAt(n - 1)).name;
    EXPECT_TRUE(f.shown(Id::btn_game_menu_top));
    EXPECT_FALSE(f.window().gameMenu().isOpen());
    const char* keys[] = {"Key1", "Key2", "Key3", "Key4", "Key5"};
    const char* values[] = {"2", "3", "4", "39", "40"};
    // Start-up fills in missing key choices in the store, whereas the presentation stays
    // unwritten, as the last check shows.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.stored(keys[i]), QLatin1String(values[i]));
    EXPECT_TRUE(f.stored("FullscreenMode").isEmpty()) << "written only when switched";
}

// Values edited by hand, as start-up reads them: a high score only where the face's
// four digits can show it (else none, 0), and Booleans also in the words Qt writes.
TEST(MainWindow, HandEditedValuesReadIntoTheirRange)
{
    // A score out of range becomes 0 and is not clamped: 9999 is kept, while 10000 and -500 both
    // give 0. "$10" is read as hexadecimal, giving 16. Rows without FullscreenMode expect
    // fullscreen, the default.
    const struct {
        const char* stored;
        int hiScoreA;
        int hiScoreB;
        bool fullscreen;
    } cases[] = {
        {"HiScore1=-500\nHiScore2=2147483647\n", 0, 0, true},
        {"HiScore1=9999\nHiScore2=10000\n", 9999, 0, true},
        {"HiScore1=-2147483648\nHiScore2=$10\n", 0, 16, true},
        {"HiScore1=120\nFullscreenMode=false\n", 120, 0, false},
        {"FullscreenMode=False\n", 0, 0, false},
        {"FullscreenMode=TRUE\n", 0, 0, true},
        {"FullscreenMode=0\n", 0, 0, false},
    };
    for (const auto& c : cases) {
        // Each row needs a new fixture, because the stored text is what start-up reads.
        ShellFixture f(QByteArray("[General]\n") + c.stored);
        f.create();
        EXPECT_EQ(f.state().HiScoreA, c.hiScoreA) << c.stored;
        EXPECT_EQ(f.state().HiScoreB, c.hiScoreB) << c.stored;
        EXPECT_EQ(f.window().isFullscreen(), c.fullscreen) << c.stored;
    }
}

// The backdrop is decoded while the other windows are made; however the window comes
// on the screen, it is there by its first painting.
TEST(MainWindow, FullscreenBackdropIsThereWhenTheWindowShows)
{
    // The window is shown once through the Play path and once directly, since either may come
    // before the backdrop has been decoded.
    for (const bool byPlay : {true, false}) {
        ShellFixture f;
        QImage backdrop(40, 30, QImage::Format_ARGB32);
        backdrop.fill(QColor(10, 120, 30));
        ASSERT_TRUE(backdrop.save(QDir(f.skinFolder()).filePath("back.png"), "PNG"));
        QFile config(QDir(f.skinFolder()).filePath("Config.ini"));
        // Appending keeps the skin the fixture wrote and adds the section after it. The picture
        // and the section both have to be on the disk before create(), hence the close() ahead of
        // it.
        ASSERT_TRUE(config.open(QIODevice::Append));
        config.write("[Fullscreen]\nBackdropDir=" + f.skinFolder().toUtf8() +
                     "\nBackdropFile=back.png\nBackdropStretch=1\nBgColor=$00000000\n");
        config.close();
        f.create();
        if (byPlay)
            f.showDevice()(false);
        else
            f.window().show();
        // Taken right after showing, with no event loop turn between, so a backdrop that arrived
        // with a later event would be missed. grab() paints the window at once.
        const QImage shown = f.window().grab().toImage();
        // A point near the bottom right corner, far beyond the picture's own 40 by 30 pixels, so
        // its colour shows there because the backdrop is stretched.
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(10, 120, 30)) << byPlay;
    }
}

TEST(MainWindow, StoredWindowedPresentationTakesTheSkinsSizeAndKeyColour)
{
    ShellFixture f("[General]\nFullscreenMode=0\nHiScore1=120\nHiScore2=oops\n");
    f.create();
    EXPECT_FALSE(f.window().isFullscreen());
    EXPECT_EQ(f.window().size(), QSize(100, 200));
    EXPECT_FALSE(f.shown(Id::btn_game_menu_top));
    EXPECT_EQ(f.state().HiScoreA, 120);
    // "oops" is no number, so it reads as 0, just as a score out of range does.
    EXPECT_EQ(f.state().HiScoreB, 0);
    // The see-through corner lets the desktop and the mouse through; the body does not.
    const QRegion shape = f.window().mask();
    EXPECT_FALSE(shape.contains(QPoint(3, 3)));
    EXPECT_TRUE(shape.contains(QPoint(50, 100)));
    f.window().PlaceMainWindow();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // Centred across the screen and flush with its top: on a screen 800 wide the 100 wide window
    // would stand at x = 350.
    EXPECT_EQ(f.window().pos(), QPoint((screenWidth - 100) / 2, 0));
}

// Segments changed together, one covering the whole see-through corner and one beside
// it in the same rows: the outline follows each change, there and back, twice.
TEST(MainWindow, TheOutlineFollowsSegmentsChangedTogetherInTheSeeThroughRows)
{
    ShellFixture f("[General]\nFullscreenMode=0\n");
    // An opaque picture of 10 by 10, just the size of the see-through corner, so lighting it has
    // to add exactly 100 pixels to the outline.
    QImage cover(10, 10, QImage::Format_ARGB32);
    cover.fill(Qt::black);
    ASSERT_TRUE(cover.save(f.skinFolder() + QStringLiteral("/cover.png")));
    // The Game A and Game B marks move to the corner and beside it.
    f.editSkin("[Image14]\nFilename=segment.png\nLeft=46\nTop=100\nWidth=8\nHeight=8\n",
               "[Image14]\nFilename=cover.png\nLeft=0\nTop=0\nWidth=10\nHeight=10\n");
    // The second segment lies on the body in the same rows. It changes together with the cover but
    // must leave the area as it is. Both edits come before create(), so that the window is built
    // from the changed skin.
    f.editSkin("[Image15]\nFilename=segment.png\nLeft=46\nTop=100\n", "[Image15]\nFilename=segment.png\nLeft=20\nTop=0\n");
    f.create();
    MainWindow& w = f.window();
    const long long whole = 100LL * 200;
    // The second round catches an outline that is right the first time but is then not updated, or
    // drifts by what was added or removed before.
    for (int round = 0; round < 2; ++round) {
        f.simulator().enterMode(mode::kAllSegments);
        // The mask is read after pending events have run, so the outline may be brought up to date
        // by a posted event and need not follow inside enterMode().
        QCoreApplication::processEvents();
        EXPECT_EQ(test::area(w.mask()), whole) << "corner covered, round " << round;
        f.simulator().enterMode(mode::kTime);
        QCoreApplication::processEvents();
        // 20000 pixels less the corner's 100 leaves 19900.
        EXPECT_EQ(test::area(w.mask()), whole - 100) << "corner see-through, round " << round;
    }
}

TEST(MainWindow, ButtonPressesReachTheDeviceAndTheReleaseFollowsThePress)
{
    ShellFixture f("[General]\nFullscreenMode=0\n");
    f.create();
    // Mode 1 is the time display, as the check against kTime further down shows. The press alone
    // moves it to kReadyA, and the release moves it on to kPlayA.
    f.simulator().enterMode(1);
    MainWindow& w = f.window();
    sendMouse(w, QEvent::MouseButtonPress, f.centreOf(Id::btn_game_a_top), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(f.shown(Id::btn_game_a_down));
    EXPECT_EQ(f.state().DeviceMode, mode::kReadyA);
    // Dragging off the button with the left button held must not let it go; the press is
    // remembered until the release, wherever that happens.
    sendMouse(w, QEvent::MouseMove, {95, 5}, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, {95, 5}, Qt::LeftButton, Qt::NoButton);  // far from the button
    EXPECT_FALSE(f.shown(Id::btn_game_a_down));
    EXPECT_EQ(f.state().DeviceMode, mode::kPlayA);

    ShellFixture g("[General]\nFullscreenMode=0\n");
    g.create();
    g.simulator().enterMode(1);
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        click(g.window(), g.centreOf(Id::btn_time_top), other);
        EXPECT_EQ(g.state().DeviceMode, mode::kTime) << "only the left button presses";
        EXPECT_FALSE(g.shown(Id::btn_time_down));
    }
    // The right click may have opened a context menu, so let it appear and close it before the
    // next click. topLevelWidgets() returns a list of its own, which closing popups does not
    // disturb.
    QApplication::processEvents();
    for (QWidget* popup : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(popup))
            popup->close();
    // The same spot now reacts to the left button, which proves that the clicks above were ignored
    // for their button and not for missing the target.
    click(g.window(), g.centreOf(Id::btn_time_top));
    EXPECT_EQ(g.state().DeviceMode, mode::kSecondTime);
}

TEST(MainWindow, BoundKeysPressAndReleaseAndAutoRepeatReleasesAreDropped)
{
    ShellFixture f("[General]\nFullscreenMode=0\n");
    f.create();
    f.simulator().enterMode(1);
    key(f.window(), QEvent::KeyPress, Qt::Key_1, "1");
    EXPECT_EQ(f.state().DeviceMode, mode::kReadyA);
    // A held key can arrive as marked pairs of a release and a press. Had the marked release been
    // taken for a real one, the mode would already have gone from kReadyA to kPlayA.
    key(f.window(), QEvent::KeyRelease, Qt::Key_1, "1", true);
    key(f.window(), QEvent::KeyPress, Qt::Key_1, "1", true);
    EXPECT_TRUE(f.shown(Id::btn_game_a_down)) << "still held";
    EXPECT_EQ(f.state().DeviceMode, mode::kReadyA);
    key(f.window(), QEvent::KeyRelease, Qt::Key_1, "1");
    EXPECT_FALSE(f.shown(Id::btn_game_a_down));
    EXPECT_EQ(f.state().DeviceMode, mode::kPlayA);
}

// A held key whose repeats the toolkit did not mark (their presses came in a later
// batch: a release and a press at the same server time) still acts once.
TEST(MainWindow, AHeldKeyActsOnceWhenItsRepeatsComeUnmarked)
{
    ShellFixture f("[General]\nFullscreenMode=0\n");
    f.create();
    f.simulator().enterMode(mode::kTime);
    // Leaves the auto-repeat mark off and sets the timestamp by hand, since the equal times are
    // the remaining sign that a release and a press belong to one repeat.
    auto send = [&](QEvent::Type type, unsigned long time) {
        QKeyEvent event(type, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        event.setTimestamp(time);
        QApplication::sendEvent(&f.window(), &event);
    };
    send(QEvent::KeyPress, 1000);
    // Three repeats, at 1660, 1700 and 1740. If the presses were taken as new ones, the mode would
    // be stepped again after the first press had already brought it to kSecondTime.
    for (unsigned long time = 1660; time <= 1740; time += 40) {
        send(QEvent::KeyRelease, time);
        send(QEvent::KeyPress, time);
    }
    EXPECT_EQ(f.state().DeviceMode, mode::kSecondTime) << "Time stepped the face once";
    EXPECT_TRUE(f.shown(Id::btn_time_down)) << "still held";
    // No press with the time 1800 follows, but the window cannot know that yet, so the button
    // stays down until the loop has nothing more to deliver.
    send(QEvent::KeyRelease, 1800);
    EXPECT_TRUE(f.shown(Id::btn_time_down)) << "the release waits for the event loop to be idle";
    EXPECT_TRUE(waitInEventLoop([&] { return !f.shown(Id::btn_time_down); })) << "released once the loop is idle";
    EXPECT_EQ(f.state().DeviceMode, mode::kSecondTime);
}

TEST(MainWindow, HintsNameTheBoundKeys)
{
    // The changed Key4 shows that hints are made from the stored bindings: the left button's hint
    // must name the space bar, while Game A keeps its default key.
    ShellFixture f("[General]\nFullscreenMode=0\nKey4=44\n");
    f.create();
    const struct {
        Id button;
        const char* hint;
    } cases[] = {
        {Id::btn_game_a_top, "click or press '1' to start game A"},
        {Id::btn_left_top, "click or press 'spacebar'"},
        {Id::btn_set_top, "button disabled"},
    };
    for (const auto& c : cases) {
        const QPoint at = f.centreOf(c.button);
        QHelpEvent help(QEvent::ToolTip, at, f.window().mapToGlobal(at));
        // Sending the help event directly avoids the hover delay. The three expected texts differ,
        // so a tip left over from the row before would not pass.
        QApplication::sendEvent(&f.window(), &help);
        EXPECT_EQ(QToolTip::text(), QLatin1String(c.hint));
    }
}

TEST(MainWindow, WindowedDragFollowsTheRules)
{
    ShellFixture f("[General]\nFullscreenMode=0\n");
    f.create();
    MainWindow& w = f.window();
    w.PlaceMainWindow();
    const QPoint placed = w.pos();
    // Reads the window's position at the time of the call, so it has to be called anew once the
    // window has moved.
    auto globalAt = [&](QPoint local) { return local + w.pos(); };
    const QPoint start(50, 60);  // the device picture
    const QPoint pressGlobal = globalAt(start);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(start), QPointF(pressGlobal), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    // Takes a global position and works out the local one from where the window stands now, as a
    // window system would for a window that moves under the pointer.
    auto moveTo = [&](QPoint global) {
        const QPoint local = global - w.pos();
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
    };
    // The window is held, but the pointer's position is still taken as the new reference. The next
    // move, from 40 below the press to 10 below it, is thus 30 up and gives y = -30 instead of
    // leaving the window in place.
    moveTo(pressGlobal + QPoint(0, 40));  // downward: stays at the top
    EXPECT_EQ(w.pos(), placed);
    moveTo(pressGlobal + QPoint(-25, 10));  // 30 up from where the pointer was, 25 left
    EXPECT_EQ(w.pos(), placed + QPoint(-25, -30));
    moveTo(pressGlobal + QPoint(-25, -5000));
    // The window is 200 high, so the limit is 1 - 200 = -199, however far the pointer goes.
    EXPECT_EQ(w.pos().y(), 1 - 200) << "one row stays on the screen";

    // The overlay and the set button drag too; fullscreen does not.
    for (Id handle : {Id::im_background_screen_top, Id::btn_set_top}) {
        // Puts the window back to its starting place, so that the check below can count from
        // "placed". The next press begins a new drag although no release was sent.
        w.PlaceMainWindow();
        const QPoint from = globalAt(f.centreOf(handle));
        QMouseEvent p(QEvent::MouseButtonPress, QPointF(f.centreOf(handle)), QPointF(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &p);
        moveTo(from + QPoint(7, -3));
        EXPECT_EQ(w.pos(), placed + QPoint(7, -3)) << info(handle).name;
    }
}

TEST(MainWindow, CommandsChangeTheStore)
{
    ShellFixture f("[General]\nHiScore1=500\nHiScore2=700\nSplashScreen=1\n");
    f.create();
    f.window().menuAction(MenuItem::pm_8_hiscore)->trigger();
    EXPECT_EQ(f.state().HiScoreA, 0);
    EXPECT_EQ(f.state().HiScoreB, 0);
    EXPECT_EQ(f.stored("HiScore1"), QLatin1String("0"));
    EXPECT_EQ(f.stored("HiScore2"), QLatin1String("0"));

    QAction* splash = f.window().menuAction(MenuItem::pm_11_splashscreen);
    // Sets the tick first, so that the trigger below has something to switch off; the stored value
    // then has to follow the tick to 0.
    f.window().setStartDialogMenuTick(true);
    splash->trigger();
    EXPECT_FALSE(splash->isChecked());
    EXPECT_EQ(f.stored("SplashScreen"), QLatin1String("0"));

    f.window().menuAction(MenuItem::pm_10_fullscreen)->trigger();
    EXPECT_FALSE(f.window().isFullscreen());
    EXPECT_EQ(f.stored("FullscreenMode"), QLatin1String("0"));
    EXPECT_EQ(f.window().size(), QSize(100, 200));
    EXPECT_FALSE(f.shown(Id::btn_game_menu_top));
    // The menu command above switched to a window; this call switches back and must also write its
    // choice. The window now sits at the origin, not above the screen as it did at start-up.
    f.window().SwitchPresentation();
    EXPECT_EQ(f.stored("FullscreenMode"), QLatin1String("1"));
    EXPECT_EQ(f.window().pos(), QPoint(0, 0));
}

// The fullscreen game menu as a table of events and the state each leaves.
TEST(FullscreenGameMenu, FollowsItsStateTable)
{
    // Both row events press the splash screen row and differ in where the button is let go. That
    // row is used because choosing it leaves a trace in the store.
    enum class Event { MenuButton, RowReleaseOver, RowReleaseOff, RightClick, SwitchPresentation, SeparatorPress,
                       HeaderPress, DeviceClick };
    const struct {
        const char* what;
        std::vector<Event> events;
        bool open;
    } cases[] = {
        {"button opens", {Event::MenuButton}, true},
        {"button again closes", {Event::MenuButton, Event::MenuButton}, false},
        {"four clicks leave it closed", {Event::MenuButton, Event::MenuButton, Event::MenuButton, Event::MenuButton}, false},
        {"a chosen row closes", {Event::MenuButton, Event::RowReleaseOver}, false},
        {"a row released elsewhere closes", {Event::MenuButton, Event::RowReleaseOff}, false},
        {"the context menu closes it", {Event::MenuButton, Event::RightClick}, false},
        {"a separator does nothing", {Event::MenuButton, Event::SeparatorPress}, true},
        {"the header beside the symbol does nothing", {Event::MenuButton, Event::HeaderPress}, true},
        {"the device does nothing", {Event::MenuButton, Event::DeviceClick}, true},
        {"the presentation switch closes it", {Event::MenuButton, Event::SwitchPresentation}, false},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        f.create();
        MainWindow& w = f.window();
        w.show();
        // Kept for comparison with the value after the events, which tells whether the row's
        // command ran.
        const QString splashBefore = f.stored("SplashScreen");
        for (Event e : c.events) {
            switch (e) {
            // The middle of the 36 by 32 symbol that stays when the menu is closed.
            case Event::MenuButton: click(w, {18, 16}); break;
            case Event::RowReleaseOver:
            case Event::RowReleaseOff: {
                QLabel* row = w.gameMenu().rows().at(10);  // "Display splash screen at startup"
                QTest::mousePress(row, Qt::LeftButton, {}, {20, 16});
                // The points are relative to the row, which is 32 high, so y = 90 lies below it
                // and the release must not run the command.
                QTest::mouseRelease(row, Qt::LeftButton, {}, e == Event::RowReleaseOver ? QPoint(20, 16) : QPoint(20, 90));
                break;
            }
            case Event::RightClick:
                click(w, {400, 400}, Qt::RightButton);
                for (QWidget* popup : QApplication::topLevelWidgets())
                    if (qobject_cast<QMenu*>(popup))
                        popup->close();
                break;
            case Event::SwitchPresentation: w.SwitchPresentation(); break;
            // The header fills the first 32 pixels and rows()[i] starts at (i + 1) * 32. The point
            // at y = 176 is the middle of rows()[4], a separator.
            case Event::SeparatorPress: click(w, {100, 5 * 32 + 16}); break;
            case Event::HeaderPress: click(w, {100, 16}); break;
            // Mapping to global and back gives (400, 300) again, which is beyond the 256 wide
            // panel.
            case Event::DeviceClick: click(w, w.mapFromGlobal(w.mapToGlobal(QPoint(400, 300)))); break;
            }
            QApplication::processEvents();
            // Rows given to deleteLater() can outlast processEvents(), so the deletions are
            // delivered by name before the labels are counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(f.window().gameMenu().isOpen(), c.open) << c.what;
        EXPECT_EQ(w.gameMenu().rowsExist(), c.open) << c.what;
        EXPECT_EQ(w.findChildren<QLabel*>().size(), c.open ? 13 : 0) << c.what;
        const Box background = f.box(Id::btn_game_menu_background);
        // An open panel is 14 strips of 32 high, the header and 13 rows, which makes 448. Closed,
        // just the symbol's area remains.
        EXPECT_EQ(QSize(background.width, background.height), c.open ? QSize(256, 448) : QSize(36, 32)) << c.what;
        // The stored value must change exactly when the events include a release over the row;
        // closing the menu in another way must leave it alone.
        const bool chose = std::find(c.events.begin(), c.events.end(), Event::RowReleaseOver) != c.events.end();
        EXPECT_EQ(f.stored("SplashScreen") != splashBefore, chose) << c.what;
    }
}

TEST(FullscreenGameMenu, RowsMirrorTheItemsAtEachOpening)
{
    ShellFixture f;
    f.create();
    MainWindow& w = f.window();
    w.setStartDialogMenuTick(true);
    click(w, {18, 16});
    const auto rows = w.gameMenu().rows();
    // Stops the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(rows.size(), 13U);
    EXPECT_EQ(rows[0]->text(), QLatin1String("   About..."));
    EXPECT_EQ(rows[4]->text(), QString());
    // A ticked item has " [V]" after its text, and the leading blanks belong to the row's text
    // too.
    EXPECT_EQ(rows[9]->text(), QLatin1String("   Display in fullscreen mode [V]"));
    EXPECT_EQ(rows[10]->text(), QLatin1String("   Display splash screen at startup [V]"));
    // Row 12 is the last: (12 + 1) * 32 = 416.
    EXPECT_EQ(rows[12]->geometry(), QRect(0, 416, 256, 32));
    QTest::mousePress(rows[10], Qt::LeftButton, {}, {20, 16});
    QTest::mouseRelease(rows[10], Qt::LeftButton, {}, {20, 16});
    // Choosing the row closed the menu, and this deletes its labels. The pointers in "rows" are
    // dead from here on, so the last check asks gameMenu() for the rows again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click(w, {18, 16});
    EXPECT_EQ(w.gameMenu().rows().at(10)->text(), QLatin1String("   Display splash screen at startup"));
}

// Presses through the window system, as a real pointer does: the press goes to the
// row under the pointer and on to the window when the row does not take it.
TEST(FullscreenGameMenu, ARightClickAnywhereOnThePanelOpensTheContextMenuAndClosesIt)
{
    const struct {
        const char* what;
        QPoint at;
    } cases[] = {
        {"on a separator row", {100, 5 * 32 + 16}},
        {"on a text row", {100, 2 * 32 + 16}},
        {"on the header beside the symbol", {100, 16}},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        f.create();
        MainWindow& w = f.window();
        w.show();
        // The window has to be on the screen before the window system can deliver a pointer event
        // to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        click(w, {18, 16});
        ASSERT_TRUE(f.window().gameMenu().isOpen());
        // Goes to the native window and not to a widget, so Qt itself looks for the widget under
        // the point. This tells whether a row lets a right press through to the main window.
        QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, c.at);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f.window().gameMenu().isOpen()) << c.what;
        EXPECT_TRUE(w.findChildren<QLabel*>().isEmpty()) << c.what;
        // A closed panel alone would not show that the context menu came, so a visible QMenu is
        // looked for, and closed to keep it out of the next row's way.
        bool menuShown = false;
        for (QWidget* popup : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(popup) && popup->isVisible()) {
                menuShown = true;
                popup->close();
            }
        EXPECT_TRUE(menuShown) << c.what;
    }
}

TEST(FullscreenGameMenu, OnlyTextRowsLightUnderThePointer)
{
    ShellFixture f;
    f.create();
    MainWindow& w = f.window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    click(w, {18, 16});
    const auto rows = w.gameMenu().rows();
    ASSERT_EQ(rows.size(), 13U);
    // Starts away from the panel, so that moving to the first row is a real entry and not a move
    // inside it.
    QTest::mouseMove(w.windowHandle(), {400, 400});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QPoint centre = rows[i]->geometry().center();
        QTest::mouseMove(w.windowHandle(), centre);
        QApplication::processEvents();
        const bool separator = rows[i]->text().isEmpty();
        // The filled background is the highlight, so it must be on for a row with text and off for
        // a separator, which is told by its empty text.
        EXPECT_EQ(rows[i]->autoFillBackground(), !separator) << "row " << i + 1;
        // childAt() passes over widgets that are transparent to the mouse, so over a separator it
        // must not find the row.
        EXPECT_EQ(w.childAt(centre) == rows[i], !separator) << "row " << i + 1;
    }
}

// While the key settings dialog holds the main window disabled, a click on the
// face may activate the main window (any X11 desktop without click-to-focus,
// and always without a window manager): the keyboard goes back to the dialog.
TEST(MainWindow, ActivatedWhileTheKeyDialogIsOpenItHandsTheKeyboardBack)
{
    ShellFixture f("[General]\nFullscreenMode=0\n");
    f.create();
    MainWindow& w = f.window();
    // Declared after the fixture and so destroyed before it and its window. The callback for
    // changed hints does nothing, as no key is changed here.
    KeySettingsDialog keys(f.simulator().bindings(), f.simulator().store(), &w, [](const ButtonHints&) {});
    // The dialog has to be attached before the command that opens it runs; the other two windows
    // are not needed and stay null.
    w.attachWindows(nullptr, &keys, nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.runCommand(MenuItem::pm_7_keys);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&keys));
    // The hand-back follows the main window's activation by a turn of the event loop
    // or two; on a busy machine those come late, so the test waits for the activation
    // to have been delivered and then for the keyboard to be back with the dialog.
    ActivationCount activations(w);
    w.activateWindow();
    // Without this wait the next check could pass at once, because the dialog is still the active
    // window until the activation arrives.
    ASSERT_TRUE(waitInEventLoop([&] { return activations.count > 0; }, 30000)) << "the main window was activated";
    EXPECT_TRUE(waitInEventLoop([&] { return QApplication::activeWindow() == &keys; }, 30000));
    // Sent to whichever widget holds the focus, so the dialog closes just when the keyboard has
    // really come back to it. Closing must also enable the main window again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(keys.isVisible()) << "Escape reaches the dialog";
    EXPECT_TRUE(w.isEnabled());
}

} // namespace
} // namespace quibbler
