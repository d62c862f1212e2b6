// The start dialog: the stored choices, the Play-button rule, the automatic
// confirmation, Enter, 1 and Escape, and the sound-failure path.

#include "ShellFixture.h"
#include "windows/StartDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quibbler {
namespace {

using test::ShellFixture;

// Drives the start dialog with Qt events and checks the result in the dialog, on the simulator's
// panel and in the stored settings. The tests fill the settings through ShellFixture and call
// create() before they construct StartDialog, because its constructor already acts on the stored
// choices and may finish without showing. press delivers a key straight to one widget, so it has
// been handled when the call returns, and the widget needs no focus. endRequested runs the event
// loop, so it comes last in a test.
void press(QWidget& w, int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(&w, &event);
}

// True when the application was asked to end: its event loop then ends at once.
bool endRequested()
{
    // Stays false when a quit already waiting ends the loop before the timer fires. With no quit,
    // the timer ends the loop after 300 ms, so a negative answer costs that long.
    bool timedOut = false;
    QTimer::singleShot(300, qApp, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    QApplication::exec();
    return !timedOut;
}

// Needs a dialog that has shown: one that confirmed itself unseen has no list, and the null result
// would be dereferenced here.
QComboBox& driverList(StartDialog& s) { return *s.findChild<QComboBox*>(); }

TEST(StartDialog, FirstRunWaitsForADriverBeforePlay)
{
    ShellFixture f;
    f.create();
    StartDialog splash(f.simulator(), f.showDevice());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.windowTitle(), QLatin1String("About this game..."));
    EXPECT_EQ(splash.size(), QSize(460, 420));
    EXPECT_EQ(driverList(splash).currentIndex(), -1);
    EXPECT_FALSE(splash.playEnabled());
    EXPECT_TRUE(splash.splashTicked());
    // Both keys for Play are tried while nothing is selected; neither may close the dialog, change
    // the device's mode or light the panel.
    press(splash, Qt::Key_Return);
    press(splash, Qt::Key_1, "1");
    EXPECT_TRUE(splash.isVisible()) << "no Play without a driver";
    EXPECT_EQ(f.state().DeviceMode, mode::kAllSegments);
    EXPECT_FALSE(f.simulator().panel().visible(Id::im_panel_bell));

    driverList(splash).setCurrentIndex(2);  // "(no sound)"
    EXPECT_TRUE(splash.playEnabled());
    press(splash, Qt::Key_1, "1", Qt::KeypadModifier);  // the keypad's 1 is not the digit key
    EXPECT_TRUE(splash.isVisible());
    press(splash, Qt::Key_1, "1");
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(f.simulator().panel().visible(Id::im_panel_bell)) << "the device is on";
    EXPECT_FALSE(f.state().SoundEnabled);
    // The driver is stored as its index in the list, here 2, and the box, ticked by default, as 1.
    EXPECT_EQ(f.stored("SoundMode"), QLatin1String("2"));
    EXPECT_EQ(f.stored("SplashScreen"), QLatin1String("1"));
    EXPECT_TRUE(f.window().menuAction(MenuItem::pm_11_splashscreen)->isChecked());
    EXPECT_EQ(f.window().pos(), QPoint(0, 0)) << "placed";
}

TEST(StartDialog, StoredChoicesSelectAndMayConfirmItUnseen)
{
    // SplashScreen=0 is not enough to skip the dialog; SoundMode must also name an entry of the
    // list. 5, -1 and "two" select nothing, so the dialog shows with index -1 and Play disabled.
    // With SoundMode=0 and SplashScreen=1 it shows with entry 0 already selected.
    const struct {
        const char* settings;
        bool confirmed;
        int selected;
    } cases[] = {
        {"SoundMode=2\nSplashScreen=0\n", true, 2},
        {"SoundMode=0\nSplashScreen=1\n", false, 0},
        {"SoundMode=5\nSplashScreen=0\n", false, -1},
        {"SoundMode=-1\nSplashScreen=0\n", false, -1},
        {"SoundMode=two\nSplashScreen=0\n", false, -1},
    };
    for (const auto& c : cases) {
        ShellFixture f(QByteArray("[General]\n") + c.settings);
        f.create();
        StartDialog splash(f.simulator(), f.showDevice());
        if (c.confirmed)  // unseen: Play took the stored driver, and no controls were made
            EXPECT_EQ(f.stored("SoundMode"), QString::number(c.selected)) << c.settings;
        else
            EXPECT_EQ(driverList(splash).currentIndex(), c.selected) << c.settings;
        EXPECT_EQ(splash.isVisible(), !c.confirmed) << c.settings;
        // The main window's first activation brings back only a dialog that showed.
        f.window().setStartDialogShower([&splash] { splash.showAgain(); });
        // Sent by hand, so the first activation happens at a known point and does not depend on a
        // window manager. It uses up the pending start dialog in every row, also where there is
        // nothing to bring back.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f.window(), &activate);
        EXPECT_FALSE(f.window().startDialogPending()) << c.settings;
        EXPECT_EQ(splash.isVisible(), !c.confirmed) << c.settings;
        EXPECT_EQ(f.simulator().panel().visible(Id::im_panel_bell), c.confirmed) << c.settings;
        EXPECT_EQ(splash.playEnabled(), c.selected >= 0) << c.settings;
    }
}

TEST(StartDialog, UntickedBoxIsStoredAndUnticksTheMenuItem)
{
    ShellFixture f("[General]\nSoundMode=2\n");
    f.create();
    StartDialog splash(f.simulator(), f.showDevice());
    splash.findChild<QCheckBox*>()->setChecked(false);
    // Key_Enter is the keypad's Enter and Key_Return the main one; Play accepts either.
    press(splash, Qt::Key_Enter);
    EXPECT_EQ(f.stored("SplashScreen"), QLatin1String("0"));
    EXPECT_FALSE(f.window().menuAction(MenuItem::pm_11_splashscreen)->isChecked());
}

TEST(StartDialog, EscapeEndsTheProgramWithoutStoringAnything)
{
    ShellFixture f("[General]\nSoundMode=1\n");
    f.create();
    StartDialog splash(f.simulator(), f.showDevice());
    // Taken after the dialog is built, so the comparison covers only what Escape does.
    const QByteArray before = f.settings().content();
    // The key goes to the driver list, not to the dialog, as it would with the focus on that
    // control.
    press(*splash.findChild<QComboBox*>(), Qt::Key_Escape);
    EXPECT_TRUE(endRequested());
    EXPECT_EQ(f.settings().content(), before);
}

TEST(StartDialog, MissingGameoverSoundShowsTheErrorAndForgetsTheDriver)
{
    // SDL's dummy driver opens without sound hardware, so the missing sound file is what fails,
    // also on a machine with no audio device.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir noSounds;  // the working directory has no Sound folder
    const QString home = QDir::currentPath();
    // Must come before the dialog is built: SoundMode=0 with SplashScreen=0 makes the constructor
    // press Play itself, and the sounds are looked for then. The old directory is restored
    // straight afterwards.
    QDir::setCurrent(noSounds.path());
    ShellFixture f("[General]\nSoundMode=0\nSplashScreen=0\n");
    f.create();
    QString message;
    // Queued before the dialog is built because the error box runs its own event loop inside the
    // constructor. The timer fires in that loop, collects the text and closes the box; without it
    // the constructor would not return.
    QTimer::singleShot(0, qApp, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            for (QLabel* l : box->findChildren<QLabel*>())
                message += l->text();
            box->close();
        }
    });
    StartDialog splash(f.simulator(), f.showDevice());
    QDir::setCurrent(home);
    EXPECT_TRUE(message.contains(QLatin1String("Sound folder unproperly installed. Please reinstall the game.")));
    // With -1 and 1 stored, the next start shows the dialog with no driver selected and does not
    // run into the same failure unseen.
    EXPECT_EQ(f.stored("SoundMode"), QLatin1String("-1"));
    EXPECT_EQ(f.stored("SplashScreen"), QLatin1String("1"));
    EXPECT_FALSE(f.simulator().panel().visible(Id::im_panel_bell)) << "the device never switches on";
    EXPECT_TRUE(endRequested());
}

