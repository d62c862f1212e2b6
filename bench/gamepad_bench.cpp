// The idle cost of reading game controllers: CPU of an event loop that does nothing
// else, first with no controller attached (the watch on the input devices only),
// then with one controller attached (an SDL virtual controller, read every 10 ms),
// beside the bare event loop as the floor. Figures as "name value" lines.
//
//   bench_gamepad [--seconds 10]

#include "BenchSupport.h"
#include "keys/Gamepad.h"

#include <SDL.h>

#include <QCoreApplication>
#include <QTimer>

using namespace quibbler;
using namespace quibbler::bench;

namespace {

// Runs the event loop for that long and returns the share of a core it took.
double idlePercent(QCoreApplication& app, double seconds)
{
    CpuMeter meter;
    meter.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, [&app] { app.exit(0); });
    app.exec();
    return meter.percent();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const double seconds = options.number("seconds", 10);

    report("gamepad.floor_cpu_percent", idlePercent(app, seconds));

    int changes = 0;
    Gamepad pad([&changes](DeviceButton, bool) { ++changes; });
    pad.start();
    if (!pad.startSdl()) {  // SDL open, as with a controller seen once
        report("gamepad.error", SDL_GetError());
        return 1;
    }
    report("gamepad.none_attached_cpu_percent", idlePercent(app, seconds));
    report("gamepad.none_attached_reading", pad.reading() ? 1 : 0);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "bench pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    pad.poll();  // as the watch on the input devices would for a real controller
    report("gamepad.attached_controllers", pad.openControllers());
    report("gamepad.one_attached_cpu_percent", idlePercent(app, seconds));
    SDL_JoystickDetachVirtual(index);
    pad.poll();
    report("gamepad.after_unplug_reading", pad.reading() ? 1 : 0);
    return 0;
}
