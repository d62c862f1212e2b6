#include "keys/Gamepad.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <QDir>

#include <algorithm>

namespace quibbler {

namespace {

// Where the kernel puts the nodes of input devices.
const QString kDevices = QStringLiteral("/dev");
const QString kInputDevices = QStringLiteral("/dev/input");
constexpr int kReadEveryMs = 10;
// After a device came or went: SDL is asked this often, this many times, since the
// node may be readable only once the system has set it up.
constexpr int kSearchEveryMs = 250;
constexpr int kSearches = 12;

int instanceOf(SDL_GameController* controller)
{
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

} // namespace

void Gamepad::Close::operator()(_SDL_GameController* controller) const { SDL_GameControllerClose(controller); }

Gamepad::Gamepad(Deliver deliver, QObject* parent) : QObject(parent), deliver_(std::move(deliver))
{
    readTimer_.setInterval(kReadEveryMs);
    connect(&readTimer_, &QTimer::timeout, this, &Gamepad::poll);
    searchTimer_.setInterval(kSearchEveryMs);
    connect(&searchTimer_, &QTimer::timeout, this, [this] {
        poll();
        if (--searchesLeft_ <= 0)
            searchTimer_.stop();
    });
    connect(&devices_, &QFileSystemWatcher::directoryChanged, this, &Gamepad::search);
}

Gamepad::~Gamepad()
{
    if (!started_)
        return;
    open_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepad::start()
{
    if (started_)
        return true;
    // SDL would otherwise take over SIGINT and SIGTERM, and `kill` would be ignored.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    started_ = true;
    watchInputDevices();
    poll();  // the controllers attached already
    return true;
}

// Without any input device the folder may not exist yet: its parent is watched
// until it appears.
void Gamepad::watchInputDevices()
{
    if (QDir(kInputDevices).exists()) {
        devices_.removePath(kDevices);
        devices_.addPath(kInputDevices);
    } else {
        devices_.addPath(kDevices);
    }
}

void Gamepad::search()
{
    watchInputDevices();
    searchesLeft_ = kSearches;
    searchTimer_.start();
}

void Gamepad::poll()
{
    if (!started_)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closeController(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN: deliver(hold_.press(event.cbutton.which, padButton(event.cbutton.button))); break;
        case SDL_CONTROLLERBUTTONUP: deliver(hold_.release(event.cbutton.which, padButton(event.cbutton.button))); break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                for (const PadChange& change : hold_.stick(event.caxis.which, event.caxis.value))
                    deliver(change);
            break;
        default: break;
        }
    }
    if (open_.empty())
        readTimer_.stop();
    else if (!readTimer_.isActive())
        readTimer_.start();
}

void Gamepad::open(int deviceIndex)
{
    const int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(open_.begin(), open_.end(), [instance](const Controller& c) { return instanceOf(c.get()) == instance; }))
        return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        open_.emplace_back(controller);
}

void Gamepad::closeController(int instance)
{
    // Whatever it still held is let go: a release is never lost with the controller.
    for (const PadChange& change : hold_.unplug(instance))
        deliver(change);
    std::erase_if(open_, [instance](const Controller& c) { return instanceOf(c.get()) == instance; });
}

void Gamepad::deliver(const std::optional<PadChange>& change)
{
    if (change && deliver_)
        deliver_(change->button, change->down);
}

} // namespace quibbler
