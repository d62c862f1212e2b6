#include "sound/SoundSystem.h"

#include "sound/SdlAudio.h"
#include "sound/SdlOutput.h"

#if defined(__linux__)
#include "sound/PipeWireOutput.h"
#include "sound/PulseOutput.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <utility>

namespace quibbler {
namespace {

// Indexed by SoundSample: the order of loading and of freeing.
constexpr std::array<const char*, kSoundSampleCount> kSamplePaths{
    "Sound/Gameover.wav", "Sound/Got.wav", "Sound/Miss.wav", "Sound/Move.wav", "Sound/Start.wav"};

constexpr std::size_t indexOf(SoundSample sample) { return static_cast<std::size_t>(sample); }

// SDL's back-end standing for an output type; empty leaves the choice to SDL's own order.
const char* sdlDriverFor(int outputType)
{
#if defined(_WIN32)
    return outputType == 1 ? "winmm" : outputType == 2 ? "directsound" : "";
#elif defined(__linux__)
    return outputType == 1 ? "alsa" : "";
#else
    static_cast<void>(outputType);
    return "";
#endif
}

} // namespace

std::unique_ptr<AudioOutput> openFirstOf(std::vector<std::unique_ptr<AudioOutput>> candidates) noexcept
{
    for (std::unique_ptr<AudioOutput>& output : candidates)
        if (output && output->open())
            return std::move(output);
    return nullptr;
}

SoundSystem::SoundSystem() = default;

SoundSystem::SoundSystem(OutputMaker preferred) : preferred_(std::move(preferred)) {}

SoundSystem::~SoundSystem()
{
    Snd_Close();
    // SDL keeps an error buffer for each thread that calls it and frees it only when asked:
    // the sound thread's goes before the thread does.
    if (sdl_ && worker_.post([this] { sdl_->SDL_TLSCleanup(); }))
        worker_.waitIdle();
}

std::vector<std::unique_ptr<AudioOutput>> SoundSystem::candidatesFor(int outputType) noexcept
{
    std::vector<std::unique_ptr<AudioOutput>> candidates;
    try {
        const char* environment = std::getenv("SDL_AUDIODRIVER");
        const bool sdlChosen = environment != nullptr && *environment != '\0';
        // The servers' own streams pause at the server between effects, which SDL's
        // PulseAudio back-end never does. An environment's SDL_AUDIODRIVER asks for SDL.
        if (outputType == 2 && !sdlChosen) {
            if (preferred_) {
                candidates.push_back(preferred_(mixer_));
            } else {
#if defined(__linux__)
                candidates.push_back(PipeWireOutput::create(mixer_));
                candidates.push_back(PulseOutput::create(mixer_));
#endif
            }
        }
        candidates.push_back(std::make_unique<SdlOutput>(*sdl_, mixer_, sdlDriverFor(outputType), false));
        // A back-end that cannot open (an environment-chosen one included, or no sound card at
        // all) gives way to SDL's silent "dummy" device, so that a machine without sound does
        // not look like a broken sound folder.
        candidates.push_back(std::make_unique<SdlOutput>(*sdl_, mixer_, "dummy", true));
    } catch (const std::bad_alloc&) {
        // what was made is tried
    }
    return candidates;
}

void SoundSystem::openOutput() noexcept
{
    if (!output_->open())
        mixer_.silence();  // gone since it last opened: the effects waiting are not heard
}

void SoundSystem::closeOutput() noexcept { output_->close(); }

bool SoundSystem::Snd_Init(int outputType) noexcept
{
    Snd_Close();
    if (!sdl_)
        sdl_ = SdlAudio::load();
    if (!sdl_)
        return false;  // no SDL on this machine: nothing can load
    // The output opens while the samples load.
    const bool posted = worker_.post([this, outputType] { output_ = openFirstOf(candidatesFor(outputType)); });
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = loadSample(*sdl_, kSamplePaths[i]);
    if (!posted)
        output_ = openFirstOf(candidatesFor(outputType));
    worker_.waitIdle();
    open_ = output_ != nullptr;
    if (open_ && wakeListener_)
        wakeListener_();
    return isLoaded(SoundSample::Gameover);
}

void SoundSystem::play(SoundSample sample) noexcept
{
    if (!isLoaded(sample) || !output_)
        return;
    if (!mixer_.start(*samples_[indexOf(sample)]))
        return;  // every channel is busy: this effect is simply not heard
    if (open_ && output_->healthy()) {
        output_->resume();
    } else {
        // Opened on the sound thread, the effect waiting on its channel: it sounds whole.
        if (open_)
            worker_.post([this] { closeOutput(); });
        open_ = worker_.post([this] { openOutput(); });
        if (!open_)
            mixer_.silence();
    }
    if (wakeListener_)
        wakeListener_();
}

void SoundSystem::Snd_Silence(bool soundEnabled, bool gameSound) noexcept
{
    if (soundEnabled && gameSound && output_)
        mixer_.silence();
}

bool SoundSystem::doze() noexcept
{
    if (!open_ || !canDoze() || msUntilSilent() > 0)
        return false;  // a pause now would cut what the output has still to play
    return output_->pause();
}

int SoundSystem::msUntilSilent() const noexcept
{
    const int latency = output_ ? output_->latencyMs() : 0;
    if (const int mixing = mixer_.msUntilSilent(); mixing > 0)
        return mixing + latency;
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mixer_.lastSounded());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, latency - since.count()));
}

bool SoundSystem::rest() noexcept
{
    if (!open_)
        return true;
    if (msUntilSilent() > 0)
        return false;
    if (output_->keepsOpenAtRest()) {
        output_->pause();
        return true;
    }
    open_ = !worker_.post([this] { closeOutput(); });
    return !open_;
}

void SoundSystem::Snd_Close() noexcept
{
    mixer_.silence();
    if (output_ && !worker_.post([this] { closeOutput(); }))
        closeOutput();
    worker_.waitIdle();
    output_.reset();
    open_ = false;
    for (std::optional<SampleData>& sample : samples_)
        sample.reset();
}

bool SoundSystem::isLoaded(SoundSample sample) const noexcept
{
    const std::size_t index = indexOf(sample);
    return index < samples_.size() && samples_[index].has_value();
}

std::optional<AudioFormat> SoundSystem::output() const noexcept
{
    return open_ ? std::optional<AudioFormat>(kDeviceFormat) : std::nullopt;
}

std::string SoundSystem::backEnd() const { return output_ ? output_->name() : std::string{}; }

} // namespace quibbler
