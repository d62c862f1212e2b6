// Plays the Start effect on the preferred output (a sound server's stream where one answers)
// again and again, each after a silence long enough for the stream to pause, and prints the
// moment of each start (CLOCK_MONOTONIC, seconds) for bench/sound_onset.py to find in what
// the server played.

#include "sound/SoundSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

int main(int argc, char** argv)
{
    int plays = 8;
    int gapMs = 1500;
    const char* appDir = ".";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--plays") == 0)
            plays = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--gap-ms") == 0)
            gapMs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--app-dir") == 0)
            appDir = argv[i + 1];
    }
    std::filesystem::current_path(appDir);
    quibbler::SoundSystem sound;
    if (!sound.Snd_Init(2)) {
        std::fprintf(stderr, "the sound files did not load from %s\n", appDir);
        return 1;
    }
    std::printf("back_end %s\n", sound.backEnd().c_str());
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < plays; ++i) {
        const auto until = Clock::now() + std::chrono::milliseconds(gapMs);
        bool dozed = false;
        while (Clock::now() < until) {
            dozed = dozed || sound.doze();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const double at = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        sound.play(quibbler::SoundSample::Start);
        std::printf("play %.6f %s\n", at, dozed ? "paused" : "playing");
        std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    sound.Snd_Close();
    return 0;
}
