#include "shell/MainWindow.h"

#include "base/Identity.h"
#include "settings/SettingsSchema.h"
#include "skin/Presentation.h"
#include "skin/Zoom.h"
#include "windows/AboutWindow.h"
#include "windows/BuiltInArt.h"
#include "windows/KeySettingsDialog.h"
#include "windows/ManualWindow.h"
#include "windows/SettingsNote.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace quibbler {

MainWindow::MainWindow(Simulator& simulator, QString configPath)
    : sim_(simulator), panel_(simulator.panel()), configPath_(std::move(configPath)),
      commands_(*this, simulator, configPath_, [this] { SwitchPresentation(); }), gameMenu_(*this, panel_),
      face_(*this, panel_, gameMenu_),
      input_(*this, simulator, face_,
             {[this](QPoint globalPos) { openContextMenu(globalPos); }, [this] { gameMenu_.btn_game_menu_topClick(); },
              [this](int percent) { return setZoom(percent); }})
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // FormCreate, in its order. The simulator has opened the store and filled the
    // segment tables (steps 3 and 4); it reads the bindings and the high scores
    // (steps 8-10, 14-16) once this window exists (loadStoredChoices).
    setWindowTitle(identity::kTitle);                                                  // 1
    moveOffScreen();                                                                   // 2
    SettingsStore& store = sim_.store();
    note_ = std::make_unique<SettingsNote>(this);
    store.setFailureListener([this, &store](const QString& reason) { note_->tell(reason, store.location()); });
    sim_.setKeepFailureListener([this](const QString& reason) { note_->tellGameNotKept(reason); });
    face_.setFullscreen(store.read(setting::FullscreenMode));                                // 5
    commands_.setTicked(MenuItem::pm_10_fullscreen, face_.fullscreen());
    // The zoom asked for last; absent, or not one of the steps: the device's own size.
    const int zoom = store.read(setting::Zoom);
    face_.askZoom(isZoomStep(zoom) ? zoom : setting::Zoom.byDefault);
    loadSkin();                                                                        // 6
    // 7: the game menu starts closed.
    gameMenu_.setItems(commands_.actions());                                           // 12
    // 13: the window paints from its own frame buffer, so nothing flickers.
}

MainWindow::~MainWindow() = default;

void MainWindow::attachWindows(AboutWindow* about, KeySettingsDialog* keys, ManualWindow* manual)
{
    commands_.attachWindows(about, keys, manual);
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

void MainWindow::moveOffScreen()
{
    const QSize screen = screenSize();
    move(-screen.width(), -screen.height());
}

void MainWindow::loadSkin()
{
    if (!face_.loadSkin(configPath_))
        sim_.requestEnd();
}

bool MainWindow::setZoom(int percent)
{
    const auto zoom = face_.zoomFor(percent);
    if (!zoom)
        return false;
    if (percent != face_.zoomAsked()) {
        face_.askZoom(percent);
        sim_.store().write(setting::Zoom, percent);  // absent for 100 %
    }
    if (zoom->percent == face_.zoom().percent)
        return true;
    gameMenu_.close();
    const bool offScreen = y() + height() <= 0;
    const QPoint topCentre(x() + width() / 2, y());
    face_.applyLook();
    if (offScreen)
        moveOffScreen();
    else if (!face_.fullscreen())  // top and centre stay; at most all but one row above the screen
        move(topCentre.x() - width() / 2, std::max(topCentre.y(), 1 - height()));
    return true;
}

void MainWindow::showEvent(QShowEvent* event)
{
    face_.takeLatePictures();
    QWidget::showEvent(event);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    face_.paint(*event);
    if (std::exchange(iconPending_, false))
        QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(art::icon()))); });
}

void MainWindow::PlaceMainWindow()
{
    move(mainWindowPosition(face_.fullscreen(), screenSize(), size()));
    input_.startGamepadSoon();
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
    face_.setFullscreen(!face_.fullscreen());
    commands_.setTicked(MenuItem::pm_10_fullscreen, face_.fullscreen());
    gameMenu_.close();
    sim_.store().write(setting::FullscreenMode, face_.fullscreen());
    moveOffScreen();
    loadSkin();
    PlaceMainWindow();
}

void MainWindow::openContextMenu(const QPoint& globalPos)
{
    if (face_.fullscreen() && gameMenu_.isOpen())
        gameMenu_.close();
    commands_.popup(globalPos);
}

// Input goes to the router; the bound keys reach it through SteadyKeys, which sees
// every key first.
void MainWindow::mousePressEvent(QMouseEvent* event) { input_.mousePress(*event); }
void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) { input_.mousePress(*event); }
void MainWindow::mouseMoveEvent(QMouseEvent* event) { input_.mouseMove(*event); }
void MainWindow::mouseReleaseEvent(QMouseEvent* event) { input_.mouseRelease(*event); }
void MainWindow::wheelEvent(QWheelEvent* event) { input_.wheel(*event); }

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    input_.keyPress(*event);
    QWidget::keyPressEvent(event);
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
        if (QPointer<KeySettingsDialog> keys = commands_.keySettings(); !isEnabled() && keys && keys->isVisible())
            QTimer::singleShot(0, keys, [keys] {
                if (keys && keys->isVisible())
                    keys->activateWindow();
            });
        if (std::exchange(startDialogPending_, false) && showStartDialog_)
            showStartDialog_();
        break;
    case QEvent::ToolTip:
        input_.toolTip(*static_cast<QHelpEvent*>(event));
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace quibbler
