/*
 * Puts a message in a small tooltip-like label in the screen's corner without taking the keyboard
 * from the game. The public calls hand their text to present, which shows it at once if the owner
 * is on the screen and otherwise leaves it pending for showPending. There is one label, so a later
 * message replaces an earlier one.
 */
#include "windows/SettingsNote.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace quibbler {

namespace {

constexpr int kShownMs = 15000;
constexpr int kWidth = 320;
constexpr int kMargin = 8;

} // namespace

// The label has no parent; the owner is only asked for its place and visibility, and must exist
// whenever a message is presented.
SettingsNote::SettingsNote(QWidget* owner)
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), owner_(owner)
{
    setWindowTitle(QStringLiteral("Settings not saved"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(6);
    setWordWrap(true);
    setFixedWidth(kWidth);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kShownMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void SettingsNote::tell(const QString& reason, const QString& location)
{
    if (told_)
        return;
    // Set even if the note has to wait, so repeated failures do not bring it up again.
    told_ = true;
    // The reason stands inside a sentence that adds its own full stop. Both values go in with one
    // arg call, so a "%2" within the reason is not replaced.
    present(QStringLiteral("Settings could not be saved: %1.\n\nThe game goes on with your changes until it ends; "
                           "%2 keeps what it held.")
                .arg(reason, location),
            false);
}

void SettingsNote::tellGameNotKept(const QString& reason)
{
    if (std::exchange(toldGameNotKept_, true))
        return;
    present(QStringLiteral("The game just played could not be kept: %1.\n\nPlay goes on; the games kept before are "
                           "still there.")
                .arg(reason),
            false);
}

void SettingsNote::showLasting(const QString& title, const QString& text)
{
    setWindowTitle(title);
    present(text, true);
}

void SettingsNote::present(const QString& text, bool lasting)
{
    lasting_ = lasting;
    setText(text);
    // The width is fixed, so this settles the height for the wrapped text, which showBesideOwner
    // needs to place the note.
    adjustSize();
    if (ownerOnScreen())
        showBesideOwner();
    else
        pending_ = true;
}

// Nothing in these methods watches the owner, so this has to be called when it may have come on
// the screen; until then the message keeps waiting.
void SettingsNote::showPending()
{
    if (pending_ && ownerOnScreen()) {
        pending_ = false;
        showBesideOwner();
    }
}

bool SettingsNote::ownerOnScreen() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A visible window can still lie wholly outside the screen, hence the test of its frame.
    return owner_->isVisible() && screen && screen->geometry().intersects(owner_->frameGeometry());
}

// In the screen's bottom left-hand corner, clear of the device in either presentation
// (the device stands at the top, centred).
void SettingsNote::showBesideOwner()
{
    const QScreen* screen = owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // With the fallback area bottom() is 767, so a note 100 high gets its top at 767 - 100 - 8 =
    // 659. The maximum keeps the top of a very tall note in view.
    move(area.left() + kMargin, std::max(area.top(), area.bottom() - height() - kMargin));
    show();
    raise();
    // A countdown left from an earlier note would hide a lasting one, so it is stopped; for other
    // notes start() begins the full 15 seconds anew.
    if (lasting_)
        hideTimer_.stop();
    else
        hideTimer_.start();
}

void SettingsNote::mousePressEvent(QMouseEvent*)
{
    hide();
}

} // namespace quibbler
