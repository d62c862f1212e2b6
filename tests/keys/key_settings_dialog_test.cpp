// The key settings dialog: duplicate marking, accept, cancel and the main window's
// input while it is open.

#include "settings/Settings.h"
#include "windows/KeySettingsDialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quibbler {
namespace {

// Works the key settings dialog through its own widgets and checks what reaches the outside: the
// bindings it edits, a writer that records in memory, and a callback that receives the rebuilt
// button hints. Tests pick entries in the five lists and then accept or cancel; accepting updates
// all three, cancelling leaves them alone. The main window is disabled while the dialog is open
// and enabled again once it closes. The form outlives a closing, so its selections are still there
// at the next opening.
struct RecordingWriter final : SettingsWriter {
    // Keeps the writes in call order, repeats included, so a test can compare the exact sequence.
    std::vector<std::pair<std::string, std::int32_t>> writes;
    // Building a std::string copies the name, so the record does not depend on the caller's
    // buffer.
    void writeInteger(std::string_view name, std::int32_t value) override { writes.emplace_back(name, value); }
};

const QColor kWhite{255, 255, 255};
const QColor kRed{255, 0, 0};

KeyBindings firstRunBindings()
{
    KeyBindings bindings;
    for (int n = 1; n <= kBindingCount; ++n) {
        // kDefaultChoices is indexed by the binding number itself, so there is no n - 1 here.
        bindings[n].choice = kDefaultChoices[static_cast<std::size_t>(n)];
        // Derives the key code from the choice just set, so the choice must come first.
        AssignWord(n, bindings[n]);
    }
    return bindings;
}

class KeySettingsDialogTest : public ::testing::Test {
protected:
    KeySettingsDialogTest()
    {
        mainWindow.resize(200, 100);
        // Shown like a real main window, so that tests can watch it being disabled, enabled and
        // minimised.
        mainWindow.show();
        form.ensureBuilt();  // as at its first showing, so the lists can be worked beforehand
    }

    // Finds the widget by object name, cb_1 to cb_5, and dereferences the result, so the form must
    // be built first and the names must stay as they are.
    QComboBox& list(int n) { return *form.findChild<QComboBox*>(QStringLiteral("cb_%1").arg(n)); }
    QLabel& name(int n) { return *form.findChild<QLabel*>(QStringLiteral("la_%1").arg(n)); }
    QPushButton& acceptButton() { return *form.findChild<QPushButton*>(QStringLiteral("btn_accept")); }
    // The label beside a list carries the duplicate mark, and it is read from the label's text
    // colour.
    QColor colourOf(int n) { return name(n).palette().color(QPalette::WindowText); }

    std::vector<QColor> colours()
    {
        std::vector<QColor> result;
        for (int n = 1; n <= kBindingCount; ++n)
            result.push_back(colourOf(n));
        return result;
    }

    // Chooses list n's key by its choice number, as a user picking an item does.
    void choose(int n, int choice) { list(n).setCurrentIndex(choice - 1); }

    // Sends the key to the widget with the focus, as a keyboard would, or to the form when nothing
    // has it. The dialog therefore has to react whichever of its widgets receives the key.
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, key); }

    KeyBindings bindings = firstRunBindings();
    RecordingWriter store;
    QWidget mainWindow;
    // Empty until the callback runs, which lets a test tell "no hints sent" from any hints
    // received.
    std::optional<ButtonHints> hints;
    // Declared last because it works on the members above: they are constructed before the form
    // and destroyed after it.
    KeySettingsDialog form{bindings, store, &mainWindow, [this](const ButtonHints& h) { hints = h; }};
};

TEST_F(KeySettingsDialogTest, ShowsTheBindingsAtCreation)
{
    EXPECT_EQ(list(1).count(), 44);
    EXPECT_EQ(list(1).currentText(), "1");
    EXPECT_EQ(list(3).currentText(), "3");
    EXPECT_EQ(list(4).currentText(), "<LEFT ARROW>");
    // Items count from 0 and choices from 1, so item 43 is choice 44.
    EXPECT_EQ(list(5).itemText(43), "<SPACEBAR>");
    EXPECT_EQ(colours(), std::vector<QColor>(5, kWhite));
    EXPECT_TRUE(acceptButton().isEnabled());
    // Building the form ahead of time must not show it.
    EXPECT_FALSE(form.isVisible());
}

