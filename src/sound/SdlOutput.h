#pragma once
// The mixed effects on SDL2's audio device: the way out where no sound server's own client
// library can be used, and for the back-ends only SDL has (ALSA, the silent "dummy", the
// recording "disk"). The audio subsystem is up exactly while the device is open, so that a
// closed output leaves no thread of SDL's running (ALSA's hot-plug thread among them).

#include "sound/AudioOutput.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace quibbler {

class Mixer;
class SdlAudio;

class SdlOutput final : public AudioOutput {
public:
    // `driver` names SDL's back-end; empty leaves the choice to SDL's own order. Without
    // `overrideEnvironment` an SDL_AUDIODRIVER in the environment wins over it.
    SdlOutput(const SdlAudio& sdl, Mixer& mixer, std::string driver, bool overrideEnvironment) noexcept;
    ~SdlOutput() override { close(); }
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    bool open() noexcept override;
    void close() noexcept override;
    // Only on the silent back-ends (SDL's "dummy" and "disk"): SDL's thread is held in the
    // mixing call. A real device underruns meanwhile and takes the next effect up late or cut:
    // on PulseAudio the stream lost that effect's first 3 to 6 ms, and through ALSA's PulseAudio
    // plugin the effect waited until the device closed.
    bool canPause() const noexcept override { return silentDriver_; }
    bool pause() noexcept override;
    void resume() noexcept override;
    std::string name() const override { return driver_; }

private:
    void mixInto(std::uint8_t* stream, int length) noexcept;  // on SDL's audio thread

    const SdlAudio& sdl_;
    Mixer& mixer_;
    std::string driver_;
    bool overrideEnvironment_;
    bool silentDriver_ = false;
    bool initialised_ = false;  // the audio subsystem is up
    std::uint32_t device_ = 0;  // open device, 0 when closed

    std::mutex parkMutex_;
    std::condition_variable parkChanged_;
    bool parked_ = false;  // SDL's thread waits in mixInto until resume()
    bool opened_ = false;  // under parkMutex_: pause() has a device to hold
};

} // namespace quibbler
