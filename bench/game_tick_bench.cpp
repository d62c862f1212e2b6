// Cost of the device's own logic: one million game ticks in virtual time, played
// by a perfect player (so the game never ends and the bonus comes every 1000
// points), with every panel change reported to a listener as a window would get it.
// Prints CPU time per tick.

#include "support/DeviceRig.h"

#include <chrono>
#include <cstdio>
#include <ctime>

using namespace quibbler;

namespace {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void catchWaitingItem(test::DeviceRig& rig)
{
    DeviceState& s = rig.s();
    if (!s.HeroControl)
        return;
    for (int lane = 1; lane <= 3; ++lane) {
        if (s.ItemField[static_cast<std::size_t>(lane)][6] != 1)
            continue;
        while (s.HeroPos < lane)
            rig.press(&Device::Inp_right_down, &Device::Inp_right_up);
        while (s.HeroPos > lane)
            rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
    }
}

} // namespace

int main()
{
    constexpr long kTicks = 1'000'000;
    test::DeviceRig rig;
    rig.random.seed(1);
    long repaints = 0;
    rig.panel.setChangeListener([&repaints](const Box&) { ++repaints; });
    rig.switchOn();
    rig.device.enterMode(1);
    rig.press(&Device::Inp_game_a_down, &Device::Inp_game_a_up);

    long gameTicks = 0;
    long allTicks = 0;
    const double start = cpuSeconds();
    while (gameTicks < kTicks) {
        catchWaitingItem(rig);
        if (rig.timers.step() == TimerId::Game)
            ++gameTicks;
        ++allTicks;
    }
    const double seconds = cpuSeconds() - start;
    std::printf("game ticks          %ld\n", gameTicks);
    std::printf("all timer ticks     %ld\n", allTicks);
    std::printf("virtual time        %.1f h\n", static_cast<double>(rig.timers.now()) / 3.6e6);
    std::printf("final score         %d (misses %d)\n", rig.s().Score, rig.s().MissCount);
    std::printf("repaint boxes       %ld\n", repaints);
    std::printf("CPU per game tick   %.1f ns (target: well under 1000 ns)\n", seconds * 1e9 / static_cast<double>(gameTicks));
    return rig.s().MissCount == 0 ? 0 : 1;
}
