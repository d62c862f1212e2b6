/*
 * Lets the player choose a sound driver and start the device, or starts it unseen from the stored
 * choices. The constructor reads those choices and either calls Play at once, with no controls
 * made, or builds the controls and shows the window. Keys reach handleKey from the window itself
 * and from event filters on the controls, and lead to Play or to a request to end the program.
 * Play stores the driver, starts the sound, brings up the device's face and switches it on, in
 * that order, and does its work only once.
 */
#include "windows/StartDialog.h"

#include "windows/DialogStates.h"
#include "base/Look.h"
#include "base/Identity.h"
#include "settings/SettingsSchema.h"
#include "keys/KeyboardInput.h"
#include "keys/VirtualKeys.h"
#include "shell/Simulator.h"
#include "skin/Presentation.h"
#include "windows/BuiltInArt.h"
#include "windows/ClickableLabel.h"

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

const QColor kBlue(24, 82, 148);

// The driver list: its index is the stored setting::SoundMode; the output type is the
// sound library's (0: none, the library stays uninitialised).
struct Driver {
    const char* text;
    int outputType;
};
// The order is part of what is stored: SoundMode keeps the index, so moving a row would change the
// driver that an existing setting selects. Index 0, for example, leads to output type 2.
constexpr std::array<Driver, 3> kDrivers{{{"Microsoft DirectSound", 2}, {"Windows MultiMedia", 1}, {"(no sound)", 0}}};
// Ties the setting's range to the table: -1 for no choice, then 0 to 2. A row added without
// raising the setting's highest value stops the build.
static_assert(setting::SoundMode.lowest == -1 && setting::SoundMode.highest == static_cast<int>(kDrivers.size()) - 1);

template <class Label = QLabel>
Label* label(QWidget* parent, QRect box, const QString& text, const QFont& font, const QColor& colour,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* l = new Label(text, parent);
    l->setGeometry(box);
    l->setFont(font);
    l->setAlignment(align);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// Made without a picture: setVisible sets the pixmaps when the dialog is first shown. The parent
// owns the label, as with any Qt child.
template <class Label = QLabel>
Label* pictureButton(QWidget* parent, QRect box, Qt::CursorShape cursor)
{
    auto* b = new Label(parent);
    b->setGeometry(box);
    b->setCursor(cursor);
    return b;
}

} // namespace

StartDialog::StartDialog(Simulator& simulator, ShowDevice showDevice)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , sim_(simulator)
    , showDevice_(std::move(showDevice))
{
    // The links look this member up when clicked, so a replacement set after construction still
    // takes effect.
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setWindowTitle(QStringLiteral("About this game..."));
    setFixedSize(460, 420);

    // Creation: the stored choices, then either the automatic confirmation or the dialog.
    const StoredChoices stored = storedChoices(sim_.store());
    // Kept as members because Play, playEnabled and splashTicked fall back on them while no
    // controls exist.
    storedDriver_ = stored.driver;
    storedTick_ = stored.ticked;
    if (!stored.showsDialog()) {
        move(-width(), -height());
        // Runs to its end before the constructor returns, the showDevice_ callback included, so
        // that callback cannot count on its caller already holding the finished dialog.
        Play();
        return;
    }
    addControls();
    move(centredOnPrimaryScreen(size()));
    // addControls connects the list's signal only after setting its index, so the rule has not run
    // yet and must be applied here.
    applyPlayButtonRule();
    // The main window is not on the screen yet: the dialog takes the keyboard itself.
    show();
    raise();
    activateWindow();
}

StartDialog::StoredChoices StartDialog::storedChoices(Settings& stored)
{
    return {stored.read(setting::SoundMode), stored.read(setting::SplashScreen)};
}

bool StartDialog::showsAtStart(Settings& stored) { return storedChoices(stored).showsDialog(); }

int StartDialog::storedOutputType(Settings& stored)
{
    const int driver = storedChoices(stored).driver;
    // No choice has to be caught before the cast, which would turn -1 into a huge index. A stored
    // 0 gives 2 and a stored 2 gives 0.
    return driver < 0 ? 0 : kDrivers[static_cast<std::size_t>(driver)].outputType;
}

