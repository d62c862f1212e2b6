#include "shell/MainWindow.h"

#include "base/Identity.h"
#include "settings/SettingNames.h"
#include "windows/KeySettingsDialog.h"
#include "windows/SettingsNote.h"
#include "skin/FacePainter.h"
#include "skin/Presentation.h"
#include "skin/SkinValues.h"
#include "windows/BuiltInArt.h"
#include "windows/AboutWindow.h"
#include "windows/BuiltInArt.h"
#include "windows/ManualWindow.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <utility>

namespace quibbler {

namespace {

// The device buttons behind the five pictured buttons.
struct PicturedButton {
    Id top;
    DeviceButton button;
};
constexpr std::array<PicturedButton, 5> kPicturedButtons{{
    {Id::btn_game_a_top, DeviceButton::GameA},
    {Id::btn_game_b_top, DeviceButton::GameB},
    {Id::btn_time_top, DeviceButton::Time},
    {Id::btn_left_top, DeviceButton::Left},
    {Id::btn_right_top, DeviceButton::Right},
}};

std::optional<DeviceButton> buttonOf(Id id)
{
    for (const PicturedButton& b : kPicturedButtons)
        if (b.top == id)
            return b.button;
    return std::nullopt;
}

bool isDragHandle(Id id)
{
    return id == Id::im_background || id == Id::im_background_screen_top || id == Id::btn_set_top;
}

// After the device is switched on, game controllers are looked for this much later.
constexpr int kGamepadStartMs = 200;

// Opens a document with the desktop's own program for it. Where the desktop has none
// (no xdg-open, no known desktop), a message names the file, so the user can open it.
void openWithShell(QWidget* window, const QString& relativeName)
{
    const QString file = QDir::cleanPath(QDir::current().absoluteFilePath(relativeName));
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    QMessageBox::warning(window, QStringLiteral("Cannot open document"),
                         QStringLiteral("The desktop has no program to open\n\n%1\n\nOpen it with a text editor, "
                                        "or install xdg-utils (the package that provides xdg-open).")
                             .arg(QDir::toNativeSeparators(file)));
}

void showSkinProblems(const QStringList& problems)
{
    // One message for the whole load: the face is loaded as far as it could be.
    constexpr qsizetype kShown = 12;
    QStringList lines = problems.mid(0, kShown);
    if (problems.size() > kShown)
        lines << QStringLiteral("... and %1 more.").arg(problems.size() - kShown);
    QMessageBox::warning(nullptr, QStringLiteral("Skin problems"),
                         QStringLiteral("\"Config.ini\" or its pictures have problems; the rest of the "
                                        "face is loaded.\n\n") + lines.join(QLatin1Char('\n')));
}

} // namespace

struct MainWindow::MenuRow {
    MenuItem item;
    const char* caption;     // none for a separator
    QKeySequence shortcut;
    void (*run)(MainWindow&);    // none for a separator
};

const std::array<MainWindow::MenuRow, kGameMenuRows>& MainWindow::menuRows()
{
    static const std::array<MenuRow, kGameMenuRows> rows{{
        {MenuItem::pm_1_about, "About...", QKeySequence(Qt::Key_F1),
         [](MainWindow& w) {
             if (w.about_)
                 w.about_->showAbout();
         }},
        {MenuItem::pm_2_readme, "View 'Readme.txt'", QKeySequence(Qt::Key_F2),
         [](MainWindow& w) { openWithShell(&w, QStringLiteral("Readme.txt")); }},
        {MenuItem::pm_3_whatsnew, "View 'Whatsnew.txt'", QKeySequence(Qt::Key_F3),
         [](MainWindow& w) { openWithShell(&w, QStringLiteral("Whatsnew.txt")); }},
        {MenuItem::pm_4_manual, "View manual", QKeySequence(Qt::Key_F4),
         [](MainWindow& w) {
             if (w.manual_)
                 w.manual_->showManual();
         }},
        {MenuItem::pm_5_n1, nullptr, {}, nullptr},
        {MenuItem::pm_6_config, "Edit configuration file", {},
         [](MainWindow& w) { openWithShell(&w, w.configPath_); }},  // the skin file in use
        {MenuItem::pm_7_keys, "Key settings", {},
         [](MainWindow& w) {
             if (w.keys_)
                 w.keys_->openCentred();
         }},
        {MenuItem::pm_8_hiscore, "Reset Hiscores", {},
         [](MainWindow& w) {
             w.sim_.resetHighScores();
             QApplication::beep();
         }},
        {MenuItem::pm_9_n2, nullptr, {}, nullptr},
        {MenuItem::pm_10_fullscreen, "Display in fullscreen mode", QKeySequence(Qt::Key_F12),
         [](MainWindow& w) { w.SwitchPresentation(); }},
        {MenuItem::pm_11_splashscreen, "Display splash screen at startup", {},
         [](MainWindow& w) {
             // A triggered checkable action has inverted its tick already.
             w.sim_.store().writeBool(setting::kSplashScreen, w.menuAction(MenuItem::pm_11_splashscreen)->isChecked());
         }},
        {MenuItem::pm_13_n3, nullptr, {}, nullptr},
        {MenuItem::pm_14_exit, "Exit", QKeySequence(Qt::Key_Escape), [](MainWindow& w) { w.sim_.requestEnd(); }},
    }};
    return rows;
}

MainWindow::MainWindow(Simulator& simulator, QString configPath)
    : sim_(simulator), panel_(simulator.panel()), configPath_(std::move(configPath))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    buildContextMenu();

