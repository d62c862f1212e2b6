/*
 * Drives a ManualWindow with made-up key and mouse events and checks page turning, the pressed and
 * released looks of its buttons, dragging, closing, layout and drawing. One fixture builds the
 * window from a setup in memory whose pages are plain greys; the other writes a "Config.ini" and
 * page pictures to a temporary folder and lets the window load them. The helpers send events
 * directly to the window, so what a test expects can be checked right after the call, except where
 * a release has to wait for the event loop.
 */
#include "windows/BuiltInArt.h"
#include "windows/ManualWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace quibbler {
namespace {

using enum ManualLook;

// Page n is filled with its own grey, so the page shown tells which one it is.
QImage pageFor(int n, QSize size)
{
    QImage page(size, QImage::Format_RGB32);
    // Page 16 gets 160, so the sixteen greys stay distinct and within range.
    page.fill(QColor(10 * n, 10 * n, 10 * n));
    return page;
}

ManualSetup setupOfSize(int width, int height)
{
    ManualSetup setup;
    setup.width = width;
    setup.height = height;
    for (int n = 1; n <= kManualPageCount; ++n)
        setup.pages[static_cast<std::size_t>(n - 1)] = pageFor(n, {width, height});
    return setup;
}

void sendKey(QWidget& window, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&window, &event);
}

// Both halves are needed, since the window acts on the release; a press alone only shows the
// pressed look.
void tapKey(QWidget& window, Qt::Key key)
{
    sendKey(window, QEvent::KeyPress, key);
    sendKey(window, QEvent::KeyRelease, key);
}

// The pointer at a place in client coordinates, reported as the window system would:
// local and global positions that agree with where the window is now.
void sendMouse(QWidget& window, QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons held)
{
    // Taken at the time of sending, so the same client point gives another global one after the
    // window has moved: (50, 60) is (150, 160) with the window at (100, 100) and (180, 150) with
    // it at (130, 90).
    const QPointF global = QPointF(window.geometry().topLeft() + client);
    QMouseEvent event(type, QPointF(client), global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

void press(QWidget& window, QPoint client, Qt::MouseButton button = Qt::LeftButton)
{
    // A press reports its own button as held, a release no longer does, and a move names no button
    // and tells only which are held.
    sendMouse(window, QEvent::MouseButtonPress, client, button, button);
}

void release(QWidget& window, QPoint client, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(window, QEvent::MouseButtonRelease, client, button, Qt::NoButton);
}

void moveTo(QWidget& window, QPoint client, Qt::MouseButtons held = Qt::LeftButton)
{
    sendMouse(window, QEvent::MouseMove, client, Qt::NoButton, held);
}

class ManualViewer : public testing::Test {
protected:
    void SetUp() override { open(setupOfSize(250, 240)); }

    void open(ManualSetup setup)
    {
        // The copy must be made before the setup is moved into the window, because expectShowsPage
        // compares against it.
        setup_ = setup;
        form = std::make_unique<ManualWindow>(std::move(setup));
        form->showManual();
    }

    // Turns forward only: the page wanted must lie between the current one and the last, or the
    // check would fail or the loop would not end.
    void turnTo(int page)
    {
        while (form->currentPage() < page)
            tapKey(*form, Qt::Key_Right);
        ASSERT_EQ(form->currentPage(), page);
    }

    QPoint centreOf(ManualLook look) const { return form->lookBox(look).center(); }

    // The released look lies over the pressed one in the same box. An arrow that is available
    // shows both, one that is held down hides only the released look, and one with nowhere to go
    // hides both.
    void expectArrows(bool left, bool right) const
    {
        EXPECT_EQ(form->isLookShown(btn_left_down), left);
        EXPECT_EQ(form->isLookShown(btn_left_up), left);
        EXPECT_EQ(form->isLookShown(btn_right_down), right);
        EXPECT_EQ(form->isLookShown(btn_right_up), right);
    }

    void expectShowsPage(int page) const
    {
        EXPECT_EQ(form->currentPage(), page);
        EXPECT_EQ(form->shownPage(), setup_.pages[static_cast<std::size_t>(page - 1)]);
    }

    ManualSetup setup_;
    std::unique_ptr<ManualWindow> form;
};

TEST_F(ManualViewer, FirstOpeningShowsPageOneCentredWithoutLeftArrow)
{
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Manual"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->size(), QSize(250, 240));
    expectShowsPage(1);
    expectArrows(false, true);
    EXPECT_TRUE(form->isLookShown(btn_close_down));
    EXPECT_TRUE(form->isLookShown(btn_close_up));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form->pos(), screen.topLeft() + QPoint((screen.width() - 250) / 2, (screen.height() - 240) / 2));
}

TEST_F(ManualViewer, AWindowLargerThanTheScreenIsCentredNoFurtherThanItsCorner)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Plain centring would start at -101 / 2, which is -50, and put the left edge off the screen;
    // the column is held at the screen's edge while the row is centred as usual.
    open(setupOfSize(screen.width() + 101, 100));
    EXPECT_EQ(form->pos(), screen.topLeft() + QPoint(0, (screen.height() - 100) / 2));
}

