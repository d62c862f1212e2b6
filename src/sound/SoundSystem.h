#pragma once
// The device's five recorded effects and the SDL2_mixer library behind them.

#include "device/Edges.h"

#include <array>
#include <memory>

struct Mix_Chunk;

namespace quibbler {

// Owns SDL's audio subsystem from Snd_Init to Snd_Close (or destruction): one per process.
// Every operation runs on the user-interface thread, never throws and logs nothing.
class SoundSystem final : public SoundEffects {
public:
    SoundSystem() = default;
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
    // sound is switched on is the caller's decision.
    void play(SoundSample sample) noexcept override;

    // Stops every sounding effect when both switches are on.
    void Snd_Silence(bool soundEnabled, bool gameSound) noexcept;

    // Frees the five samples (Gameover, Got, Miss, Move, Start), then shuts the library
    // down. Harmless without Snd_Init and when called again.
    void Snd_Close() noexcept;

    bool isLoaded(SoundSample sample) const noexcept;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const noexcept;
    };
    using Sample = std::unique_ptr<Mix_Chunk, ChunkFree>;

    bool openAudio(const char* driver, bool overrideEnvironment) noexcept;

    std::array<Sample, kSoundSampleCount> samples_{};
    bool open_ = false;  // audio subsystem up and mixer device open
};

} // namespace quibbler
