/*
 * Drives an AboutWindow with made-up mouse and key events and checks its look, its labels, its
 * links and the ways it closes. The fixture builds and shows a new window for each test and hands
 * it a callback in place of the shell, which records the address in opened and answers with
 * shellAnswer. Labels are found by object name, and events go straight to the label or the window,
 * so neither focus nor a real pointer matters.
 */
#include "base/Identity.h"
#include "windows/AboutWindow.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quibbler {
namespace {

class AboutWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<AboutWindow>([this](const QUrl& url) {
            opened.push_back(url);
            // Read at the time of the call, so a test can change the answer after the window is
            // built.
            return shellAnswer;
        });
        form->showAbout();
    }

    QLabel* label(const char* name) const { return form->findChild<QLabel*>(QLatin1String(name)); }

    // Sends the event straight to the target, even when the point lies outside it, as a release
    // does while a pressed widget holds the mouse. The global point is computed from the same
    // place so that both agree, and a release reports no button as still held.
    void mouseOn(QLabel* target, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    void sendKey(Qt::Key key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &up);
    }

    std::vector<QUrl> opened;
    bool shellAnswer = true;
    // Declared last and so destroyed first: its callback uses the two members above.
    std::unique_ptr<AboutWindow> form;
};

TEST_F(AboutWindowTest, IsAFixedDarkBlueDialogAboveTheOthers)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("About the author..."));
    EXPECT_EQ(form->size(), QSize(397, 176));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Plain background: the labels end before column 380 and row 167.
    EXPECT_EQ(form->grab().toImage().pixel(390, 170), qRgb(8, 41, 82));

    const QLabel* picture = label("im_picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(8, 8, 116, 160));
}

TEST_F(AboutWindowTest, LabelsStandWhereTheLayoutPutsThem)
{
    enum Look { Caption, Value, Hobby, Link };
    struct Row {
        const char* name;
        QString text;
        QRect box;  // an empty size: as wide and high as its text
        Look look;
    };
    using namespace identity;
    // Captions start at column 132 and values at 212, with rows 24 pixels apart.
    const Row rows[] = {
        {"la_name_1", "Name:", {132, 8, 72, 14}, Caption},
        {"la_name_2", kMakerName, {212, 8, 147, 14}, Value},
        {"la_birthplace_1", "Birthplace:", {132, 32, 72, 14}, Caption},
        {"la_birthplace_2", kMakerBirthplace, {212, 32, 101, 14}, Value},
        {"la_birthdate_1", "Birth date:", {132, 56, 72, 14}, Caption},
        {"la_birthdate_2", kMakerBirthdate, {212, 56, 101, 14}, Value},
        {"la_job_1", "Occupation:", {132, 80, 72, 14}, Caption},
        {"la_job_2", kMakerOccupation, {212, 80, 133, 14}, Value},
        {"la_hobby_1", "Hobby:", {132, 104, 0, 0}, Caption},
        {"la_hobby_2", kMakerHobby, {212, 104, 93, 14}, Hobby},
        {"la_website_1", "Website:", {132, 128, 0, 0}, Caption},
        {"la_website_2", kWebsiteText, {212, 128, 168, 15}, Link},
        {"la_email_1", "Email:", {132, 152, 0, 0}, Caption},
        {"la_email_2", kEmail, {212, 152, 168, 15}, Link},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QLabel* shown = label(row.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), row.text);
        EXPECT_FALSE(shown->autoFillBackground());

        const QFont font = shown->font();
        const QFontMetrics metrics(font);
        // A zero size marks a label that fits itself to its text. Its exact width depends on the
        // installed font, so only the position and a lower limit are checked.
        if (row.box.isEmpty()) {
            EXPECT_EQ(shown->pos(), row.box.topLeft());
            EXPECT_GE(shown->width(), metrics.horizontalAdvance(row.text));
        } else {
            EXPECT_EQ(shown->geometry(), row.box);
            // Nothing of a value is cut off at its label's right edge.
            EXPECT_LE(metrics.horizontalAdvance(row.text), row.box.width());
        }

        // Compares the families the system really uses, so the test also holds where another font
        // stands in for Arial.
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
        EXPECT_EQ(font.pixelSize(), row.look == Link ? 12 : 11);
        EXPECT_EQ(font.bold(), row.look != Caption);
        EXPECT_EQ(font.italic(), row.look == Hobby);
        EXPECT_EQ(font.underline(), row.look == Link);
        EXPECT_EQ(shown->palette().color(QPalette::WindowText),
                  row.look == Link ? QColor(255, 255, 0) : QColor(255, 255, 255));
        EXPECT_EQ(shown->cursor().shape(), row.look == Link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

TEST_F(AboutWindowTest, EachLinkAsksTheShellOnceAndClosesTheWindowWhateverItAnswers)
{
    struct Case {
        const char* link;
        QUrl url;
        bool shellAnswer;
    };
    // Each link is tried with the shell succeeding and failing. The first two rows spell the
    // address out and the last two take it from identity, so a changed constant fails the first
    // pair.
    const Case cases[] = {
        {"la_website_2", QUrl(QStringLiteral("http://www.example.org/sim/")), true},
        {"la_email_2", QUrl(QStringLiteral("mailto:quibbler@example.org")), true},
        {"la_website_2", QUrl(identity::kWebsiteUrl), false},
        {"la_email_2", QUrl(QStringLiteral("mailto:") + identity::kEmail), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        shellAnswer = c.shellAnswer;
        form->showAbout();
        QLabel* link = label(c.link);
        mouseOn(link, QEvent::MouseButtonPress, {5, 5});
        EXPECT_TRUE(opened.empty());
        // One pixel further but still on the label, so this counts as a click.
        mouseOn(link, QEvent::MouseButtonRelease, {6, 6});
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front(), c.url);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(AboutWindowTest, ALinkLeftBeforeTheReleaseIsNotUsed)
{
    QLabel* link = label("la_website_2");
    mouseOn(link, QEvent::MouseButtonPress, {5, 5});
    // The label is 15 pixels high, so 40 lies below it; in the window that is row 168, under both
    // links.
    mouseOn(link, QEvent::MouseButtonRelease, {5, 40});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(form->isVisible());

    // Pressed on one link, released on the other: neither.
    mouseOn(link, QEvent::MouseButtonPress, {5, 5});
    // The release goes to a label that saw no press.
    mouseOn(label("la_email_2"), QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AboutWindowTest, EscapeClosesAndOtherKeysDoNot)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_F1, Qt::Key_A}) {
        sendKey(key);
        EXPECT_TRUE(form->isVisible());
    }
    // Press and release are both sent, so this does not settle which of them closes the window.
    sendKey(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(opened.empty());
}

TEST_F(AboutWindowTest, IsCentredTheFirstTimeOnlyAndClosingOnlyHidesIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = form->frameGeometry().size();
    EXPECT_EQ(form->frameGeometry().topLeft(),
              screen.topLeft() + QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));

    EXPECT_TRUE(form->close());  // the title bar's close button
    EXPECT_FALSE(form->isVisible());
    // Moved while hidden: showing it again must leave it there and not centre it.
    form->move(20, 30);
    form->showAbout();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), QPoint(20, 30));
    EXPECT_NE(label("la_name_1"), nullptr);
}

} // namespace
} // namespace quibbler
