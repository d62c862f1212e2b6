#pragma once
// The input router: the player's input on the main window, handed on to the device
// and the window. The bound keys (one press and one release per hold) and game
// controllers work the device's buttons; the left mouse button works the pictured
// buttons and drags the windowed presentation by the face; the right one opens the
// context menu; Ctrl with Plus, Minus or 0 and Ctrl with the wheel zoom. Pointing
// at a pictured button shows its hint.

#include "keys/ButtonHints.h"
#include "keys/Gamepad.h"
#include "keys/SteadyKeys.h"
#include "panel/Components.h"

#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace quibbler {

class FaceView;
class Simulator;

class InputRouter {
public:
    // What the input asks of the window.
    struct Requests {
        std::function<void(QPoint globalPos)> contextMenu;
        std::function<void()> gameMenuButton;  // the fullscreen game menu's button clicked
        std::function<bool(int percent)> zoom;  // false when the zoom does not fit
    };

    // Watches `window`'s keys; `window` and `face` outlive the router.
    InputRouter(QWidget& window, Simulator& simulator, const FaceView& face, Requests requests);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void mousePress(const QMouseEvent& event);
    void mouseMove(const QMouseEvent& event);
    void mouseRelease(const QMouseEvent& event);
    // Every key press: the bound keys reach the device however the zoom keys act.
    void keyPress(const QKeyEvent& event);
    void wheel(QWheelEvent& event);
    void toolTip(QHelpEvent& event) const;

    void applyButtonHints(const ButtonHints& hints);
    // Game controllers are looked for a little after the device is switched on.
    void startGamepadSoon();
    Gamepad& gamepad() { return gamepad_; }

private:
    void press(Id id, const QMouseEvent& event);
    void im_backgroundMouseDown(Qt::MouseButton button, QPoint handlePos);
    void im_backgroundMouseMove(Qt::MouseButtons buttons, QPoint handlePos);
    QPoint handlePosition(Id handle, QPointF globalPos) const;
    void boundKey(std::uint16_t key, bool down);
    void gamepadButton(DeviceButton button, bool down);

    QWidget& window_;
    Simulator& sim_;
    const FaceView& face_;
    Requests requests_;
    std::array<QString, kComponentCount> hints_;
    int wheelSteps_ = 0;  // wheel turns toward the next zoom step, in eighths of a degree

    // The bound keys, one press and one release per hold, whatever else is held.
    SteadyKeys boundKeys_;

    // Game controllers, read from the moment the device is switched on.
    Gamepad gamepad_;

    // The picture that took the last left press keeps the pointer until the release.
    Id captured_ = Id::None;
    QPoint dragOrigin_;  // DragOrigin
};

} // namespace quibbler
