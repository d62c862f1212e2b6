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

constexpr QSize kClientSize(397, 176);

enum class LabelStyle { Caption, Value, ValueItalic, Link };

struct AboutLabel {
    const char* name;
    QString text;
    QRect box;  // an empty size: sized to its text
    LabelStyle style;
};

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
    const AboutLabel labels[] = {
        {"la_name_1", QStringLiteral("Name:"), {132, 8, 72, 14}, Caption},
        {"la_name_2", kMakerName, {212, 8, 147, 14}, Value},
        {"la_birthplace_1", QStringLiteral("Birthplace:"), {132, 32, 72, 14}, Caption},
        {"la_birthplace_2", kMakerBirthplace, {212, 32, 101, 14}, Value},
        {"la_birthdate_1", QStringLiteral("Birth date:"), {132, 56, 72, 14}, Caption},
        {"la_birthdate_2", kMakerBirthdate, {212, 56, 101, 14}, Value},
        {"la_job_1", QStringLiteral("Occupation:"), {132, 80, 72, 14}, Caption},
        {"la_job_2", kMakerOccupation, {212, 80, 133, 14}, Value},
        {"la_hobby_1", QStringLiteral("Hobby:"), {132, 104, 0, 0}, Caption},
        {"la_hobby_2", kMakerHobby, {212, 104, 93, 14}, ValueItalic},
        {"la_website_1", QStringLiteral("Website:"), {132, 128, 0, 0}, Caption},
        {"la_website_2", kWebsiteText, {212, 128, 168, 15}, Link},
        {"la_email_1", QStringLiteral("Email:"), {132, 152, 0, 0}, Caption},
        {"la_email_2", kEmail, {212, 152, 168, 15}, Link},
    };
    for (const AboutLabel& row : labels) {
        // No background of their own: the window's blue shows through.
        QLabel* label = row.style == Link ? new ClickableLabel(row.text, this) : new QLabel(row.text, this);
        label->setObjectName(QLatin1String(row.name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(labelFont(row.style));
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, labelColour(row.style));
        label->setPalette(text);
        if (row.box.isEmpty()) {
            label->move(row.box.topLeft());
            label->adjustSize();
        } else {
            label->setGeometry(row.box);
        }
        if (row.style == Link)
            label->setCursor(Qt::PointingHandCursor);
    }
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
    openUrl_(QUrl(identity::kWebsiteUrl));
    close();
}

void AboutWindow::la_email_2Click()
{
    openUrl_(QUrl(QStringLiteral("mailto:") + identity::kEmail));
    close();
}

} // namespace quibbler