// The dialog handles every key itself, also while its list is dropped down.
TEST(StartDialog, KeysOnTheOpenListAreTheDialogs)
{
    const struct {
        const char* what;
        Qt::Key key;
        const char* text;
        bool played;
        bool ended;
    } cases[] = {
        {"Escape quits", Qt::Key_Escape, "", false, true},
        {"Enter plays", Qt::Key_Return, "", true, false},
        {"1 plays", Qt::Key_1, "1", true, false},
    };
    for (const auto& c : cases) {
        ShellFixture f("[General]\nSoundMode=2\n");
        f.create();
        StartDialog splash(f.simulator(), f.showDevice());
        driverList(splash).showPopup();
        ASSERT_TRUE(driverList(splash).view()->isVisible());
        // Sent to the list's view, which is where keys arrive while the list is dropped down.
        QTest::keyClick(driverList(splash).view(), c.key, Qt::NoModifier);
        EXPECT_EQ(splash.isVisible(), !c.played) << c.what;
        EXPECT_EQ(f.simulator().panel().visible(Id::im_panel_bell), c.played) << c.what;
        if (c.played) {
            EXPECT_FALSE(driverList(splash).view()->isVisible()) << c.what;
        }
        // This is the simulator's own flag, not the helper above, so no event loop runs and rows
        // that do not quit cost no waiting.
        EXPECT_EQ(f.simulator().endRequested(), c.ended) << c.what;
        driverList(splash).hidePopup();
    }
}

