/*
 * Builds and runs a fixed-size window with a portrait, seven lines of caption and value, and two
 * links. showAbout calls show, which arrives in setVisible; the first time, this creates the
 * labels before the base class makes anything visible, and showEvent then centres the window. A
 * click on a link hands a URL to the stored openUrl_ callback and closes the window. Closing keeps
 * the widget and its labels, so later showings reuse them, and la_website_2 doubles as the mark
 * that they exist.
 */
#include "windows/AboutWindow.h"

#include "windows/DialogStates.h"
#include "base/Look.h"
#include "base/Identity.h"
#include "keys/KeyboardInput.h"
#include "keys/VirtualKeys.h"
#include "skin/Presentation.h"
#include "windows/BuiltInArt.h"
#include "windows/ClickableLabel.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace quibbler {

namespace {

// The seventh line starts at 8 + 6 * 24 = 152 and its 15-pixel value ends at 167, inside the
// height of 176. An eighth would start at 176, outside the window.
constexpr QSize kClientSize(397, 176);

enum class LabelStyle { Caption, Value, ValueItalic, Link };

// One line of the window's text: a caption in the left column and its value in the
// right one, each line kLineStep pixels below the last. Its labels are named
// "la_<name>_1" (the caption) and "la_<name>_2" (the value).
struct AboutLine {
    const char* name;
    QString caption;
    int captionWidth;  // 0: the caption is sized to its text
    QString value;
    QSize valueSize;
    LabelStyle valueStyle;
};

constexpr int kCaptionLeft = 132;
constexpr int kValueLeft = 212;
constexpr int kFirstLineTop = 8;
constexpr int kLineStep = 24;
constexpr int kCaptionHeight = 14;

QFont labelFont(LabelStyle style)
{
    QFont font = look::font(style == LabelStyle::Link ? 12 : 11, style != LabelStyle::Caption,
                             style == LabelStyle::Link);
    font.setItalic(style == LabelStyle::ValueItalic);
    return font;
}

QColor labelColour(LabelStyle style)
{
    return style == LabelStyle::Link ? QColor(255, 255, 0) : QColor(255, 255, 255);
}

} // namespace

AboutWindow::AboutWindow(OpenUrl openUrl, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , openUrl_(std::move(openUrl))
{
    // An empty std::function throws when called; filling it here lets both link handlers call
    // openUrl_ without a check.
    if (!openUrl_)
        openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    setWindowTitle(QStringLiteral("About the author..."));
    // A secondary window: closing it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kClientSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, look::kNavy);
    setPalette(palette);
    setAutoFillBackground(true);
}

void AboutWindow::setVisible(bool visible)
{
    // show() comes through here, so the labels exist before the window appears; children added to
    // a window already visible would stay hidden until shown themselves.
    if (visible && la_website_2 == nullptr)
        buildContents();
    QWidget::setVisible(visible);
}

void AboutWindow::buildContents()
{
    auto* im_picture = new QLabel(this);
    im_picture->setObjectName(QStringLiteral("im_picture"));
    im_picture->setGeometry(8, 8, 116, 160);
    im_picture->setPixmap(QPixmap::fromImage(art::portrait()));

    using namespace identity;
    using enum LabelStyle;
    const AboutLine lines[] = {
        {"name", QStringLiteral("Name:"), 72, kMakerName, {147, 14}, Value},
        {"birthplace", QStringLiteral("Birthplace:"), 72, kMakerBirthplace, {101, 14}, Value},
        {"birthdate", QStringLiteral("Birth date:"), 72, kMakerBirthdate, {101, 14}, Value},
        {"job", QStringLiteral("Occupation:"), 72, kMakerOccupation, {133, 14}, Value},
        {"hobby", QStringLiteral("Hobby:"), 0, kMakerHobby, {93, 14}, ValueItalic},
        {"website", QStringLiteral("Website:"), 0, kWebsiteText, {168, 15}, Link},
        {"email", QStringLiteral("Email:"), 0, kEmail, {168, 15}, Link},
    };
    // A box with an empty size: the label is sized to its text.
    const auto addLabel = [this](const QString& name, const QString& text, const QRect& box, LabelStyle style) {
        // No background of their own: the window's blue shows through.
        QLabel* label = style == Link ? new ClickableLabel(text, this) : new QLabel(text, this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(labelFont(style));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, labelColour(style));
        label->setPalette(palette);
        if (box.isEmpty()) {
            label->move(box.topLeft());
            // adjustSize measures the text in the label's font, so it has to follow setFont.
            label->adjustSize();
        } else {
            label->setGeometry(box);
        }
        if (style == Link)
            label->setCursor(Qt::PointingHandCursor);
    };
    int top = kFirstLineTop;
    for (const AboutLine& line : lines) {
        const QLatin1String name(line.name);
        // A width of 0 gives a height of 0 too, so the box is empty and addLabel sizes the label:
        // "Hobby:" is placed at (132, 104) and takes the size of its text.
        const int captionHeight = line.captionWidth > 0 ? kCaptionHeight : 0;
        addLabel(QStringLiteral("la_%1_1").arg(name), line.caption,
                 QRect(kCaptionLeft, top, line.captionWidth, captionHeight), Caption);
        addLabel(QStringLiteral("la_%1_2").arg(name), line.value, QRect(QPoint(kValueLeft, top), line.valueSize),
                 line.valueStyle);
        top += kLineStep;
    }
    // The loop keeps no pointers, so the two links are found by the object names it made from
    // "website" and "email". Renaming those rows would leave the pointers null and the clicks
    // unconnected.
    la_website_2 = findChild<ClickableLabel*>(QStringLiteral("la_website_2"));
    la_email_2 = findChild<ClickableLabel*>(QStringLiteral("la_email_2"));
    connect(la_website_2, &ClickableLabel::clicked, this, &AboutWindow::la_website_2Click);
    connect(la_email_2, &ClickableLabel::clicked, this, &AboutWindow::la_email_2Click);
}

void AboutWindow::showAbout()
{
    show();
    raise();
    activateWindow();
}

void AboutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // must not use up centrePending_. std::exchange clears the flag on the first showing by the
    // program, so a position the user chooses later is kept.
    if (!event->spontaneous() && std::exchange(centrePending_, false))
        move(centredOnPrimaryScreen(frameGeometry().size()));
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    if (virtualKeyOf(*event) == vk::kEscape)
        close();
    else
        QWidget::keyPressEvent(event);
}

// Its only border icon is the close box: a minimise or maximise offered by the
// window manager anyway is undone.
void AboutWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    keepDialogNormal(*this, *event);
}

void AboutWindow::la_website_2Click()
{
    // The result is ignored: the window closes even when nothing could be opened.
    openUrl_(QUrl(identity::kWebsiteUrl));
    close();
}

void AboutWindow::la_email_2Click()
{
    openUrl_(QUrl(QStringLiteral("mailto:") + identity::kEmail));
    close();
}

} // namespace quibbler