    // FormCreate, in its order. The simulator has opened the store and filled the
    // segment tables (steps 3 and 4); it reads the bindings and the high scores
    // (steps 8-10, 14-16) once this window exists (loadStoredChoices).
    setWindowTitle(identity::kTitle);                                                  // 1
    moveOffScreen();                                                                   // 2
    SettingsStore& store = sim_.store();
    note_ = std::make_unique<SettingsNote>(this);
    store.setFailureListener([this, &store](const QString& reason) { note_->tell(reason, store.location()); });
    sim_.setKeepFailureListener([this](const QString& reason) { note_->tellGameNotKept(reason); });
    watchPanel();
    DeviceState& s = state();
    s.IsFullscreen = store.readBool(setting::kFullscreenMode, true);                           // 5
    menuAction(MenuItem::pm_10_fullscreen)->setChecked(s.IsFullscreen);
    // The zoom asked for last; absent, or not one of the steps: the device's own size.
    const int zoom = store.readInteger(setting::kZoom, 100);
    zoomAsked_ = isZoomStep(zoom) ? zoom : 100;
    gameMenu_ = std::make_unique<FullscreenGameMenu>(*this, panel_, s.GameMenuOpen);
    loadSkin();                                                                        // 6
    s.GameMenuOpen = false;                                                            // 7
    gameMenu_->setItems(actions_);                                                     // 12
    // 13: the window paints from its own frame buffer, so nothing flickers.
}

MainWindow::~MainWindow()
{
    panel_.setChangeListener({});
    gameMenu_.reset();
}

void MainWindow::attachWindows(AboutWindow* about, KeySettingsDialog* keys, ManualWindow* manual)
{
    about_ = about;
    keys_ = keys;
    manual_ = manual;
    // Closing a window opened from this one gives the keyboard back to the device,
    // as desktops do for an owner window; without a window manager nobody else would.
    for (QWidget* w : {static_cast<QWidget*>(about), static_cast<QWidget*>(keys), static_cast<QWidget*>(manual)})
        if (w)
            w->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled())
                activateWindow();
        });
    return QWidget::eventFilter(watched, event);
}