TEST_F(ManualViewer, KeyReleasesTurnThroughEveryPageAndStopAtBothEnds)
{
    for (int page = 2; page <= kManualPageCount; ++page) {
        tapKey(*form, Qt::Key_Right);
        expectShowsPage(page);
        expectArrows(true, page < kManualPageCount);
    }
    tapKey(*form, Qt::Key_Right);
    expectShowsPage(16);
    expectArrows(true, false);

    for (int page = kManualPageCount - 1; page >= 1; --page) {
        tapKey(*form, Qt::Key_Left);
        expectShowsPage(page);
        expectArrows(page > 1, true);
    }
    tapKey(*form, Qt::Key_Left);
    expectShowsPage(1);
    expectArrows(false, true);
}

TEST_F(ManualViewer, ThePageTurnsWhenTheKeyIsReleasedNotWhenPressed)
{
    turnTo(5);
    sendKey(*form, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(form->currentPage(), 5);
    EXPECT_FALSE(form->isLookShown(btn_right_up));
    EXPECT_TRUE(form->isLookShown(btn_right_down));

    sendKey(*form, QEvent::KeyRelease, Qt::Key_Right);
    expectShowsPage(6);
    EXPECT_TRUE(form->isLookShown(btn_right_up));
}

TEST_F(ManualViewer, AHeldKeyRepeatsOnlyThePressedLook)
{
    struct Case {
        Qt::Key key;
        int from;
        int to;
        ManualLook released;
    };
    for (const Case& c : {Case{Qt::Key_Right, 5, 6, btn_right_up}, Case{Qt::Key_Left, 6, 5, btn_left_up}}) {
        SCOPED_TRACE(c.from);
        turnTo(c.from);
        sendKey(*form, QEvent::KeyPress, c.key);
        // A held key arrives as pairs of release and press marked as repeats. Those releases must
        // not turn the page, nor may the released look show in between.
        for (int repeat = 0; repeat < 5; ++repeat) {
            sendKey(*form, QEvent::KeyRelease, c.key, true);
            sendKey(*form, QEvent::KeyPress, c.key, true);
            EXPECT_EQ(form->currentPage(), c.from);
            EXPECT_FALSE(form->isLookShown(c.released));
        }
        sendKey(*form, QEvent::KeyRelease, c.key);
        EXPECT_EQ(form->currentPage(), c.to);
        EXPECT_TRUE(form->isLookShown(c.released));
    }
}

// Repeats the toolkit did not mark, because their presses came in a later batch: a
// release and a press at the same server time. Held, Right turns one page.
TEST_F(ManualViewer, AHeldKeyTurnsOnePageWhenItsRepeatsComeUnmarked)
{
    turnTo(5);
    auto send = [&](QEvent::Type type, unsigned long time) {
        QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(form.get(), &event);
    };
    send(QEvent::KeyPress, 5000);
    // Five pairs, at 5660, 5700, 5740, 5780 and 5820. Release and press of a pair share their
    // time, and that is all that tells them from real ones.
    for (unsigned long time = 5660; time <= 5820; time += 40) {
        send(QEvent::KeyRelease, time);
        send(QEvent::KeyPress, time);
        EXPECT_EQ(form->currentPage(), 5);
        EXPECT_FALSE(form->isLookShown(btn_right_up));
    }
    // No press with this time follows, so it is the real release. The window can know that only
    // once the waiting events are dealt with, hence the page is still 5 right after it.
    send(QEvent::KeyRelease, 5900);
    EXPECT_EQ(form->currentPage(), 5) << "the release waits for the event loop to be idle";
    QDeadlineTimer deadline(5000);
    // Runs the event loop in slices of 10 ms until the page turns, for about 5 seconds at most, so
    // a slow machine has time and a fast one hardly waits.
    while (form->currentPage() == 5 && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    expectShowsPage(6);
    EXPECT_TRUE(form->isLookShown(btn_right_up));
}

TEST_F(ManualViewer, OtherKeysDoNothing)
{
    turnTo(3);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_A}) {
        tapKey(*form, key);
        EXPECT_EQ(form->currentPage(), 3);
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(ManualViewer, AnArrowReleasedAwayFromItStillTurnsThePage)
{
    struct Case {
        ManualLook arrow;
        int from;
        int to;
    };
    for (const Case& c : {Case{btn_left_up, 3, 2}, Case{btn_right_up, 3, 4}}) {
        SCOPED_TRACE(c.to);
        turnTo(c.from);
        const QPoint where = form->pos();
        press(*form, centreOf(c.arrow));
        EXPECT_FALSE(form->isLookShown(c.arrow));
        EXPECT_EQ(form->currentPage(), c.from);

        moveTo(*form, {-60, 500});
        release(*form, {-60, 500});
        expectShowsPage(c.to);
        EXPECT_TRUE(form->isLookShown(c.arrow));
        EXPECT_EQ(form->pos(), where);  // a press on a button never drags
    }
}

TEST_F(ManualViewer, MixingMouseAndKeysNeverLeavesTheFirstOrLastPage)
{
    struct Case {
        int from;
        ManualLook arrow;
        Qt::Key key;
        int to;
    };
    // The key turns the page while the mouse still holds the arrow: from 2 to 1, where the Left
    // arrow disappears. The release must then not go on to page 0, nor in the second case to page
    // 17.
    for (const Case& c : {Case{2, btn_left_up, Qt::Key_Left, 1}, Case{15, btn_right_up, Qt::Key_Right, 16}}) {
        SCOPED_TRACE(c.to);
        turnTo(c.from);
        press(*form, centreOf(c.arrow));
        tapKey(*form, c.key);
        expectShowsPage(c.to);
        release(*form, centreOf(c.arrow));
        expectShowsPage(c.to);
        expectArrows(c.to != 1, c.to != 16);
    }
}

TEST_F(ManualViewer, OnlyTheLeftMouseButtonWorksTheButtons)
{
    turnTo(4);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (ManualLook look : {btn_left_up, btn_right_up, btn_close_up}) {
            press(*form, centreOf(look), button);
            EXPECT_TRUE(form->isLookShown(look));
            release(*form, centreOf(look), button);
        }
    }
    EXPECT_EQ(form->currentPage(), 4);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ManualViewer, EscapeClosesOnReleaseAndReopeningKeepsThePage)
{
    turnTo(7);
    sendKey(*form, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(form->isLookShown(btn_close_up));
    EXPECT_TRUE(form->isLookShown(btn_close_down));
    EXPECT_TRUE(form->isVisible());

    sendKey(*form, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());

    form->move(40, 30);
    form->showManual();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), QPoint(40, 30));  // centred the first time only
    expectShowsPage(7);
    expectArrows(true, true);
    EXPECT_TRUE(form->isLookShown(btn_close_up));
}

