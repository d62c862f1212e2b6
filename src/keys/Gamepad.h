#pragma once
// Game controllers through SDL's game-controller part: presses and releases of the
// mapped inputs (keys/GamepadMapping.h) become presses and releases of the device's
// buttons, delivered as the keyboard delivers them.
//
// Nothing runs while no controller is attached: the folder of input devices is
// watched for a device coming or going (the kernel's file notifications, no timer),
// and only then does SDL look for controllers, for a few seconds. While a
// controller is open its input is read every 10 ms.
//
// SDL itself is opened only once a controller may be there: udev's records
// (keys/JoystickRecords.h) name one, or the system keeps no such records. From then
// on it stays open, for controllers plugged in later.

#include "keys/GamepadMapping.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

struct _SDL_GameController;

namespace quibbler {

struct GamepadSdl;

class Gamepad final : public QObject {
    Q_OBJECT

public:
    // Called with the device button and whether it went down or up.
    using Deliver = std::function<void(DeviceButton button, bool down)>;

    explicit Gamepad(Deliver deliver, QObject* parent = nullptr);
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Watches the input devices and, when a controller may be attached, starts SDL's
    // game-controller part and opens the controllers there. Again: nothing. False
    // when SDL was needed and could not start; controllers then do nothing.
    bool start();

    // Starts SDL's game-controller part now, whatever the records say (start() does
    // when a controller may be attached). False when SDL is missing or cannot start it.
    bool startSdl();

    // Reads what happened since the last look: controllers plugged in or pulled out,
    // inputs pressed and released.
    void poll();

    bool started() const { return started_; }
    // Whether SDL is open and its game-controller part started.
    bool sdlStarted() const { return sdl_ != nullptr; }
    int openControllers() const { return static_cast<int>(open_.size()); }
    // Whether input is read on a timer (only while a controller is open).
    bool reading() const { return readTimer_.isActive(); }
    // Whether SDL is being asked about new controllers after a device change.
    bool searching() const { return searchTimer_.isActive(); }

private:
    struct Close {
        void (*close)(_SDL_GameController*) = nullptr;
        void operator()(_SDL_GameController* controller) const { close(controller); }
    };
    using Controller = std::unique_ptr<_SDL_GameController, Close>;

    void open(int deviceIndex);
    void closeController(int instance);
    void watchInputDevices();
    void search();
    void lookAgain();
    void deliver(const std::optional<PadChange>& change);

    Deliver deliver_;
    GamepadHold hold_;
    std::unique_ptr<GamepadSdl> sdl_;
    std::vector<Controller> open_;
    QFileSystemWatcher devices_;
    QTimer readTimer_;
    QTimer searchTimer_;
    int searchesLeft_ = 0;
    bool started_ = false;
};

} // namespace quibbler
