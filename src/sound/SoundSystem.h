#pragma once
// The device's five recorded effects, mixed on SDL2's audio device over 64 channels.

#include "device/Edges.h"
#include "sound/SampleFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace quibbler {

class SdlAudio;

// Owns SDL's audio subsystem from Snd_Init to Snd_Close (or destruction): one per process.
// SDL itself is loaded by the first Snd_Init, so a run without sound never loads it.
// Every operation runs on the user-interface thread, never throws and logs nothing.
class SoundSystem final : public SoundEffects {
public:
    static constexpr int kChannels = 64;

    SoundSystem();
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the audio device for the output type (2: the platform's preferred back-end,
    // 1: its plain wave back-end; an SDL_AUDIODRIVER in the environment overrides both)
    // and loads "Sound/Gameover.wav" ... "Sound/Start.wav" into memory. A device that
    // cannot open leaves the effects silent but loads them all the same. False exactly
    // when the Gameover sample did not load.
    bool Snd_Init(int outputType) noexcept;

    // Starts the effect on a free channel beside those still sounding and returns at once.
    // An effect that did not load, or no free channel, plays nothing. Whether the device's
    // sound is switched on is the caller's decision. A resting device is woken first.
    void play(SoundSample sample) noexcept override;

    // Stops every sounding effect when both switches are on.
    void Snd_Silence(bool soundEnabled, bool gameSound) noexcept;

    // Frees the five samples (Gameover, Got, Miss, Move, Start), then shuts the library
    // down. Harmless without Snd_Init and when called again.
    void Snd_Close() noexcept;

    // Closes the audio device while nothing sounds, so that no audio thread wakes in a
    // silence; the next effect opens it again and starts in its first buffer. False when
    // an effect is still sounding (the device stays open). Returns at once: SDL finishes
    // the close on a thread of its own.
    bool rest() noexcept;
    // Holds SDL's audio thread still while nothing sounds, the device staying open, so that
    // it does not wake for every buffer in the pauses between a game's effects; the next
    // effect lets it go on at once, in the first buffer after the call. Only on the silent
    // back-ends (SDL's "dummy", the one a machine without sound gets, and "disk"): a real
    // device underruns meanwhile and takes the next effect up late or cut. False there and
    // while an effect sounds. rest() and Snd_Close() end a doze first.
    bool doze() noexcept;
    // Whether the back-end in use lets the thread doze at all.
    bool canDoze() const noexcept { return mayDoze_; }
    // How long the longest effect sounding now has still to go, rounded up; 0 in silence.
    int msUntilSilent() const noexcept;
    // Called whenever the device opens and on every effect that starts, for whoever
    // decides when the device dozes and rests.
    void setWakeListener(std::function<void()> listener) { wakeListener_ = std::move(listener); }

    bool isLoaded(SoundSample sample) const noexcept;
    // The open device's format; nothing while no device is open.
    std::optional<AudioFormat> output() const noexcept;
    int channelCount() const noexcept { return kChannels; }
    int playing() const noexcept;  // channels sounding now

private:
    struct Channel {
        const SampleData* sample = nullptr;  // null: free
        std::size_t at = 0;                  // bytes played
    };

    bool openAudio(const char* driver, bool overrideEnvironment) noexcept;
    bool openDevice() noexcept;
    void closeDevice() noexcept;
    static void mix(void* self, std::uint8_t* stream, int length) noexcept;
    void finishClosing() noexcept;  // waits for a device that rest() is closing
    void wake() noexcept;           // ends a doze

    std::unique_ptr<SdlAudio> sdl_;
    std::array<std::optional<SampleData>, kSoundSampleCount> samples_{};
    std::array<Channel, kChannels> channels_{};
    bool initialised_ = false;  // audio subsystem up
    bool mayDoze_ = false;      // the back-end in use lets SDL's thread be held still
    bool dozing_ = false;       // this thread holds SDL's device lock: its audio thread waits
    std::uint32_t device_ = 0;  // open device, 0 when closed
    std::function<void()> wakeListener_;
    std::jthread closing_;  // a resting device's close; joined before SDL is used again
};

} // namespace quibbler