TEST_F(ManualViewer, TheCloseButtonClosesWhereverTheMouseIsReleased)
{
    press(*form, centreOf(btn_close_up));
    EXPECT_FALSE(form->isLookShown(btn_close_up));
    EXPECT_TRUE(form->isVisible());
    release(*form, {500, -20});
    EXPECT_FALSE(form->isVisible());
    form->showManual();
    EXPECT_TRUE(form->isLookShown(btn_close_up));
    EXPECT_EQ(form->currentPage(), 1);
}

TEST_F(ManualViewer, ClosingWhileAnArrowIsHeldDoesNotLeaveItPressed)
{
    // On the last page nothing would show the Left arrow's released look again.
    turnTo(16);
    press(*form, centreOf(btn_left_up));
    // Closes the window with the mouse button still down, so the arrow gets no release of its own.
    tapKey(*form, Qt::Key_Escape);
    ASSERT_FALSE(form->isVisible());

    form->showManual();
    expectShowsPage(16);
    expectArrows(true, false);
    // The press cut short must not disturb the next full click, which turns from 16 to 15.
    press(*form, centreOf(btn_left_up));
    release(*form, centreOf(btn_left_up));
    EXPECT_EQ(form->currentPage(), 15);
}

TEST_F(ManualViewer, TheLeftButtonDragsTheWindowByThePage)
{
    form->move(100, 100);
    press(*form, {50, 60});
    // The pointer moves by (30, -10), and the window follows from (100, 100) to (130, 90).
    moveTo(*form, {80, 50});
    EXPECT_EQ(form->pos(), QPoint(130, 90));
    // The pointer is now at (50, 60) of the moved window again; the drag goes on from there.
    moveTo(*form, {50 - 200, 60 - 300});
    EXPECT_EQ(form->pos(), QPoint(-70, -210));  // no limits, also off the screen
    release(*form, {50, 60});
    EXPECT_EQ(form->currentPage(), 1);

    moveTo(*form, {90, 90}, Qt::NoButton);
    EXPECT_EQ(form->pos(), QPoint(-70, -210));

    press(*form, {50, 60}, Qt::RightButton);
    moveTo(*form, {90, 90}, Qt::RightButton);
    release(*form, {90, 90}, Qt::RightButton);
    EXPECT_EQ(form->pos(), QPoint(-70, -210));
}