TEST_F(KeySettingsDialogTest, DuplicateKeysTurnRedAndCannotBeAccepted)
{
    form.openCentred();
    choose(3, 2); // Time gets Game A's key "1"
    // Both lists that share a key are marked, not only the one changed last.
    EXPECT_EQ(colours(), (std::vector<QColor>{kRed, kWhite, kRed, kWhite, kWhite}));
    EXPECT_FALSE(acceptButton().isEnabled());
    EXPECT_TRUE(form.CheckKeys());

    // Return must not get round the disabled button: the dialog stays open and neither the store
    // nor the hints are touched.
    press(Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(store.writes.empty());
    EXPECT_FALSE(hints.has_value());

    // Giving list 3 its own key back also clears the mark on list 1, though list 1 itself was not
    // touched.
    choose(3, 4);
    EXPECT_EQ(colours(), std::vector<QColor>(5, kWhite));
    EXPECT_TRUE(acceptButton().isEnabled());
    EXPECT_FALSE(form.CheckKeys());

    // List 5 already has choice 40 by default, so three lists now share it and all three must be
    // red.
    choose(2, 40); // three lists on the right arrow
    choose(4, 40);
    EXPECT_EQ(colours(), (std::vector<QColor>{kWhite, kRed, kWhite, kRed, kRed}));
    EXPECT_FALSE(acceptButton().isEnabled());
}

// The style caches the pieces it draws a list with (its drop-down arrow) by the
// palette it is given: a list painted again, however often, must come with the same
// palette, or every paint adds new pieces to the pixmap cache that are never used again.
TEST_F(KeySettingsDialogTest, TheListsArePaintedWithTheSamePaletteEveryTime)
{
    // A style that notes the palette of each drop-down arrow it is asked to draw and leaves the
    // drawing to the base style.
    struct PaletteSpy final : QProxyStyle {
        using QProxyStyle::QProxyStyle;
        // drawPrimitive() is const, so the record has to be mutable.
        mutable std::set<qint64> palettes;
        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override
        {
            // The cache key identifies a palette's contents as held in memory; a palette made anew
            // for each paint would add a new key each time.
            if (element == PE_IndicatorArrowDown)
                palettes.insert(option->palette.cacheKey());
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    };
    // The proxy style takes ownership of the Fusion style passed to it.
    PaletteSpy spy(QStyleFactory::create(QStringLiteral("Fusion")));
    form.openCentred();
    list(1).setStyle(&spy);  // beneath the list's own style sheet
    // grab() renders the widget at once, so the paint has happened before the set is read.
    list(1).grab();
    const std::set<qint64> once = spy.palettes;
    EXPECT_EQ(once.size(), 1U);
    for (int round = 0; round < 10; ++round) {
        // Choice 2 is list 1's key, so even rounds mark list 1 as a duplicate and odd rounds clear
        // it. The mark must not give the list itself another palette.
        choose(3, round % 2 == 0 ? 2 : 4);  // marked as a duplicate and unmarked again
        list(1).grab();
    }
    EXPECT_EQ(spy.palettes, once);
    // setStyle() does not take ownership and the form outlives this local spy, so the list has to
    // let go of it before the test returns.
    list(1).setStyle(nullptr);
}

enum class AcceptBy { Click, Enter };

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class KeySettingsDialogAcceptTest : public KeySettingsDialogTest, public ::testing::WithParamInterface<AcceptBy> {};

TEST_P(KeySettingsDialogAcceptTest, StoresTheChoicesAndRebuildsTheHints)
{
    form.openCentred();
    ASSERT_FALSE(mainWindow.isEnabled());
    // Neither 44 nor 11 is a default choice, so no duplicate arises and the dialog can be
    // accepted.
    choose(4, 44);
    choose(1, 11);

    if (GetParam() == AcceptBy::Click)
        QTest::mouseClick(&acceptButton(), Qt::LeftButton);
    else
        press(Qt::Key_Enter);

    // All five choices are written in binding order, the three unchanged ones too.
    const std::vector<std::pair<std::string, std::int32_t>> expected{
        {"Key1", 11}, {"Key2", 3}, {"Key3", 4}, {"Key4", 44}, {"Key5", 40}};
    EXPECT_EQ(store.writes, expected);
    EXPECT_EQ(bindings[1].choice, 11);
    // The code must follow the choice: choice 11 is the letter A with code 65. With the choice
    // alone updated, the old key would go on working the button.
    EXPECT_EQ(bindings[1].code, 65);
    EXPECT_EQ(bindings[4].choice, 44);
    EXPECT_EQ(bindings[4].code, 32);
    ASSERT_TRUE(hints.has_value());
    EXPECT_EQ((*hints)[0].text, "click or press 'A' to start game A");
    EXPECT_EQ((*hints)[4].text, "click or press 'spacebar'");
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, KeySettingsDialogAcceptTest, ::testing::Values(AcceptBy::Click, AcceptBy::Enter));

TEST_F(KeySettingsDialogTest, AcceptingTheDefaultsStoresThemAgain)
{
    form.openCentred();
    QTest::mouseClick(&acceptButton(), Qt::LeftButton);

    const std::vector<std::pair<std::string, std::int32_t>> expected{
        {"Key1", 2}, {"Key2", 3}, {"Key3", 4}, {"Key4", 39}, {"Key5", 40}};
    // Accepting writes and rebuilds the hints even when nothing was changed.
    EXPECT_EQ(store.writes, expected);
    ASSERT_TRUE(hints.has_value());
    EXPECT_EQ((*hints)[0].text, "click or press '1' to start game A");
}

TEST_F(KeySettingsDialogTest, EscapeCancelsButTheSelectionStaysForTheNextOpening)
{
    form.openCentred();
    choose(3, 2); // a duplicate, marked red
    choose(5, 44);
    press(Qt::Key_Escape);

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(store.writes.empty());
    EXPECT_FALSE(hints.has_value());
    // The lists now show other keys, but the bindings keep both choice and code, since a selection
    // reaches them only on accepting.
    EXPECT_EQ(bindings[3].choice, 4);
    EXPECT_EQ(bindings[5].choice, 40);
    EXPECT_EQ(bindings[5].code, 39);

    form.openCentred();
    EXPECT_FALSE(mainWindow.isEnabled());
    // The lists are not refilled from the bindings: list 3 still shows "1" (choice 2) although
    // bindings[3].choice is 4. The duplicate mark and the disabled button come back with it.
    EXPECT_EQ(list(3).currentText(), "1");
    EXPECT_EQ(list(5).currentText(), "<SPACEBAR>");
    EXPECT_EQ(colourOf(3), kRed);
    EXPECT_FALSE(acceptButton().isEnabled());
}

// The dialog handles Enter and Escape whatever has the focus, an open list too.
TEST_F(KeySettingsDialogTest, EnterAndEscapeOnAnOpenListAreTheDialogs)
{
    // For each key: whether two lists share a key beforehand, whether the choices are then stored,
    // and whether the dialog stays open.
    const struct {
        const char* what;
        Qt::Key key;
        bool duplicate;
        bool stored;
        bool open;
    } cases[] = {
        {"Escape cancels", Qt::Key_Escape, false, false, false},
        {"Enter accepts", Qt::Key_Return, false, true, false},
        {"Enter with a duplicate does nothing", Qt::Key_Return, true, false, true},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all rounds, so writes from the Enter case would otherwise count
        // for the next one.
        store.writes.clear();
        // Choice 3 is list 2's default key and so makes a duplicate; choice 2 is list 1's own
        // default.
        choose(1, c.duplicate ? 3 : 2);
        form.openCentred();
        list(2).showPopup();
        ASSERT_TRUE(list(2).view()->isVisible());

        // The key goes to the open list's view, which would normally use Enter and Escape itself
        // to pick an entry or close the list.
        QTest::keyClick(list(2).view(), c.key);
        EXPECT_EQ(form.isVisible(), c.open) << c.what;
        EXPECT_EQ(!store.writes.empty(), c.stored) << c.what;
        EXPECT_EQ(mainWindow.isEnabled(), !c.open) << c.what;
        if (!c.open) {
            EXPECT_FALSE(list(2).view()->isVisible()) << c.what;
        }
        // Closes whatever a case left open, such as the dialog that refused Enter, before another
        // round begins.
        list(2).hidePopup();
        QTest::keyClick(&form, Qt::Key_Escape);
    }
}

// A window manager that offers a minimise box anyway: the minimise is undone, for
// the dialog and for the main window it took along.
TEST_F(KeySettingsDialogTest, AMinimiseIsUndone)
{
    form.openCentred();
    mainWindow.setWindowState(Qt::WindowMinimized);
    form.setWindowState(Qt::WindowMinimized);
    // Runs the event loop, so that work queued in answer to the state change is done before the
    // states are checked.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(mainWindow.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(form.isVisible());
    // Undoing the minimise must not count as closing, which would have enabled the main window.
    EXPECT_FALSE(mainWindow.isEnabled()) << "still open";
}

TEST_F(KeySettingsDialogTest, ClosingTheWindowCancels)
{
    form.openCentred();
    choose(1, 20);
    form.close();

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(store.writes.empty());
    // Closing the window drops the selection just as Escape does: the binding keeps choice 2, not
    // 20.
    EXPECT_EQ(bindings[1].choice, 2);
}

TEST_F(KeySettingsDialogTest, FocusGoesToTheFirstListWheneverTheDialogBecomesActive)
{
    form.openCentred();
    // Activation comes from the window system some time after the call, so the focus is checked
    // only once the form is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), &list(1));

    // Qt gives a window its last focus widget back when it becomes active again. Leaving from list
    // 4 shows that the dialog overrides this and returns to list 1.
    list(4).setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), &list(1));

    // Tab walks the lists in binding order, then reaches the button.
    std::vector<QString> order;
    // Six steps cover the other four lists, the button and the wrap back to cb_1. Each Tab goes to
    // the widget focused by the one before.
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        order.push_back(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(order, (std::vector<QString>{"cb_2", "cb_3", "cb_4", "cb_5", "btn_accept", "cb_1"}));
}

TEST_F(KeySettingsDialogTest, OpensCentredOnTheScreen)
{
    form.openCentred();
    const QRect screen = form.screen()->availableGeometry();
    // Compares the centre of the whole frame, title bar included, with that of the screen area
    // left free by panels, within 8 pixels across and 16 down.
    EXPECT_LE(std::abs(form.frameGeometry().center().x() - screen.center().x()), 8);
    EXPECT_LE(std::abs(form.frameGeometry().center().y() - screen.center().y()), 16);
    EXPECT_EQ(form.size(), QSize(448, 163));
    EXPECT_EQ(form.windowTitle(), "Key settings");
}

} // namespace
} // namespace quibbler
