#include "shell/InputRouter.h"

#include "shell/FaceView.h"
#include "shell/Simulator.h"
#include "keys/KeyBindings.h"
#include "skin/Presentation.h"
#include "skin/Zoom.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>
#include <optional>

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

} // namespace

InputRouter::InputRouter(QWidget& window, Simulator& simulator, const FaceView& face, Requests requests)
    : window_(window), sim_(simulator), face_(face), requests_(std::move(requests)),
      boundKeys_(window, [this](std::uint16_t key, bool down) { boundKey(key, down); }),
      gamepad_([this](DeviceButton button, bool down) { gamepadButton(button, down); })
{}

void InputRouter::applyButtonHints(const ButtonHints& hints)
{
    for (const ButtonHint& h : hints)
        if (h.button != Id::None)
            hints_[static_cast<std::size_t>(index(h.button))] = h.text;
}

void InputRouter::startGamepadSoon()
{
    // Controllers count from the moment the device is on; SDL's few milliseconds of
    // starting come after the window is on the screen.
    QTimer::singleShot(kGamepadStartMs, &gamepad_, [this] { gamepad_.start(); });
}

// --- Zoom keys and the wheel ----------------------------------------------------

// Ctrl with Plus (or =), Minus, or 0, on the main keyboard or the keypad, pressed.
// Each step goes from the zoom shown, which may be below the one asked for when that
// does not fit the screen. The key goes on to the bindings as well.
void InputRouter::keyPress(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier))
        return;
    const int shown = face_.zoom().percent;
    int step = 0;
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: step = nextZoomStep(shown, +1); break;
    case Qt::Key_Minus: step = nextZoomStep(shown, -1); break;
    case Qt::Key_0: step = 100; break;
    default: return;
    }
    if (!requests_.zoom(step))
        QApplication::beep();
}

void InputRouter::wheel(QWheelEvent& event)
{
    const Id hit = face_.hitAt(event.position().toPoint());
    if (!(event.modifiers() & Qt::ControlModifier) || hit == Id::None || index(hit) >= kSkinPictureCount) {
        event.ignore();
        return;
    }
    event.accept();
    // One step per notch of a wheel (120); a touch pad's small turns add up.
    wheelSteps_ += event.angleDelta().y();
    while (std::abs(wheelSteps_) >= 120) {
        const int direction = wheelSteps_ > 0 ? +1 : -1;
        wheelSteps_ -= direction * 120;
        if (!requests_.zoom(nextZoomStep(face_.zoom().percent, direction))) {
            QApplication::beep();
            wheelSteps_ = 0;
        }
    }
}

// --- The mouse ------------------------------------------------------------------

QPoint InputRouter::handlePosition(Id handle, QPointF globalPos) const
{
    // From the pointer's screen position and the window's own: moves of the window
    // during a drag never lag behind.
    const QPoint corner = face_.windowBox(handle).topLeft();
    return globalPos.toPoint() - window_.pos() - corner;
}

void InputRouter::mousePress(const QMouseEvent& event)
{
    if (!window_.isActiveWindow())
        window_.activateWindow();  // a click activates the window it lands on
    if (event.button() == Qt::RightButton) {
        requests_.contextMenu(event.globalPosition().toPoint());
        return;
    }
    const Id hit = face_.hitAt(event.position().toPoint());
    if (event.button() == Qt::LeftButton)
        captured_ = hit;
    press(hit, event);
}

void InputRouter::press(Id id, const QMouseEvent& event)
{
    if (const auto button = buttonOf(id)) {
        if (event.button() == Qt::LeftButton)
            sim_.press(*button);
        return;
    }
    if (isDragHandle(id))
        im_backgroundMouseDown(event.button(), handlePosition(id, event.globalPosition()));
}

void InputRouter::mouseMove(const QMouseEvent& event)
{
    if (captured_ != Id::None && isDragHandle(captured_)) {
        im_backgroundMouseMove(event.buttons(), handlePosition(captured_, event.globalPosition()));
        return;
    }
    if (captured_ != Id::None)
        return;
    const Id hit = face_.hitAt(event.position().toPoint());
    if (buttonOf(hit) || hit == Id::btn_game_menu_top)
        window_.setCursor(Qt::PointingHandCursor);
    else if (hit == Id::btn_set_top)
        window_.setCursor(Qt::WhatsThisCursor);
    else
        window_.unsetCursor();
}

void InputRouter::mouseRelease(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    const Id pressed = captured_;
    captured_ = Id::None;
    if (const auto button = buttonOf(pressed)) {
        sim_.release(*button);
        return;
    }
    const QPoint at = event.position().toPoint();
    if (pressed == Id::btn_game_menu_top && face_.windowBox(pressed).contains(at))
        requests_.gameMenuButton();
}

void InputRouter::im_backgroundMouseDown(Qt::MouseButton button, QPoint handlePos)
{
    if (face_.fullscreen() || button != Qt::LeftButton)
        return;
    dragOrigin_ = handlePos;
}

void InputRouter::im_backgroundMouseMove(Qt::MouseButtons buttons, QPoint handlePos)
{
    if (face_.fullscreen() || !(buttons & Qt::LeftButton))
        return;
    window_.move(dragMove(window_.pos(), window_.height(), handlePos, dragOrigin_));
}

void InputRouter::toolTip(QHelpEvent& event) const
{
    const Id hit = face_.hitAt(event.pos());
    const QString text = hit == Id::None ? QString() : hints_[static_cast<std::size_t>(index(hit))];
    if (text.isEmpty()) {
        QToolTip::hideText();
        event.ignore();
    } else {
        QToolTip::showText(event.globalPos(), text, &window_);
    }
}

// --- Keys and controllers ---------------------------------------------------------

// Shift, Ctrl and Alt are not looked at: a bound key works whatever else is held.
void InputRouter::boundKey(std::uint16_t key, bool down)
{
    if (const auto button = buttonFor(key, sim_.bindings()))
        down ? sim_.press(*button) : sim_.release(*button);
}

// A controller's buttons work the device as the bound keys do; while the key dialog
// holds the window's input, only releases get through.
void InputRouter::gamepadButton(DeviceButton button, bool down)
{
    if (!down)
        sim_.release(button);
    else if (window_.isEnabled())
        sim_.press(button);
}

} // namespace quibbler