TEST_F(ManualViewer, APressWhereTheHiddenLeftArrowWouldBeBelongsToThePage)
{
    form->move(100, 100);
    const QPoint arrow = centreOf(btn_left_up);
    press(*form, arrow);
    // On page 1 the arrow is hidden, so the press grabs the page and the window moves 5 to the
    // right; an arrow would have kept it in place.
    moveTo(*form, arrow + QPoint(5, 0));
    release(*form, arrow + QPoint(5, 0));
    EXPECT_EQ(form->currentPage(), 1);
    EXPECT_EQ(form->pos(), QPoint(105, 100));
    expectArrows(false, true);
}

// ---- Built from "Config.ini" -----------------------------------------------------

class ManualFromConfig : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pages")));
    }

    // Ends in a slash because writePage puts the file name right behind it.
    QString pagesDir() const { return dir.filePath(QStringLiteral("pages")) + QLatin1Char('/'); }

    void writeConfig(const QByteArray& manualSection)
    {
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The manual's folder is always written, and the caller adds further keys, each ending in
        // a line break. The file closes on return, before a window reads it.
        file.write("[Manual]\r\nManualDir=" + pagesDir().toUtf8() + "\r\n" + manualSection);
    }

    void writePage(int n, QColor colour, QSize size)
    {
        QImage page(size, QImage::Format_RGB32);
        page.fill(colour);
        // Page 7 becomes 7.bmp. BMP keeps these colours exactly, so the tests can compare pixels.
        ASSERT_TRUE(page.save(pagesDir() + QStringLiteral("%1.bmp").arg(n), "BMP"));
    }

    QString configPath() const { return dir.filePath(QStringLiteral("Config.ini")); }

    QTemporaryDir dir;
};

TEST_F(ManualFromConfig, TheButtonsKeepTheirDistancesToTheEdges)
{
    struct Case {
        QByteArray keys;  // empty: no "Config.ini" at all
        QSize client;
        QPoint close, left, right;
    };
    // The buttons are 16 x 14 and stay 4 pixels from the nearest edges: with a width of 400 the
    // right ones start at 400 - 16 - 4 = 380, with a height of 300 the lower ones at 300 - 14 - 4
    // = 282. Without a file the window is 250 x 240, which gives 230 and 222.
    const Case cases[] = {
        {"ManualWidth=400\r\nManualHeight=300\r\n", {400, 300}, {380, 4}, {4, 282}, {380, 282}},
        {"", {250, 240}, {230, 4}, {4, 222}, {230, 222}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.width());
        if (c.keys.isEmpty())
            QFile::remove(configPath());
        else
            writeConfig(c.keys);
        ManualWindow form(configPath());
        EXPECT_EQ(form.size(), c.client);
        EXPECT_EQ(form.lookBox(btn_close_up), QRect(c.close, QSize(16, 14)));
        EXPECT_EQ(form.lookBox(btn_close_down), QRect(c.close, QSize(16, 14)));
        EXPECT_EQ(form.lookBox(btn_left_up), QRect(c.left, QSize(16, 14)));
        EXPECT_EQ(form.lookBox(btn_left_down), QRect(c.left, QSize(16, 14)));
        EXPECT_EQ(form.lookBox(btn_right_up), QRect(c.right, QSize(16, 14)));
        EXPECT_EQ(form.lookBox(btn_right_down), QRect(c.right, QSize(16, 14)));
    }
}

