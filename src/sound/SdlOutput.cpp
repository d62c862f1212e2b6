#include "sound/SdlOutput.h"

#include "sound/Mixer.h"
#include "sound/SdlAudio.h"
#include "platform/SdlLibrary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace quibbler {
namespace {

constexpr Uint16 kBufferFrames = 512;  // about 23 ms of latency at 22050 Hz

bool isSilentDriver(std::string_view driver)
{
    constexpr std::array<std::string_view, 2> kSilent{"dummy", "disk"};
    return std::find(kSilent.begin(), kSilent.end(), driver) != kSilent.end();
}

// Names the back-end for the next start of SDL's audio subsystem. SDL reads the choice only
// while starting, so it is forgotten again at once: a later start sees the environment's
// SDL_AUDIODRIVER, or SDL's own order, exactly as the first one did.
class DriverChoice {
public:
    DriverChoice(const SdlAudio& sdl, const std::string& driver, bool overrideEnvironment) noexcept : sdl_(sdl)
    {
        if (!driver.empty()) {
            sdl_.SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(),
                                         overrideEnvironment ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL);
        }
    }
    ~DriverChoice() { sdl_.SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    DriverChoice(const DriverChoice&) = delete;
    DriverChoice& operator=(const DriverChoice&) = delete;

private:
    const SdlAudio& sdl_;
};

} // namespace

SdlOutput::SdlOutput(const SdlAudio& sdl, Mixer& mixer, std::string driver, bool overrideEnvironment) noexcept
    : sdl_(sdl), mixer_(mixer), driver_(std::move(driver)), overrideEnvironment_(overrideEnvironment)
{}

bool SdlOutput::open() noexcept
{
    if (device_ != 0)
        return true;
    {
        const std::lock_guard lock(sdlSubsystemLock());
        const DriverChoice choice{sdl_, driver_, overrideEnvironment_};
        // The program ends on the desktop's signals, not through an SDL event nobody reads.
        sdl_.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl_.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
    }
    initialised_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceFormat.rate;
    wanted.format = kDeviceFormat.format;
    wanted.channels = static_cast<Uint8>(kDeviceFormat.channels);
    wanted.samples = kBufferFrames;
    wanted.callback = [](void* self, Uint8* stream, int length) {
        static_cast<SdlOutput*>(self)->mixInto(stream, length);
    };
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No change allowed: SDL converts for the hardware, and the samples stay as loaded.
    device_ = sdl_.SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        close();
        return false;
    }
    // Opened again later, the device goes to the same back-end, whatever chose it first.
    if (const char* current = sdl_.SDL_GetCurrentAudioDriver(); current != nullptr) {
        try {
            driver_ = current;
            overrideEnvironment_ = true;
        } catch (...) {
            // the name stays as it was: the environment or SDL's order chooses again
        }
    }
    silentDriver_ = isSilentDriver(driver_);
    {
        const std::lock_guard lock{parkMutex_};
        opened_ = true;
    }
    sdl_.SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlOutput::close() noexcept
{
    {
        // SDL's close waits for its thread, which must not be waiting here.
        const std::lock_guard lock{parkMutex_};
        opened_ = false;
        parked_ = false;
    }
    parkChanged_.notify_all();
    if (device_ != 0) {
        sdl_.SDL_CloseAudioDevice(device_);  // lets the last buffers drain first
        device_ = 0;
    }
    if (std::exchange(initialised_, false)) {
        const std::lock_guard lock(sdlSubsystemLock());
        sdl_.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlOutput::pause() noexcept
{
    if (!silentDriver_)
        return false;
    const std::lock_guard lock{parkMutex_};
    if (!opened_)
        return false;
    parked_ = true;
    return true;
}

void SdlOutput::resume() noexcept
{
    {
        const std::lock_guard lock{parkMutex_};
        if (!parked_)
            return;
        parked_ = false;
    }
    parkChanged_.notify_all();
}

void SdlOutput::mixInto(std::uint8_t* stream, int length) noexcept
{
    const auto bytes = static_cast<std::size_t>(std::max(length, 0));
    {
        std::unique_lock lock{parkMutex_};
        parkChanged_.wait(lock, [this] { return !parked_; });
        if (!opened_) {
            // Closing: the effects waiting are for the device opened next, whole.
            std::memset(stream, 0, bytes);
            return;
        }
    }
    mixer_.mix(stream, bytes);
}

} // namespace quibbler
