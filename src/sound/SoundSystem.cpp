#include "sound/SoundSystem.h"

#include "sound/SampleFile.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>

namespace quibbler {
namespace {

constexpr int kMixingRate = 22050;
constexpr int kSoftwareChannels = 64;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 512;  // about 23 ms of latency at 22050 Hz

// Indexed by SoundSample: the order of loading and of freeing.
constexpr std::array<const char*, kSoundSampleCount> kSamplePaths{
    "Sound/Gameover.wav", "Sound/Got.wav", "Sound/Miss.wav", "Sound/Move.wav", "Sound/Start.wav"};

constexpr std::size_t indexOf(SoundSample sample) { return static_cast<std::size_t>(sample); }

// The back-end standing for an output type; null leaves the choice to SDL's own order.
constexpr const char* driverFor(int outputType) {
#if defined(_WIN32)
    return outputType == 1 ? "winmm" : outputType == 2 ? "directsound" : nullptr;
#elif defined(__linux__)
    return outputType == 1 ? "alsa" : nullptr;
#else
    static_cast<void>(outputType);
    return nullptr;
#endif
}

// Names the back-end for the next start of SDL's audio subsystem. SDL reads the choice only
// while starting, so it is forgotten again at once: a later start (after Snd_Close) sees the
// environment's SDL_AUDIODRIVER, or SDL's own order, exactly as the first one did.
class DriverChoice {
public:
    DriverChoice(const char* driver, bool overrideEnvironment) noexcept {
        if (driver != nullptr) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver,
                                    overrideEnvironment ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL);
        }
    }
    ~DriverChoice() { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    DriverChoice(const DriverChoice&) = delete;
    DriverChoice& operator=(const DriverChoice&) = delete;
};

} // namespace

void SoundSystem::ChunkFree::operator()(Mix_Chunk* chunk) const noexcept { Mix_FreeChunk(chunk); }

SoundSystem::~SoundSystem() { Snd_Close(); }

bool SoundSystem::openAudio(const char* driver, bool overrideEnvironment) noexcept {
    const DriverChoice choice{driver, overrideEnvironment};
    // SDL would take SIGINT and SIGTERM over and only queue an event nobody reads: the
    // program handles them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kMixingRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kSoftwareChannels);
    open_ = true;
    return true;
}

bool SoundSystem::Snd_Init(int outputType) noexcept {
    Snd_Close();
    // SDL_mixer converts a sample to the open device's format while loading it, so the
    // back-end is chosen before the library starts, the device opens, and only then do the
    // samples load. A back-end that cannot open (an environment-chosen one included, or no
    // sound card at all) gives way to SDL's silent "dummy" device: without it the samples
    // could not load, and a machine without sound would look like a broken sound folder.
    if (!openAudio(driverFor(outputType), false)) {
        openAudio("dummy", true);
    }
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        samples_[i].reset(loadSample(kSamplePaths[i]));
    }
    return isLoaded(SoundSample::Gameover);
}

void SoundSystem::play(SoundSample sample) noexcept {
    if (!isLoaded(sample)) {
        return;
    }
    // -1 back means every channel is busy: this effect is simply not heard.
    Mix_PlayChannel(-1, samples_[indexOf(sample)].get(), 0);
}

void SoundSystem::Snd_Silence(bool soundEnabled, bool gameSound) noexcept {
    if (soundEnabled && gameSound && open_) {
        Mix_HaltChannel(-1);
    }
}

void SoundSystem::Snd_Close() noexcept {
    for (Sample& sample : samples_) {
        sample.reset();
    }
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }
}

bool SoundSystem::isLoaded(SoundSample sample) const noexcept {
    const std::size_t index = indexOf(sample);
    return index < samples_.size() && samples_[index] != nullptr;
}

} // namespace quibbler