TEST_F(ManualFromConfig, AMissingPageShowsThePlaceholderInTheTopLeftCorner)
{
    writeConfig("ManualWidth=120\r\nManualHeight=80\r\n");
    // Page 7 alone gets no file. The blue part carries the page number, so the colour tells which
    // page is drawn.
    for (int n = 1; n <= kManualPageCount; ++n) {
        if (n != 7)
            writePage(n, QColor(0, 200, n), {120, 80});
    }
    ManualWindow form(configPath());
    form.showManual();
    while (form.currentPage() < 7)
        tapKey(form, Qt::Key_Right);

    const QImage shot = form.grab().toImage();
    // The placeholder is 10 x 10 at the corner: columns and rows up to 9 belong to it, 10 is
    // outside.
    EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 0, 0));    // red inside
    EXPECT_EQ(shot.pixel(9, 5), qRgb(0, 0, 0));      // the placeholder's own outline
    EXPECT_EQ(shot.pixel(5, 9), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(10, 5), qRgb(255, 255, 255)); // then the window's white
    EXPECT_EQ(shot.pixel(60, 40), qRgb(255, 255, 255));

    // The page after the gap is drawn as usual, and its blue of 8 shows that no page number was
    // shifted.
    tapKey(form, Qt::Key_Right);
    EXPECT_EQ(form.grab().toImage().pixel(60, 40), qRgb(0, 200, 8));
}

// ---- What the window draws ----------------------------------------------------------

QImage part(const QImage& shot, QRect box)
{
    // Brings the cut-out to the format that opaque gives the expected picture, so that the
    // comparison is about pixels and not about format or alpha.
    return shot.copy(box).convertToFormat(QImage::Format_RGB32);
}

QImage opaque(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32);
}

TEST_F(ManualViewer, DrawsThePageTheOutlineAndTheButtonLooks)
{
    open(setupOfSize(250, 240));
    turnTo(2);
    sendKey(*form, QEvent::KeyPress, Qt::Key_Right);
    const QImage shot = form->grab().toImage();

    const QRgb grey = qRgb(20, 20, 20);  // page 2
    EXPECT_EQ(shot.pixel(125, 120), grey);
    EXPECT_EQ(shot.pixel(1, 1), grey);
    for (QPoint edge : {QPoint(0, 0), QPoint(125, 0), QPoint(249, 120), QPoint(125, 239), QPoint(0, 120)})
        EXPECT_EQ(shot.pixel(edge), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();

    EXPECT_EQ(part(shot, form->lookBox(btn_left_up)), opaque(art::manualButton(art::ManualGlyph::Left, false)));
    EXPECT_EQ(part(shot, form->lookBox(btn_right_up)), opaque(art::manualButton(art::ManualGlyph::Right, true)));
    EXPECT_EQ(part(shot, form->lookBox(btn_close_up)), opaque(art::manualButton(art::ManualGlyph::Close, false)));
}

TEST_F(ManualViewer, APageSmallerThanTheWindowIsCutNowhereAndLeavesWhite)
{
    ManualSetup setup = setupOfSize(250, 240);
    // This is page 1. It is 50 pixels wider than the window and 140 pixels shorter.
    setup.pages[0] = pageFor(1, {300, 100});  // wider, lower
    open(std::move(setup));
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(250, 240));
    EXPECT_EQ(shot.pixel(200, 50), qRgb(10, 10, 10));
    // Below the page's 100 rows the white background shows, so the page is not stretched to the
    // window.
    EXPECT_EQ(shot.pixel(200, 150), qRgb(255, 255, 255));
}

} // namespace
} // namespace quibbler
