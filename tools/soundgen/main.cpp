// Writes the five sound effects of the default installation into one folder.
// Usage: quibbler_soundgen <output folder>

#include "Effects.h"
#include "Synth.h"
#include "Wav.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// The rate the sound library mixes at, so the effects play without resampling.
constexpr int kSampleRate = 22050;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quibbler_soundgen <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "quibbler_soundgen: cannot create " << folder << ": " << error.message() << '\n';
        return 1;
    }
    for (const soundgen::Effect& effect : soundgen::kEffects) {
        const auto samples = soundgen::render(effect.tones, kSampleRate, effect.peak);
        const auto path = folder / effect.fileName;
        if (!soundgen::writeWav(path, samples, kSampleRate)) {
            std::cerr << "quibbler_soundgen: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
