#include "sound/SoundSystem.h"

#include "sound/SdlAudio.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace quibbler {
namespace {

constexpr Uint16 kBufferFrames = 512;  // about 23 ms of latency at 22050 Hz

// Indexed by SoundSample: the order of loading and of freeing.
constexpr std::array<const char*, kSoundSampleCount> kSamplePaths{
    "Sound/Gameover.wav", "Sound/Got.wav", "Sound/Miss.wav", "Sound/Move.wav", "Sound/Start.wav"};

constexpr std::size_t indexOf(SoundSample sample) { return static_cast<std::size_t>(sample); }

// The back-ends on which SDL's audio thread may be held still through a silence: those that
// play to no sound card or server. A real device underruns while the thread is held, and
// does not take the next effect up cleanly: on PulseAudio the stream lost that effect's first
// 3 to 6 ms, and through ALSA's PulseAudio plugin the effect waited until the device closed.
// There the thread goes on feeding silence until the device rests.
bool mayDoze(const char* driver)
{
    if (driver == nullptr)
        return false;
    constexpr std::array<std::string_view, 2> kDozing{"dummy", "disk"};
    return std::find(kDozing.begin(), kDozing.end(), driver) != kDozing.end();
}

// The back-end standing for an output type; null leaves the choice to SDL's own order.
constexpr const char* driverFor(int outputType)
{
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
    DriverChoice(const SdlAudio& sdl, const char* driver, bool overrideEnvironment) noexcept : sdl_(sdl)
    {
        if (driver != nullptr) {
            sdl_.SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver,
                                         overrideEnvironment ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL);
        }
    }
    ~DriverChoice() { sdl_.SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    DriverChoice(const DriverChoice&) = delete;
    DriverChoice& operator=(const DriverChoice&) = delete;

private:
    const SdlAudio& sdl_;
};

// Holds SDL's audio thread off the channels for one scope.
class DeviceLock {
public:
    DeviceLock(const SdlAudio* sdl, std::uint32_t device) noexcept : sdl_(device != 0 ? sdl : nullptr), device_(device)
    {
        if (sdl_ != nullptr)
            sdl_->SDL_LockAudioDevice(device_);
    }
    ~DeviceLock()
    {
        if (sdl_ != nullptr)
            sdl_->SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    const SdlAudio* sdl_;
    std::uint32_t device_;
};

} // namespace

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() { Snd_Close(); }

// SDL's audio thread: every buffer is the sum of the channels sounding, each effect
// from where it got to, in full and at its own volume.
void SoundSystem::mix(void* self, std::uint8_t* stream, int length) noexcept
{
    auto& sound = *static_cast<SoundSystem*>(self);
    std::memset(stream, 0, static_cast<std::size_t>(length));  // silence in signed 16-bit
    for (Channel& channel : sound.channels_) {
        if (channel.sample == nullptr)
            continue;
        const std::size_t left = channel.sample->size() - channel.at;
        const std::size_t count = std::min(left, static_cast<std::size_t>(length));
        sound.sdl_->SDL_MixAudioFormat(stream, channel.sample->data() + channel.at, kDeviceFormat.format,
                                       static_cast<Uint32>(count), SDL_MIX_MAXVOLUME);
        channel.at += count;
        if (channel.at >= channel.sample->size())
            channel = Channel{};
    }
}

bool SoundSystem::openDevice() noexcept
{
    if (device_ != 0)
        return true;
    finishClosing();
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceFormat.rate;
    wanted.format = kDeviceFormat.format;
    wanted.channels = static_cast<Uint8>(kDeviceFormat.channels);
    wanted.samples = kBufferFrames;
    wanted.callback = [](void* self, Uint8* stream, int length) { mix(self, stream, length); };
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No change allowed: SDL converts for the hardware, and the samples stay as loaded.
    device_ = sdl_->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0)
        return false;
    sdl_->SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundSystem::closeDevice() noexcept
{
    wake();
    if (device_ != 0) {
        sdl_->SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

bool SoundSystem::openAudio(const char* driver, bool overrideEnvironment) noexcept
{
    const DriverChoice choice{*sdl_, driver, overrideEnvironment};
    // The program ends on the desktop's signals, not through an SDL event nobody reads.
    sdl_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    initialised_ = true;
    if (!openDevice()) {
        sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
        return false;
    }
    mayDoze_ = mayDoze(sdl_->SDL_GetCurrentAudioDriver());
    return true;
}

bool SoundSystem::Snd_Init(int outputType) noexcept
{
    Snd_Close();
    if (!sdl_)
        sdl_ = SdlAudio::load();
    if (!sdl_)
        return false;  // no SDL on this machine: nothing can load
    // A back-end that cannot open (an environment-chosen one included, or no sound card at
    // all) gives way to SDL's silent "dummy" device, so that a machine without sound does
    // not look like a broken sound folder.
    if (!openAudio(driverFor(outputType), false))
        openAudio("dummy", true);
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = loadSample(*sdl_, kSamplePaths[i]);
    if (device_ != 0 && wakeListener_)
        wakeListener_();
    return isLoaded(SoundSample::Gameover);
}

void SoundSystem::play(SoundSample sample) noexcept
{
    if (!isLoaded(sample) || !initialised_)
        return;
    finishClosing();  // the channels are this thread's alone again
    {
        const DeviceLock lock{sdl_.get(), device_};
        const auto free =
            std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.sample == nullptr; });
        if (free == channels_.end())
            return;  // every channel is busy: this effect is simply not heard
        *free = Channel{&*samples_[indexOf(sample)], 0};
    }
    // A dozing thread goes on at once, and the buffer it mixes first holds the effect from its
    // start. A resting device opens with the effect waiting on its channel: it sounds from the
    // first buffer on. A device that cannot open now leaves it silent.
    wake();
    if (!openDevice())
        channels_.fill(Channel{});
    if (wakeListener_)
        wakeListener_();
}

void SoundSystem::Snd_Silence(bool soundEnabled, bool gameSound) noexcept
{
    if (soundEnabled && gameSound && initialised_) {
        finishClosing();
        const DeviceLock lock{sdl_.get(), device_};
        channels_.fill(Channel{});
    }
}

bool SoundSystem::doze() noexcept
{
    if (dozing_)
        return true;
    if (device_ == 0 || !mayDoze_ || playing() > 0)
        return false;
    // SDL's thread takes this lock before every buffer it mixes: it waits there, asleep.
    sdl_->SDL_LockAudioDevice(device_);
    dozing_ = true;
    return true;
}

void SoundSystem::wake() noexcept
{
    if (std::exchange(dozing_, false))
        sdl_->SDL_UnlockAudioDevice(device_);
}

bool SoundSystem::rest() noexcept
{
    if (device_ == 0)
        return true;
    if (playing() > 0)
        return false;
    wake();  // SDL's close waits for its thread, which must not be waiting on this one
    // SDL's close lets the device's last buffers drain first: two buffers' time and what
    // is left of the one sounding (46 to 69 ms), which would hold the user interface up.
    // It runs on a thread of its own; whatever uses the device next waits for it to end.
    const std::uint32_t device = std::exchange(device_, 0);
    try {
        closing_ = std::jthread([sdl = sdl_.get(), device] { sdl->SDL_CloseAudioDevice(device); });
    } catch (const std::system_error&) {
        sdl_->SDL_CloseAudioDevice(device);  // no thread to be had: here, then
    }
    return true;
}

void SoundSystem::finishClosing() noexcept
{
    if (closing_.joinable())
        closing_.join();
}

void SoundSystem::Snd_Close() noexcept
{
    finishClosing();
    wake();
    {
        const DeviceLock lock{sdl_.get(), device_};
        channels_.fill(Channel{});
        for (std::optional<SampleData>& sample : samples_)
            sample.reset();
    }
    closeDevice();
    mayDoze_ = false;
    if (initialised_) {
        sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }
}

bool SoundSystem::isLoaded(SoundSample sample) const noexcept
{
    const std::size_t index = indexOf(sample);
    return index < samples_.size() && samples_[index].has_value();
}

std::optional<AudioFormat> SoundSystem::output() const noexcept
{
    return device_ != 0 ? std::optional<AudioFormat>(kDeviceFormat) : std::nullopt;
}

int SoundSystem::msUntilSilent() const noexcept
{
    const DeviceLock lock{sdl_.get(), device_};
    std::size_t left = 0;
    for (const Channel& c : channels_) {
        if (c.sample != nullptr)
            left = std::max(left, c.sample->size() - c.at);
    }
    const std::size_t frameBytes =
        static_cast<std::size_t>(kDeviceFormat.channels) * (SDL_AUDIO_BITSIZE(kDeviceFormat.format) / 8);
    const std::size_t bytesPerSecond = static_cast<std::size_t>(kDeviceFormat.rate) * frameBytes;
    return static_cast<int>((left * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

int SoundSystem::playing() const noexcept
{
    const DeviceLock lock{sdl_.get(), device_};
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.sample != nullptr; }));
}

} // namespace quibbler
