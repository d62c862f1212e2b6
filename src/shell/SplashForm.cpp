/*
 * Lets the player pick a sound driver and start the game, or starts it unseen when the stored
 * driver is valid and the splash box is unticked. Keys and clicks on the controls pass through
 * eventFilter(), which hands them to handleKey() or clicked(); from there they lead to Play(), to
 * a web or mail address, or to the program's end. Play() works once: it stores the choices, starts
 * the sound, has the device shown and switches it on. The buttons are plain labels carrying
 * pictures, and paintEvent() draws the coloured bands behind them.
 */
#include "shell/SplashForm.h"

#include "keys/KeyboardInput.h"
#include "shell/GeneratedPictures.h"
#include "shell/Identity.h"
#include "shell/Simulator.h"
#include "skin/Presentation.h"
#include "windows/BuiltInArt.h"
#include "windows/DialogStates.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace quibbler {

namespace {

const QColor kNavy(8, 41, 82);
const QColor kBlue(24, 82, 148);

// The driver list: its index is the stored "SoundMode"; the output type is the
// sound library's (0: none, the library stays uninitialised).
struct Driver {
    const char* text;
    int outputType;
};
// The row order is part of the stored format: a saved 2 means "(no sound)" with output type 0, a
// saved 0 means output type 2. Reordering the rows would turn existing settings into another
// driver.
constexpr std::array<Driver, 3> kDrivers{{{"Microsoft DirectSound", 2}, {"Windows MultiMedia", 1}, {"(no sound)", 0}}};

// Sizes are in pixels, not points, so that the text keeps its proportion to the boxes, which are
// laid out in pixels too.
QFont arial(int pixels, bool bold = false, bool underline = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QLabel* label(QWidget* parent, QRect box, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(box);
    l->setFont(font);
    l->setAlignment(align);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The label stays empty until setVisible() gives it a picture. QLabel has no signal for a plain
// click, so eventFilter() works one out from press and release.
QLabel* pictureButton(QWidget* parent, QRect box, Qt::CursorShape cursor)
{
    auto* b = new QLabel(parent);
    b->setGeometry(box);
    b->setCursor(cursor);
    return b;
}

// The type is compared first, so the cast is reached only for a matching event; the type passed in
// must be a mouse event's.
bool isLeft(const QEvent& event, QEvent::Type type)
{
    return event.type() == type && static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

} // namespace

TSplashForm::TSplashForm(Simulator& simulator, ShowDevice showDevice)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , sim_(simulator)
    , showDevice_(std::move(showDevice))
{
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setWindowTitle(QStringLiteral("About this game..."));
    setFixedSize(460, 420);

    label(this, {0, 12, 460, 15}, identity::kTitle, arial(12, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    label(this, {0, 28, 460, 15}, identity::kVersion, arial(11, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    label(this, {0, 236, 460, 15}, identity::kReleaseLine, arial(11), Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    label(this, {118, 259, 56, 15}, QStringLiteral("website:"), arial(11), Qt::black);
    QLabel* website = label(this, {174, 259, 168, 15}, identity::kWebsiteText, arial(11, true, true), kBlue);
    label(this, {118, 282, 56, 15}, QStringLiteral("email:"), arial(11), Qt::black);
    QLabel* email = label(this, {174, 282, 168, 15}, identity::kEmail, arial(11, true, true), kBlue);
    label(this, {98, 308, 116, 15}, QStringLiteral("Select sound driver:"), arial(11), Qt::black);
    for (QLabel* link : {website, email})
        link->setCursor(Qt::PointingHandCursor);
    website->installEventFilter(this);
    email->installEventFilter(this);
    website->setObjectName(QStringLiteral("la_website_2"));
    email->setObjectName(QStringLiteral("la_email_2"));

    cb_sound = new QComboBox(this);
    cb_sound->setGeometry(217, 308, 144, 21);
    cb_sound->setFont(arial(11));
    for (const Driver& d : kDrivers)
        cb_sound->addItem(QString::fromLatin1(d.text));
    cb_sound->setMaxVisibleItems(3);
    cb_sound->installEventFilter(this);
    // The open list is a window of its own with its own key handling; the dialog
    // sees its keys first (a filter installed later runs earlier).
    cb_sound->view()->installEventFilter(this);

    btn_play = pictureButton(this, {116, 340, 107, 30}, Qt::PointingHandCursor);
    btn_play->setObjectName(QStringLiteral("btn_play"));
    btn_play->installEventFilter(this);
    btn_play_disabled = pictureButton(this, {116, 340, 107, 30}, Qt::WhatsThisCursor);
    btn_play_disabled->setToolTip(QStringLiteral("please select sound driver first"));
    btn_play_disabled->hide();
    btn_tipjar = pictureButton(this, {237, 340, 107, 30}, Qt::PointingHandCursor);
    btn_tipjar->setObjectName(QStringLiteral("btn_tipjar"));
    btn_tipjar->installEventFilter(this);

    chb_splashscreen = new QCheckBox(QStringLiteral("Display this splash screen at startup"), this);
    chb_splashscreen->setGeometry(12, 391, 444, 17);
    chb_splashscreen->setFont(arial(11));
    QPalette p = chb_splashscreen->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, kNavy);
    chb_splashscreen->setPalette(p);
    chb_splashscreen->setChecked(true);
    chb_splashscreen->installEventFilter(this);
    setTabOrder(cb_sound, chb_splashscreen);

    connect(cb_sound, &QComboBox::currentIndexChanged, this, [this] { applyPlayButtonRule(); });

    // Creation: the stored choices, then either the automatic confirmation or the dialog.
    const int mode = sim_.store().readInteger("SoundMode", -1);
    // A missing, negative or too large value, such as 3, leaves nothing selected. The -1 has to be
    // set outright, because the combo box selected row 0 by itself when its first item was added.
    cb_sound->setCurrentIndex(mode >= 0 && mode < static_cast<int>(kDrivers.size()) ? mode : -1);
    chb_splashscreen->setChecked(sim_.store().readBool("SplashScreen", true));
    // Both conditions are needed: without a valid stored driver the dialog appears even if the box
    // is unticked. On this path Play() runs inside the constructor, so showDevice_ is called
    // before the constructor returns.
    if (cb_sound->currentIndex() >= 0 && !chb_splashscreen->isChecked()) {
        move(-width(), -height());
        sim_.state().SplashPending = false;
        Play();
        return;
    }
    move(centredOnPrimaryScreen(size()));
    // Needed besides the signal: a stored 0 equals the row already selected, so
    // currentIndexChanged does not fire for it.
    applyPlayButtonRule();
    // The main window is not on the screen yet: the dialog takes the keyboard itself.
    show();
    raise();
    activateWindow();
}

void TSplashForm::setVisible(bool visible)
{
    // The pictures are made at the first showing only, so the automatic start, which never shows
    // the dialog, skips that work. hide() comes through here as well, with false.
    if (visible && !std::exchange(picturesDrawn_, true)) {
        btn_play->setPixmap(QPixmap::fromImage(art::playButton(true)));
        btn_play_disabled->setPixmap(QPixmap::fromImage(art::playButton(false)));
        btn_tipjar->setPixmap(QPixmap::fromImage(art::tipJarButton()));
    }
    QWidget::setVisible(visible);
}

bool TSplashForm::splashTicked() const { return chb_splashscreen->isChecked(); }

// isHidden() looks at the button's own state, so the answer does not depend on the dialog being on
// the screen, as isVisible() would.
bool TSplashForm::playEnabled() const { return btn_play->isEnabled() && !btn_play->isHidden(); }

// The two labels share one rectangle and exactly one of them is shown, so the greyed picture with
// its tool tip takes the place of the live button until a driver is selected.
void TSplashForm::applyPlayButtonRule()
{
    const bool enabled = !cb_sound->currentText().isEmpty() && cb_sound->currentIndex() >= 0;
    btn_play->setEnabled(enabled);
    btn_play->setVisible(enabled);
    btn_play_disabled->setVisible(!enabled);
}

void TSplashForm::Play()
{
    if (played_)
        return;
    // Set before anything else happens: the error box below runs its own event loop, and a further
    // call during it must return at once.
    played_ = true;
    SettingsStore& store = sim_.store();
    // With nothing selected (-1) row 0 is taken, so the array index cannot be negative.
    const int index = std::max(0, cb_sound->currentIndex());
    const Driver& driver = kDrivers[static_cast<std::size_t>(index)];
    store.writeInteger("SoundMode", index);
    // Output type 0 cannot fail here: startSound() then returns true without initialising the
    // sound library.
    if (!sim_.startSound(driver.outputType)) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"),
                              QStringLiteral("Sound folder unproperly installed. Please reinstall the game."));
        // Undoes the choice stored above. The next start finds no valid driver and shows the
        // dialog, instead of failing again through the automatic start.
        store.writeInteger("SoundMode", -1);
        store.writeBool("SplashScreen", true);
        // Asked for after the box has closed, so that the box's own loop does not use up the quit
        // request.
        sim_.requestEnd();
        return;
    }
    store.writeBool("SplashScreen", chb_splashscreen->isChecked());
    if (showDevice_)
        showDevice_(chb_splashscreen->isChecked());
    // Comes after startSound(), which sets SoundEnabled, so the device begins with the chosen
    // sound state.
    sim_.switchOn();
    // The open list is a separate window, and a key pressed in it can lead here.
    cb_sound->hidePopup();
    hide();
}

void TSplashForm::showAgain()
{
    if (played_)
        return;
    show();
    raise();
    // After the main window's own activation has been handled, or it would take
    // the focus straight back.
    QTimer::singleShot(0, this, [this] { activateWindow(); });
}

// Returns true when the key is used up. Codes 13 and 49 are used up even while Play is disabled,
// so the focused control does not act on them.
bool TSplashForm::handleKey(const QKeyEvent& event)
{
    const std::uint16_t code = virtualKeyOf(event);
    if (code == 13 || code == 49) {
        if (playEnabled())
            Play();
        return true;
    }
    if (code == 27) {
        sim_.requestEnd();
        return true;
    }
    return false;
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    // A click is a left press and a release over the same control.
    if (isLeft(*event, QEvent::MouseButtonPress) || isLeft(*event, QEvent::MouseButtonDblClick))
        pressed_ = watched;
    if (isLeft(*event, QEvent::MouseButtonRelease)) {
        const auto* control = qobject_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Qt sends the release to the control that took the press, even if the pointer has left
        // it, hence the test against its rectangle. pressed_ is cleared by each left release,
        // whether or not it made a click.
        if (std::exchange(pressed_, nullptr) == watched && control && control->rect().contains(at))
            clicked(*watched);
    }
    return QWidget::eventFilter(watched, event);
}

// Controls are told apart by the object names set in the constructor, so both places must change
// together. The driver list and the check box have no name here and fall through without effect.
void TSplashForm::clicked(const QObject& control)
{
    const QString name = control.objectName();
    if (name == QLatin1String("btn_play") && playEnabled())
        Play();
    else if (name == QLatin1String("la_website_2"))
        openUrl(QUrl(identity::kWebsiteUrl));
    else if (name == QLatin1String("la_email_2"))
        openUrl(QUrl(QStringLiteral("mailto:") + identity::kEmail));
    else if (name == QLatin1String("btn_tipjar"))
        openUrl(QUrl(identity::kDonationUrl));
}

void TSplashForm::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(*event))
        QWidget::keyPressEvent(event);
}

bool TSplashForm::event(QEvent* event)
{
    // Each activation puts the keyboard on the driver list, whichever control had it before.
    if (event->type() == QEvent::WindowActivate)
        cb_sound->setFocus();
    return QWidget::event(event);
}

void TSplashForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    keepDialogNormal(*this, *event);
}

// The dialog has no close box, but a window manager may offer one (or Alt+F4):
// closing it is Quit, never a program without a window.
void TSplashForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Once Play() has run, the game goes on without this dialog, so closing it no longer ends the
    // program.
    if (!played_)
        sim_.requestEnd();
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The four bands fill the fixed height of 420: 52 + 168 + 160 + 40. A change to one must be
    // matched in the others and in the label positions.
    painter.fillRect(0, 0, 460, 52, kNavy);
    painter.fillRect(0, 52, 460, 168, kBlue);
    painter.fillRect(0, 220, 460, 160, Qt::white);
    painter.fillRect(0, 380, 460, 40, kNavy);
    static const QImage device = generated::devicePicture();
    if (!device.isNull()) {
        // At 160 high and drawn from 56, the picture ends at 216, inside the blue band that ends
        // at 220. A width of 200 gives a left edge of 130.
        const QImage picture = device.height() == 160 ? device : device.scaledToHeight(160, Qt::SmoothTransformation);
        painter.drawImage(QPoint((460 - picture.width()) / 2, 56), picture);
    }
}

} // namespace quibbler