void MainWindow::buildContextMenu()
{
    QFont bold = pm_0_menu.font();
    bold.setBold(true);
    for (const MenuRow& row : menuRows()) {
        QAction* action = nullptr;
        if (!row.run) {
            action = pm_0_menu.addSeparator();
        } else {
            action = pm_0_menu.addAction(QString::fromLatin1(row.caption));
            action->setShortcut(row.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            const MenuItem item = row.item;
            connect(action, &QAction::triggered, this, [this, item] { runCommand(item); });
            addAction(action);  // its shortcut works while the menu is closed
        }
        actions_[static_cast<std::size_t>(row.item)] = action;
    }
    menuAction(MenuItem::pm_1_about)->setFont(bold);
    pm_0_menu.setDefaultAction(menuAction(MenuItem::pm_1_about));
    menuAction(MenuItem::pm_10_fullscreen)->setCheckable(true);
    menuAction(MenuItem::pm_11_splashscreen)->setCheckable(true);
}

void MainWindow::runCommand(MenuItem item)
{
    const MenuRow& row = menuRows()[static_cast<std::size_t>(item)];
    if (row.run)
        row.run(*this);
}

void MainWindow::setSplashMenuTick(bool ticked) { menuAction(MenuItem::pm_11_splashscreen)->setChecked(ticked); }

void MainWindow::applyButtonHints(const ButtonHints& hints)
{
    for (const ButtonHint& h : hints)
        if (h.button != Id::None)
            hints_[static_cast<std::size_t>(index(h.button))] = h.text;
}

QSize MainWindow::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void MainWindow::moveOffScreen()
{
    const QSize screen = screenSize();
    move(-screen.width(), -screen.height());
}

void MainWindow::loadSkin()
{
    takeLatePictures();  // the previous load is complete before the next begins
    // In fullscreen nothing of the face is needed before the window shows (windowed,
    // the pictures give the window its shape): the pictures are decoded while the other
    // windows are made and taken before this one shows. The game menu's picture is part
    // of the window, not of the skin, and only the fullscreen presentation shows it.
    const bool fullscreen = state().IsFullscreen;
    if (fullscreen && panel_[Id::btn_game_menu_background].picture.isNull())
        late_.add({Id::btn_game_menu_background},
                  [] { return std::vector{PictureLoad{PictureStatus::Loaded, art::gameMenuPicture(), {}}}; });
    const SkinLoadOutcome outcome =
        LoadGameSkin(panel_, look_, fullscreen, {configPath_, screenSize()}, fullscreen ? &late_ : nullptr);
    applyWindowLook();
    if (outcome.configMissing) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), kConfigMissingMessage);
        sim_.requestEnd();
        return;
    }
    if (!outcome.problems.isEmpty())
        showSkinProblems(outcome.problems);
    if (isVisible())
        takeLatePictures();
}

// A picture that turned out broken only when decoded is reported once the window is
// up, in the message a load gives.
void MainWindow::takeLatePictures()
{
    if (!late_.pending())
        return;
    // The frame is made again once, with every picture in it.
    panel_.setChangeListener({});
    const QStringList problems = late_.takeInto(panel_);
    watchPanel();
    renderWholeFrame();
    if (!problems.isEmpty())
        QTimer::singleShot(0, this, [problems] { showSkinProblems(problems); });
}

void MainWindow::applyWindowLook()
{
    zoom_ = fittingZoom(zoomAsked_, look_, state().IsFullscreen, screenSize());
    gameMenu_->setZoom(zoom_.layout.menu);
    setFixedSize(clientPixels(zoom_.windowSize));
    if (!look_.colourKey)
        clearMask();
    renderWholeFrame();
}

void MainWindow::renderWholeFrame()
{
    // Windowed, the frame is the whole face in its own coordinates (zoomed, it is
    // shown zoomed); in fullscreen it is the device only, where the zoom puts it.
    const bool fullscreen = state().IsFullscreen;
    const QSize face = zoomsWindow() ? clientPixels(QSize(look_.clientWidth, look_.clientHeight)) : size();
    frameArea_ = fullscreen ? zoom_.layout.skin.toWindow(deviceArea()) & rect() : QRect(QPoint(0, 0), face);
    frame_ = QImage(frameArea_.size(), QImage::Format_ARGB32_Premultiplied);
    if (!frame_.isNull()) {
        QPainter painter(&frame_);
        painter.translate(-frameArea_.topLeft());
        paintFace(painter, panel_, frameArea_, look_.colour, look_.unlitSegments, frameLayout());
    }
    keyRowCounts_.assign(static_cast<std::size_t>(look_.colourKey ? frame_.height() : 0), 0);
    for (int y = 0; y < static_cast<int>(keyRowCounts_.size()); ++y)
        keyRowCounts_[static_cast<std::size_t>(y)] = keyPixels(y, 0, frame_.width());
    zoomed_ = zoomsWindow() ? QImage(size(), QImage::Format_ARGB32_Premultiplied) : QImage();
    showZoomed(QRegion(frame_.rect()));
    pending_ = QRegion();
    updateMask();
    update();
}

// Where the device's own pictures lie: the only part of the fullscreen window that
// changes while the device runs.
QRect MainWindow::deviceArea() const { return quibbler::deviceArea(panel_, rect()); }

int MainWindow::keyPixels(int y, int left, int width) const
{
    const QRgb key = look_.keyColour.rgb();
    const auto* line = reinterpret_cast<const QRgb*>(frame_.constScanLine(y)) + left;
    return static_cast<int>(std::count(line, line + width, key));
}

void MainWindow::watchPanel()
{
    panel_.setChangeListener([this](const Box& box) { panelChanged(box); });
}