// A click is a left press and a release over the same control.
TEST(StartDialog, PlayAndTheTipJarRunOnlyWhenReleasedOverThem)
{
    // Release points are in the control's own coordinates: {-10, 15} lies to the left of the
    // button and {50, 45} below it. The press is at (20, 7) in every row, so only the release
    // decides.
    const struct {
        const char* control;
        QPoint release;
        bool runs;
    } cases[] = {
        {"btn_play", {50, 15}, true},
        {"btn_play", {50, 45}, false},
        {"btn_play", {-10, 15}, false},
        {"btn_tipjar", {50, 15}, true},
        {"btn_tipjar", {120, 15}, false},
        {"la_website_2", {20, 7}, true},
        {"la_website_2", {20, 30}, false},
    };
    for (const auto& c : cases) {
        ShellFixture f("[General]\nSoundMode=2\n");
        f.create();
        StartDialog splash(f.simulator(), f.showDevice());
        QList<QUrl> opened;
        // Replaces the opening of links with a recorder, so no browser starts and a click shows as
        // an entry in the list.
        splash.openUrl = [&opened](const QUrl& url) { opened << url; };
        auto* control = splash.findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        // Both events go to the same control, as Qt keeps sending the mouse to the widget that was
        // pressed until the button is released.
        QTest::mousePress(control, Qt::LeftButton, {}, {20, 7});
        QTest::mouseRelease(control, Qt::LeftButton, {}, c.release);
        // Play shows by the dialog closing, the other two controls by an address having been
        // recorded.
        const bool ran = QLatin1String(c.control) == QLatin1String("btn_play") ? !splash.isVisible()
                                                                              : !opened.isEmpty();
        EXPECT_EQ(ran, c.runs) << c.control << " released at " << c.release.x() << "," << c.release.y();
    }
}

// The window manager's close and minimise, offered by some whatever the dialog asks.
TEST(StartDialog, TheWindowManagersCloseQuitsAndItsMinimiseIsUndone)
{
    ShellFixture f("[General]\nSoundMode=2\n");
    f.create();
    StartDialog splash(f.simulator(), f.showDevice());
    splash.setWindowState(Qt::WindowMinimized);
    // Lets waiting events run before the state is read, so an undo that is not immediate counts
    // too.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_FALSE(splash.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(f.simulator().endRequested());

    QCloseEvent close;
    QApplication::sendEvent(&splash, &close);  // as the window manager's close request arrives
    // The flag is read first; the helper then runs the loop to see that the quit really reaches
    // the application.
    EXPECT_TRUE(f.simulator().endRequested());
    EXPECT_TRUE(endRequested());
}

// The main window is not on the screen before Play, so the dark device takes no
// input whatever a window manager does with mapped windows; Play puts it on the
// screen, in front, with the keyboard.
TEST(StartDialog, TheMainWindowIsMappedOnlyByPlay)
{
    ShellFixture f("[General]\nSoundMode=2\n");
    f.create();
    StartDialog splash(f.simulator(), f.showDevice());
    EXPECT_FALSE(f.window().isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&splash));
    press(splash, Qt::Key_Return);
    // Visible as soon as the key is handled, while becoming active takes an answer from the window
    // system, hence the wait on the next line.
    EXPECT_TRUE(f.window().isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f.window()));
}

} // namespace
} // namespace quibbler