// The controls, texts and links, made only for a dialog that shows: one that confirms
// itself unseen is never shown again, and Play reads the stored choices instead.
void StartDialog::addControls()
{
    cb_sound = new QComboBox(this);
    cb_sound->setGeometry(217, 308, 144, 21);
    cb_sound->setFont(look::font(11));
    for (const Driver& d : kDrivers)
        cb_sound->addItem(QString::fromLatin1(d.text));
    cb_sound->setMaxVisibleItems(3);
    // With the focus on the list, its keys go there and not to the dialog; the filter offers
    // Enter, 1 and Escape to handleKey first.
    cb_sound->installEventFilter(this);
    // The open list is a window of its own with its own key handling; the dialog
    // sees its keys first (a filter installed later runs earlier).
    cb_sound->view()->installEventFilter(this);

    btn_play = pictureButton<ClickableLabel>(this, {116, 340, 107, 30}, Qt::PointingHandCursor);
    btn_play->setObjectName(QStringLiteral("btn_play"));
    connect(btn_play, &ClickableLabel::clicked, this, [this] {
        if (playEnabled())
            Play();
    });
    // Lies on the same rectangle as btn_play; applyPlayButtonRule shows one and hides the other.
    // It has no click connection, just the tool tip that tells why Play is not offered.
    btn_play_disabled = pictureButton(this, {116, 340, 107, 30}, Qt::WhatsThisCursor);
    btn_play_disabled->setToolTip(QStringLiteral("please select sound driver first"));
    btn_play_disabled->hide();
    btn_tipjar = pictureButton<ClickableLabel>(this, {237, 340, 107, 30}, Qt::PointingHandCursor);
    btn_tipjar->setObjectName(QStringLiteral("btn_tipjar"));
    connect(btn_tipjar, &ClickableLabel::clicked, this, [this] { openUrl(QUrl(identity::kDonationUrl)); });

    chb_splashscreen = new QCheckBox(QStringLiteral("Display this splash screen at startup"), this);
    chb_splashscreen->setGeometry(12, 391, 444, 17);
    chb_splashscreen->setFont(look::font(11));
    QPalette p = chb_splashscreen->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, look::kNavy);
    chb_splashscreen->setPalette(p);
    chb_splashscreen->setChecked(true);
    chb_splashscreen->installEventFilter(this);
    setTabOrder(cb_sound, chb_splashscreen);

    // Qt selects the first item added to an empty list, so a stored -1 must be set explicitly to
    // clear it. Otherwise a first run would offer Play with a driver nobody chose.
    cb_sound->setCurrentIndex(storedDriver_);
    chb_splashscreen->setChecked(storedTick_);
    connect(cb_sound, &QComboBox::currentIndexChanged, this, [this] { applyPlayButtonRule(); });
    addTexts();
}