void MainWindow::panelChanged(const Box& box)
{
    pending_ += QRect(box.left, box.top, box.width, box.height);
    if (flushQueued_)
        return;
    flushQueued_ = true;
    // Everything one handler changes reaches the screen together.
    QMetaObject::invokeMethod(this, [this] { flushChanges(); }, Qt::QueuedConnection);
}

void MainWindow::flushChanges()
{
    flushQueued_ = false;
    const QRegion dirty = frameRegion(pending_) & QRegion(state().IsFullscreen ? rect() : frameArea_);
    pending_ = QRegion();
    if (dirty.isEmpty())
        return;
    bool outlineChanged = false;
    for (const QRect& r : dirty & QRegion(frameArea_))
        outlineChanged |= paintFrameArea(r);
    // Zoomed windowed, the window shows the zoomed picture, whose outline is made from it.
    const QRegion shown = showZoomed(dirty);
    if (outlineChanged)
        updateMask();
    repaint(shown);  // now: one trip through the event loop fewer per change
}

// Repaints part of the frame; true when the key-coloured pixels in it moved, which
// is looked at only in the rows that held key-coloured pixels before or do now.
bool MainWindow::paintFrameArea(const QRect& area)
{
    const QRect r = area.translated(-frameArea_.topLeft());
    const auto span = static_cast<std::size_t>(r.width());
    const bool keyed = !keyRowCounts_.empty();
    if (keyed) {
        keyRowsBefore_.resize(span * static_cast<std::size_t>(r.height()));
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (keyRowCounts_[static_cast<std::size_t>(y)] == 0)
                continue;
            const auto* line = reinterpret_cast<const QRgb*>(frame_.constScanLine(y)) + r.left();
            std::copy(line, line + span, keyRowsBefore_.begin() + static_cast<std::ptrdiff_t>(span) * (y - r.top()));
        }
    }
    {
        QPainter painter(&frame_);
        painter.translate(-frameArea_.topLeft());
        paintFace(painter, panel_, area, look_.colour, look_.unlitSegments, frameLayout());
    }
    if (!keyed)
        return false;
    const QRgb key = look_.keyColour.rgb();
    bool changed = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int& count = keyRowCounts_[static_cast<std::size_t>(y)];
        const auto* after = reinterpret_cast<const QRgb*>(frame_.constScanLine(y)) + r.left();
        if (count == 0) {
            count = keyPixels(y, r.left(), r.width());
            changed |= count > 0;
            continue;
        }
        // One pass over the row: where the key colour came or went, and how many.
        const QRgb* before = keyRowsBefore_.data() + span * static_cast<std::size_t>(y - r.top());
        int gained = 0;
        int moved = 0;
        for (std::size_t x = 0; x < span; ++x) {
            const int now = after[x] == key;
            const int was = before[x] == key;
            gained += now - was;
            moved |= now ^ was;
        }
        changed |= moved != 0;
        count += gained;
    }
    return changed;
}

// --- Zoom ---------------------------------------------------------------------
// The face keeps its own coordinates; the zoom in force maps them to the window.

bool MainWindow::zoomsWindow() const { return !state().IsFullscreen && zoom_.percent != 100; }

FaceLayout MainWindow::frameLayout() const { return state().IsFullscreen ? zoom_.layout : FaceLayout{}; }

// The frame pixels a change of these face boxes touches: fullscreen and zoomed, the
// frame is the window, and a box may belong to the device area or the game menu.
QRegion MainWindow::frameRegion(const QRegion& face) const
{
    if (frameLayout().identity())
        return face;
    QRegion frame;
    for (const QRect& r : face)
        frame += QRegion(r) + zoom_.layout.skin.toWindow(r).adjusted(-1, -1, 1, 1) +
                 zoom_.layout.menu.toWindow(r).adjusted(-1, -1, 1, 1);
    return frame;
}

// Zoomed windowed: brings the window's picture up to date with these frame pixels
// and returns the window pixels that show them. Otherwise the frame is what is shown.
QRegion MainWindow::showZoomed(const QRegion& frame)
{
    if (!zoomsWindow())
        return frame;
    QRegion shown;
    const QColor* key = look_.colourKey ? &look_.keyColour : nullptr;
    for (const QRect& r : frame) {
        const QRect window = zoom_.layout.skin.toWindow(r).adjusted(-2, -2, 2, 2) & zoomed_.rect();
        zoomInto(zoomed_, frame_, zoom_.layout.skin, window, key);
        shown += window;
    }
    return shown;
}

