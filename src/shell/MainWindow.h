#pragma once
// MainWindow, the main window: the face of the simulated device over the Simulator,
// which owns the machine. It paints the panel, turns mouse presses on the pictured
// buttons, the bound keys and game controllers into device button presses, drags
// the windowed presentation, switches presentations, and carries the context menu
// and the fullscreen game menu.

#include "keys/ButtonHints.h"
#include "keys/Gamepad.h"
#include "keys/SteadyKeys.h"
#include "shell/Simulator.h"
#include "windows/FullscreenGameMenu.h"
#include "skin/LatePictures.h"
#include "skin/SkinLoader.h"
#include "skin/WindowZoom.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace quibbler {

class AboutWindow;
class SettingsNote;
class KeySettingsDialog;
class ManualWindow;

// The context menu's items, in menu order; the numbering has no 12.
enum class MenuItem : std::uint8_t {
    pm_1_about, pm_2_readme, pm_3_whatsnew, pm_4_manual, pm_5_n1, pm_6_config, pm_7_keys,
    pm_8_hiscore, pm_9_n2, pm_10_fullscreen, pm_11_splashscreen, pm_13_n3, pm_14_exit,
};
static_assert(static_cast<int>(MenuItem::pm_14_exit) + 1 == kGameMenuRows, "one game-menu row an item");

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // Reads the presentation and the zoom, loads the skin; off the screen, dark.
    MainWindow(Simulator& simulator, QString configPath);
    ~MainWindow() override;

    // The windows the commands open, created after this one.
    void attachWindows(AboutWindow* about, KeySettingsDialog* keys, ManualWindow* manual);
    // The start dialog's check box: the default for the start-dialog tick.
    void setSplashTickSource(std::function<bool()> source) { splashTick_ = std::move(source); }
    // Shown at the main window's first activation while the start dialog is pending.
    void setSplashShower(std::function<void()> show) { showSplash_ = std::move(show); }

    const QString& configPath() const { return configPath_; }

    void PlaceMainWindow();
    // Play: the window is mapped only now, placed, in front and with the keyboard.
    // Until then it is not on the screen at all, whatever a window manager does
    // with a mapped window, so the dark device takes no input.
    void showPlaced();
    void SwitchPresentation();
    void setSplashMenuTick(bool ticked);
    void applyButtonHints(const ButtonHints& hints);
    // Runs the item's command, as choosing it in either menu does.
    void runCommand(MenuItem item);
    QAction* menuAction(MenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }
    const FullscreenGameMenu& gameMenu() const { return *gameMenu_; }

    // The zoom in force (a step that fits the screen) and the one asked for. A zoom
    // that does not fit is refused: false, nothing changes. The step asked for is
    // stored as setting::Zoom.
    int zoom() const { return zoom_.percent; }
    bool setZoom(int percent);
    Gamepad& gamepad() { return gamepad_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContextMenu();
    void loadSkin();
    void takeLatePictures();
    void applyWindowLook();
    void renderWholeFrame();
    QRect deviceArea() const;
    void panelChanged(const Box& box);
    void watchPanel();  // every change of the panel reaches panelChanged
    void flushChanges();
    bool paintFrameArea(const QRect& area);
    int keyPixels(int y, int left, int width) const;
    void updateMask();
    void press(Id id, const QMouseEvent& event);
    void openContextMenu(const QPoint& globalPos);
    void im_backgroundMouseDown(Qt::MouseButton button, QPoint handlePos);
    void im_backgroundMouseMove(Qt::MouseButtons buttons, QPoint handlePos);
    void btn_game_menu_topClick();
    QPoint handlePosition(Id handle, QPointF globalPos) const;
    QSize screenSize() const;
    void moveOffScreen();
    void gamepadButton(DeviceButton button, bool down);
    DeviceState& state() { return sim_.state(); }
    const DeviceState& state() const { return sim_.state(); }
    void zoomKey(const QKeyEvent& event);
    void boundKey(std::uint16_t key, bool down);
    Id hitAt(QPoint windowPos) const;
    bool zoomsWindow() const;
    FaceLayout frameLayout() const;
    QRegion frameRegion(const QRegion& face) const;
    QRegion showZoomed(const QRegion& frame);

    Simulator& sim_;
    Panel& panel_;
    const QString configPath_;
    std::unique_ptr<SettingsNote> note_;  // a window of its own, told by the store
    WindowLook look_;
    LatePictures late_;  // pictures of the last load still decoding until the window shows
    std::array<QString, kComponentCount> hints_;

    // The context menu's rows: caption, shortcut and command of each item.
    struct MenuRow;
    static const std::array<MenuRow, kGameMenuRows>& menuRows();
    QMenu pm_0_menu;
    GameMenuItemList actions_{};
    std::unique_ptr<FullscreenGameMenu> gameMenu_;

    QPointer<AboutWindow> about_;
    QPointer<KeySettingsDialog> keys_;
    QPointer<ManualWindow> manual_;
    std::function<bool()> splashTick_;
    std::function<void()> showSplash_;

    // The zoom: the step asked for, and what is in force for this presentation.
    int zoomAsked_ = 100;
    WindowZoom zoom_;
    int wheelSteps_ = 0;  // wheel turns toward the next zoom step, in eighths of a degree

    // The face as last painted, over frameArea_: windowed, the whole face in its own
    // coordinates, whose shape the window takes; in fullscreen only the device, in
    // window coordinates, the rest (colour, backdrop, logo, game menu) being drawn
    // straight into the window. Zoomed windowed, the window shows `zoomed_`, made
    // from it.
    QImage frame_;
    QRect frameArea_;
    QImage zoomed_;
    // Windowed: how many key-coloured pixels each row of the frame holds, so that a
    // change compares the key colour only in the rows that held it.
    std::vector<int> keyRowCounts_;
    std::vector<QRgb> keyRowsBefore_;
    QRegion pending_;
    bool flushQueued_ = false;

    // The bound keys, one press and one release per hold, whatever else is held.
    SteadyKeys boundKeys_{*this, [this](std::uint16_t key, bool down) { boundKey(key, down); }};

    // Game controllers, read from the moment the device is switched on.
    Gamepad gamepad_{[this](DeviceButton button, bool down) { gamepadButton(button, down); }};

    bool iconPending_ = true;  // the windows' icon is given once the face is on the screen

    // The picture that took the last left press keeps the pointer until the release.
    Id captured_ = Id::None;
    QPoint dragOrigin_;  // DragOrigin
};

} // namespace quibbler
