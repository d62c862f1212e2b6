#pragma once
// MainWindow, the main window: the face of the simulated device over the Simulator,
// which owns the machine. It hosts the face view (the skin, the frame, the zoom and
// the window shape), the input router (mouse, keys and controllers to the device),
// the command table behind the context menu and the fullscreen game menu, and places
// and switches the presentations.

#include "keys/ButtonHints.h"
#include "keys/Gamepad.h"
#include "shell/Commands.h"
#include "shell/FaceView.h"
#include "shell/InputRouter.h"
#include "shell/Simulator.h"
#include "windows/FullscreenGameMenu.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;

namespace quibbler {

class AboutWindow;
class SettingsNote;
class KeySettingsDialog;
class ManualWindow;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // Reads the presentation and the zoom, loads the skin; off the screen, dark.
    MainWindow(Simulator& simulator, QString configPath);
    ~MainWindow() override;

    // The windows the commands open, created after this one.
    void attachWindows(AboutWindow* about, KeySettingsDialog* keys, ManualWindow* manual);
    // The start dialog's check box: the default for the start-dialog tick.
    void setStartDialogTickSource(std::function<bool()> source)
    {
        commands_.setStartDialogTickSource(std::move(source));
    }
    // Brings the start dialog to the front at the main window's first activation.
    void setStartDialogShower(std::function<void()> show) { showStartDialog_ = std::move(show); }
    // Whether the first activation, which may bring the start dialog back, is still to come.
    bool startDialogPending() const { return startDialogPending_; }

    const QString& configPath() const { return configPath_; }
    bool isFullscreen() const { return face_.fullscreen(); }

    void PlaceMainWindow();
    // Play: the window is mapped only now, placed, in front and with the keyboard.
    // Until then it is not on the screen at all, whatever a window manager does
    // with a mapped window, so the dark device takes no input.
    void showPlaced();
    void SwitchPresentation();
    void setStartDialogMenuTick(bool ticked) { commands_.setTicked(MenuItem::pm_11_splashscreen, ticked); }
    void applyButtonHints(const ButtonHints& hints) { input_.applyButtonHints(hints); }
    // Runs the item's command, as choosing it in either menu does.
    void runCommand(MenuItem item) { commands_.run(item); }
    QAction* menuAction(MenuItem item) const { return commands_.action(item); }
    const FullscreenGameMenu& gameMenu() const { return gameMenu_; }

    // The zoom in force (a step that fits the screen) and the one asked for. A zoom
    // that does not fit is refused: false, nothing changes. The step asked for is
    // stored as setting::Zoom.
    int zoom() const { return face_.zoom().percent; }
    bool setZoom(int percent);
    Gamepad& gamepad() { return input_.gamepad(); }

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
    void loadSkin();
    void openContextMenu(const QPoint& globalPos);
    void moveOffScreen();

    Simulator& sim_;
    Panel& panel_;
    const QString configPath_;
    std::unique_ptr<SettingsNote> note_;  // a window of its own, told by the store
    Commands commands_;
    FullscreenGameMenu gameMenu_;  // its rows show the commands' actions, so it goes first
    FaceView face_;
    InputRouter input_;

    std::function<void()> showStartDialog_;
    bool startDialogPending_ = true;
    bool iconPending_ = true;  // the windows' icon is given once the face is on the screen
};

} // namespace quibbler