Id MainWindow::hitAt(QPoint windowPos) const { return hitTest(panel_, zoom_.layout, windowPos); }

bool MainWindow::setZoom(int percent)
{
    const auto zoom = zoomWindow(percent, look_, state().IsFullscreen, screenSize());
    if (!zoom)
        return false;
    if (percent != zoomAsked_) {
        zoomAsked_ = percent;
        if (percent == 100)
            sim_.store().remove(setting::kZoom);  // absent for 100 %
        else
            sim_.store().writeInteger(setting::kZoom, percent);
    }
    if (zoom->percent == zoom_.percent)
        return true;
    gameMenu_->close();
    const bool offScreen = y() + height() <= 0;
    const QPoint topCentre(x() + width() / 2, y());
    applyWindowLook();
    if (offScreen)
        moveOffScreen();
    else if (!state().IsFullscreen)  // top and centre stay; at most all but one row above the screen
        move(topCentre.x() - width() / 2, std::max(topCentre.y(), 1 - height()));
    return true;
}

// Ctrl with Plus (or =), Minus, or 0, on the main keyboard or the keypad, pressed.
// Each step goes from the zoom shown, which may be below the one asked for when that
// does not fit the screen. The key goes on to the bindings as well.
void MainWindow::zoomKey(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier))
        return;
    int step = 0;
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: step = nextZoomStep(zoom_.percent, +1); break;
    case Qt::Key_Minus: step = nextZoomStep(zoom_.percent, -1); break;
    case Qt::Key_0: step = 100; break;
    default: return;
    }
    if (!setZoom(step))
        QApplication::beep();
}

void MainWindow::wheelEvent(QWheelEvent* event)
{
    const Id hit = hitAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ControlModifier) || hit == Id::None || index(hit) >= kSkinPictureCount) {
        event->ignore();
        return;
    }
    event->accept();
    // One step per notch of a wheel (120); a touch pad's small turns add up.
    wheelSteps_ += event->angleDelta().y();
    while (std::abs(wheelSteps_) >= 120) {
        const int direction = wheelSteps_ > 0 ? +1 : -1;
        wheelSteps_ -= direction * 120;
        if (!setZoom(nextZoomStep(zoom_.percent, direction))) {
            QApplication::beep();
            wheelSteps_ = 0;
        }
    }
}
// --- end of zoom --------------------------------------------------------------

// Colour key: every pixel of exactly the key colour is see-through and lets the
// mouse through, which a shape mask does both of.
void MainWindow::updateMask()
{
    if (!look_.colourKey || frame_.isNull())
        return;
    // Zoomed, the outline follows the window pixels' own face pixels, also where the
    // picture is filtered smoothly.
    const QImage shown = !zoomsWindow()                  ? frame_
                         : zoom_.layout.skin.crisp() ? zoomed_
                                                     : zoomCrisp(frame_, zoom_.layout.skin, size());
    setMask(QBitmap::fromImage(shown.createMaskFromColor(look_.keyColour.rgb(), Qt::MaskInColor)));
}

void MainWindow::showEvent(QShowEvent* event)
{
    takeLatePictures();
    QWidget::showEvent(event);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (zoomsWindow()) {
        for (const QRect& r : event->region())
            painter.drawImage(r.topLeft(), zoomed_, r);
    } else {
        for (const QRect& r : event->region() & QRegion(frameArea_))
            painter.drawImage(r.topLeft(), frame_, r.translated(-frameArea_.topLeft()));
        for (const QRect& r : event->region() - QRegion(frameArea_))
            paintFace(painter, panel_, r, look_.colour, look_.unlitSegments, frameLayout());
    }
    if (std::exchange(iconPending_, false))
        QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(art::icon()))); });
}

void MainWindow::PlaceMainWindow()
{
    move(mainWindowPosition(state().IsFullscreen, screenSize(), size()));
    // Controllers count from the moment the device is on; SDL's few milliseconds of
    // starting come after the window is on the screen.
    QTimer::singleShot(kGamepadStartMs, this, [this] { gamepad_.start(); });
    note_->showPending();
}

void MainWindow::showPlaced()
{
    PlaceMainWindow();
    show();
    raise();
    activateWindow();
    note_->showPending();  // a note held back until the device was on the screen
}

