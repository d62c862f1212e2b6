#include "keys/Gamepad.h"

#include "keys/JoystickRecords.h"
#include "platform/SdlLibrary.h"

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

} // namespace

#define QUIBBLER_SDL_GAMEPAD_FUNCTIONS(X) \
    X(SDL_SetHint)                        \
    X(SDL_InitSubSystem)                  \
    X(SDL_QuitSubSystem)                  \
    X(SDL_PollEvent)                      \
    X(SDL_JoystickGetDeviceInstanceID)    \
    X(SDL_JoystickInstanceID)             \
    X(SDL_GameControllerGetJoystick)      \
    X(SDL_GameControllerOpen)             \
    X(SDL_GameControllerClose)

// The part of SDL the controllers use, one pointer per function, named as in SDL.
struct GamepadSdl {
    QUIBBLER_SDL_GAMEPAD_FUNCTIONS(QUIBBLER_SDL_POINTER)

    bool findAll() noexcept { return library_.open() QUIBBLER_SDL_GAMEPAD_FUNCTIONS(QUIBBLER_SDL_FIND); }
    int instanceOf(SDL_GameController* controller) const
    {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    }

    SdlLibrary library_;
};

Gamepad::Gamepad(Deliver deliver, QObject* parent) : QObject(parent), deliver_(std::move(deliver))
{
    readTimer_.setInterval(kReadEveryMs);
    connect(&readTimer_, &QTimer::timeout, this, &Gamepad::poll);
    searchTimer_.setInterval(kSearchEveryMs);
    connect(&searchTimer_, &QTimer::timeout, this, &Gamepad::lookAgain);
    connect(&devices_, &QFileSystemWatcher::directoryChanged, this, &Gamepad::search);
}

Gamepad::~Gamepad()
{
    if (!sdl_)
        return;
    open_.clear();
    const std::lock_guard lock(sdlSubsystemLock());
    sdl_->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepad::start()
{
    if (started_)
        return true;
    started_ = true;
    watchInputDevices();
    return recordedJoysticks() == Joysticks::None || startSdl();
}

bool Gamepad::startSdl()
{
    if (sdl_)
        return true;
    auto sdl = std::make_unique<GamepadSdl>();
    if (!sdl->findAll())
        return false;
    {
        const std::lock_guard lock(sdlSubsystemLock());
        // SDL would otherwise take over SIGINT and SIGTERM, and `kill` would be ignored.
        sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return false;
    }
    sdl_ = std::move(sdl);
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

// udev records a device shortly after its node appears: until SDL is open, each look
// reads the records again.
void Gamepad::lookAgain()
{
    if (!sdl_ && recordedJoysticks() != Joysticks::None)
        startSdl();
    poll();
    if (--searchesLeft_ <= 0)
        searchTimer_.stop();
}

void Gamepad::poll()
{
    if (!sdl_)
        return;
    SDL_Event event;
    while (sdl_->SDL_PollEvent(&event) != 0) {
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
    const int instance = sdl_->SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(open_.begin(), open_.end(), [&](const Controller& c) { return sdl_->instanceOf(c.get()) == instance; }))
        return;
    if (SDL_GameController* controller = sdl_->SDL_GameControllerOpen(deviceIndex))
        open_.emplace_back(controller, Close{sdl_->SDL_GameControllerClose});
}

void Gamepad::closeController(int instance)
{
    // Whatever it still held is let go: a release is never lost with the controller.
    for (const PadChange& change : hold_.unplug(instance))
        deliver(change);
    std::erase_if(open_, [&](const Controller& c) { return sdl_->instanceOf(c.get()) == instance; });
}

void Gamepad::deliver(const std::optional<PadChange>& change)
{
    if (change && deliver_)
        deliver_(change->button, change->down);
}

} // namespace quibbler