// The positions and colours rely on the bands that paintEvent fills: white text on the navy band
// above y 52, black and blue text on the white band from 220 to 380.
void StartDialog::addTexts()
{
    label(this, {0, 12, 460, 15}, identity::kTitle, look::font(12, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    label(this, {0, 28, 460, 15}, identity::kVersion, look::font(11, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    label(this, {0, 236, 460, 15}, identity::kReleaseLine, look::font(11), Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    label(this, {118, 259, 56, 15}, QStringLiteral("website:"), look::font(11), Qt::black);
    auto* website = label<ClickableLabel>(this, {174, 259, 168, 15}, identity::kWebsiteText, look::font(11, true, true), kBlue);
    label(this, {118, 282, 56, 15}, QStringLiteral("email:"), look::font(11), Qt::black);
    auto* email = label<ClickableLabel>(this, {174, 282, 168, 15}, identity::kEmail, look::font(11, true, true), kBlue);
    label(this, {98, 308, 116, 15}, QStringLiteral("Select sound driver:"), look::font(11), Qt::black);
    for (QLabel* link : {website, email})
        link->setCursor(Qt::PointingHandCursor);
    website->setObjectName(QStringLiteral("la_website_2"));
    email->setObjectName(QStringLiteral("la_email_2"));
    connect(website, &ClickableLabel::clicked, this, [this] { openUrl(QUrl(identity::kWebsiteUrl)); });
    connect(email, &ClickableLabel::clicked, this,
            [this] { openUrl(QUrl(QStringLiteral("mailto:") + identity::kEmail)); });
}

void StartDialog::setVisible(bool visible)
{
    if (visible && !cb_sound)
        addControls();
    // The test of visible comes first, so a hide does not use up the one drawing. The controls
    // must exist by now, as the pixmaps go into them.
    if (visible && !std::exchange(picturesDrawn_, true)) {
        btn_play->setPixmap(QPixmap::fromImage(art::playButton(true)));
        btn_play_disabled->setPixmap(QPixmap::fromImage(art::playButton(false)));
        btn_tipjar->setPixmap(QPixmap::fromImage(art::tipJarButton()));
    }
    QWidget::setVisible(visible);
}

bool StartDialog::splashTicked() const { return chb_splashscreen ? chb_splashscreen->isChecked() : storedTick_; }

bool StartDialog::playEnabled() const
{
    // isHidden tells whether the button itself was hidden, so the answer also holds while the
    // whole dialog is off the screen; isVisible would then be false.
    return btn_play ? btn_play->isEnabled() && !btn_play->isHidden() : storedDriver_ >= 0;
}

void StartDialog::applyPlayButtonRule()
{
    const bool enabled = !cb_sound->currentText().isEmpty() && cb_sound->currentIndex() >= 0;
    btn_play->setEnabled(enabled);
    btn_play->setVisible(enabled);
    btn_play_disabled->setVisible(!enabled);
}

void StartDialog::Play()
{
    if (played_)
        return;
    // Set before anything that may run an event loop, such as the message box below, so that a
    // second Play or a showAgain arriving meanwhile returns at once.
    played_ = true;
    SettingsStore& store = sim_.store();
    // A missing choice (-1) is raised to 0, the first driver, which keeps the table index valid.
    const int index = std::max(0, cb_sound ? cb_sound->currentIndex() : storedDriver_);
    const Driver& driver = kDrivers[static_cast<std::size_t>(index)];
    store.write(setting::SoundMode, index);
    if (!sim_.startSound(driver.outputType)) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"),
                              QStringLiteral("Sound folder unproperly installed. Please reinstall the game."));
        // Stored as on a first run, so that the next start shows this dialog again.
        store.writeDefault(setting::SoundMode);
        store.writeDefault(setting::SplashScreen);
        sim_.requestEnd();
        return;
    }
    // Written only once the sound has started; the failure branch above puts both settings back to
    // their defaults instead.
    store.write(setting::SplashScreen, splashTicked());
    if (showDevice_)
        showDevice_(splashTicked());
    sim_.switchOn();
    // Enter or 1 may have confirmed from the open list, which is a window of its own, so it is
    // closed before the dialog goes.
    if (cb_sound)
        cb_sound->hidePopup();
    hide();
}

void StartDialog::showAgain()
{
    // After Play, further activations of the main window must not bring the dialog back.
    if (played_)
        return;
    show();
    raise();
    // After the main window's own activation has been handled, or it would take
    // the focus straight back.
    QTimer::singleShot(0, this, [this] { activateWindow(); });
}

// Returns true when the key is used up. Enter and 1 are used up even while Play is not allowed, so
// they do not reach the control that has the focus.
bool StartDialog::handleKey(const QKeyEvent& event)
{
    const std::uint16_t code = virtualKeyOf(event);
    if (code == vk::kEnter || code == vk::kDigit1) {
        if (playEnabled())
            Play();
        return true;
    }
    if (code == vk::kEscape) {
        sim_.requestEnd();
        return true;
    }
    return false;
}

// Returning true keeps the key press from the watched control; other events and unhandled keys
// pass on to it unchanged.
bool StartDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void StartDialog::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(*event))
        QWidget::keyPressEvent(event);
}

bool StartDialog::event(QEvent* event)
{
    // No list exists in a dialog that confirmed itself unseen, hence the null test.
    if (event->type() == QEvent::WindowActivate && cb_sound)
        cb_sound->setFocus();
    return QWidget::event(event);
}

void StartDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    keepDialogNormal(*this, *event);
}

// The dialog has no close box, but a window manager may offer one (or Alt+F4):
// closing it is Quit, never a program without a window.
void StartDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Once Play has begun, closing asks for nothing more: the program carries on with the device,
    // or Play itself requests the end when sound fails.
    if (!played_)
        sim_.requestEnd();
}

// The four bands cover the fixed 460 by 420 window without gaps: 52 + 168 + 160 + 40 = 420.
void StartDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, 0, 460, 52, look::kNavy);
    painter.fillRect(0, 52, 460, 168, kBlue);
    painter.fillRect(0, 220, 460, 160, Qt::white);
    painter.fillRect(0, 380, 460, 40, look::kNavy);
    // Made at the first paint and kept for later ones.
    static const QImage device = art::devicePicture();
    if (!device.isNull()) {
        const QImage picture = device.height() == 160 ? device : device.scaledToHeight(160, Qt::SmoothTransformation);
        // Centres the picture across the blue band: one 320 wide starts at x 70. At 160 high it
        // runs from y 56 to 216, leaving 4 pixels of blue above and below.
        painter.drawImage(QPoint((460 - picture.width()) / 2, 56), picture);
    }
}

} // namespace quibbler