void MainWindow::SwitchPresentation()
{
    DeviceState& s = state();
    s.IsFullscreen = !s.IsFullscreen;
    menuAction(MenuItem::pm_10_fullscreen)->setChecked(s.IsFullscreen);
    gameMenu_->close();
    sim_.store().writeBool(setting::kFullscreenMode, s.IsFullscreen);
    moveOffScreen();
    loadSkin();
    PlaceMainWindow();
}

QPoint MainWindow::handlePosition(Id handle, QPointF globalPos) const
{
    // From the pointer's screen position and the window's own: moves of the window
    // during a drag never lag behind.
    const QPoint corner = zoom_.layout.windowBox(handle, panel_[handle].box).topLeft();
    return globalPos.toPoint() - pos() - corner;
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    if (!isActiveWindow())
        activateWindow();  // a click activates the window it lands on
    if (event->button() == Qt::RightButton) {
        openContextMenu(event->globalPosition().toPoint());
        return;
    }
    const Id hit = hitAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        captured_ = hit;
    press(hit, *event);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void MainWindow::press(Id id, const QMouseEvent& event)
{
    if (const auto button = buttonOf(id)) {
        if (event.button() == Qt::LeftButton)
            sim_.press(*button);
        return;
    }
    if (isDragHandle(id))
        im_backgroundMouseDown(event.button(), handlePosition(id, event.globalPosition()));
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (captured_ != Id::None && isDragHandle(captured_)) {
        im_backgroundMouseMove(event->buttons(), handlePosition(captured_, event->globalPosition()));
        return;
    }
    if (captured_ != Id::None)
        return;
    const Id hit = hitAt(event->position().toPoint());
    if (buttonOf(hit) || hit == Id::btn_game_menu_top)
        setCursor(Qt::PointingHandCursor);
    else if (hit == Id::btn_set_top)
        setCursor(Qt::WhatsThisCursor);
    else
        unsetCursor();
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Id pressed = captured_;
    captured_ = Id::None;
    if (const auto button = buttonOf(pressed)) {
        sim_.release(*button);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (pressed == Id::btn_game_menu_top && zoom_.layout.windowBox(pressed, panel_[pressed].box).contains(at))
        btn_game_menu_topClick();
}

void MainWindow::im_backgroundMouseDown(Qt::MouseButton button, QPoint handlePos)
{
    if (state().IsFullscreen || button != Qt::LeftButton)
        return;
    dragOrigin_ = handlePos;
}

void MainWindow::im_backgroundMouseMove(Qt::MouseButtons buttons, QPoint handlePos)
{
    if (state().IsFullscreen || !(buttons & Qt::LeftButton))
        return;
    move(dragMove(pos(), height(), handlePos, dragOrigin_));
}

void MainWindow::btn_game_menu_topClick() { gameMenu_->btn_game_menu_topClick(); }

void MainWindow::openContextMenu(const QPoint& globalPos)
{
    const bool fallback = splashTick_ ? splashTick_() : true;
    setSplashMenuTick(sim_.store().readBool(setting::kSplashScreen, fallback));
    if (state().IsFullscreen && state().GameMenuOpen)
        gameMenu_->close();
    pm_0_menu.popup(globalPos);
}

// The bound keys reach the device through boundKeys_, which sees every key first.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    zoomKey(*event);
    QWidget::keyPressEvent(event);
}

// Shift, Ctrl and Alt are not looked at: a bound key works whatever else is held.
void MainWindow::boundKey(std::uint16_t key, bool down)
{
    if (const auto button = buttonFor(key, sim_.bindings()))
        down ? sim_.press(*button) : sim_.release(*button);
}

// A controller's buttons work the device as the bound keys do; while the key dialog
// holds the window's input, only releases get through.
void MainWindow::gamepadButton(DeviceButton button, bool down)
{
    if (!down)
        sim_.release(button);
    else if (isEnabled())
        sim_.press(button);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    sim_.sound().Snd_Close();
    sim_.store().close();
    event->accept();
    sim_.requestEnd();
}

bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // A click on the face while the key settings dialog holds it disabled
        // activates this window on some desktops (and always without a window
        // manager): the keyboard goes back to the dialog.
        if (!isEnabled() && keys_ && keys_->isVisible())
            QTimer::singleShot(0, keys_, [keys = keys_] {
                if (keys && keys->isVisible())
                    keys->activateWindow();
            });
        if (state().SplashPending) {
            state().SplashPending = false;
            if (showSplash_)
                showSplash_();
        }
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const Id hit = hitAt(help->pos());
        const QString text = hit == Id::None ? QString() : hints_[static_cast<std::size_t>(index(hit))];
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace quibbler
