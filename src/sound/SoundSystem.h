#pragma once
// The device's five recorded effects, mixed over 64 channels (our own mixer) and played on
// a sound server's stream or SDL2's audio device.

#include "device/Edges.h"
#include "sound/AudioOutput.h"
#include "sound/Mixer.h"
#include "sound/SampleFile.h"
#include "sound/SerialWorker.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quibbler {

class SdlAudio;

// The first of the outputs that opens, in their order; null when none does (or the list is
// empty). Null entries, outputs whose library is missing, are passed over.
std::unique_ptr<AudioOutput> openFirstOf(std::vector<std::unique_ptr<AudioOutput>> candidates) noexcept;

// Owns the audio output from Snd_Init to Snd_Close (or destruction): one per process. SDL
// itself is loaded by the first Snd_Init (it reads the sound files), so a run without sound
// never loads it. Every operation runs on the user-interface thread, never throws, logs
// nothing and never waits for a device or a server: those are opened and closed on a thread
// of the sound system's own (Snd_Init and Snd_Close alone wait for it).
class SoundSystem final : public SoundEffects {
public:
    static constexpr int kChannels = Mixer::kChannels;
    // Makes the output tried first for output type 2; null when it cannot be had.
    using OutputMaker = std::function<std::unique_ptr<AudioOutput>(Mixer&)>;

    SoundSystem();
    // With another first choice for output type 2 than the sound servers' own streams.
    explicit SoundSystem(OutputMaker preferred);
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the audio output for the output type and loads "Sound/Gameover.wav" ...
    // "Sound/Start.wav" into memory. Output type 2, the preferred one: on Linux PipeWire's
    // own stream, else a PulseAudio stream (both through their client libraries, loaded at
    // run time where present and a server answers), else SDL's own order of back-ends; on
    // Windows SDL's "directsound". Output type 1, the plain wave output: SDL's "alsa" (on
    // Windows "winmm"). An SDL_AUDIODRIVER in the environment overrides both and goes to SDL.
    // An output that cannot open leaves the effects silent on SDL's "dummy" device but loads
    // them all the same. False exactly when the Gameover sample did not load.
    bool Snd_Init(int outputType) noexcept;

    // Starts the effect on a free channel beside those still sounding and returns at once.
    // An effect that did not load, or no free channel, plays nothing. Whether the device's
    // sound is switched on is the caller's decision. A paused output resumes with the effect
    // in its first buffer; a resting one is opened again on the sound thread, the effect
    // waiting on its channel to be heard whole.
    void play(SoundSample sample) noexcept override;

    // Stops every sounding effect when both switches are on.
    void Snd_Silence(bool soundEnabled, bool gameSound) noexcept;

    // Frees the five samples (Gameover, Got, Miss, Move, Start), then closes the output and
    // shuts SDL's audio down. Harmless without Snd_Init and when called again.
    void Snd_Close() noexcept;

    // Lets the output go while nothing sounds, so that nothing wakes in a long silence: a
    // server's stream stays corked (it costs nothing), SDL's device is closed and its audio
    // subsystem shut down on the sound thread. False when an effect is still sounding, or
    // still held by the output.
    bool rest() noexcept;
    // Pauses the output between effects where it can (canDoze()): a server's stream is
    // corked, a silent SDL back-end's thread ("dummy", "disk") is held still; the next effect
    // goes on at once, whole. False where the output cannot, and while an effect sounds.
    bool doze() noexcept;
    // Whether the output in use can pause between effects at all.
    bool canDoze() const noexcept { return output_ && output_->canPause(); }
    // How long until the longest effect sounding now has been heard to its end, rounded up: what
    // it has still to go and what the output holds of it; 0 in silence.
    int msUntilSilent() const noexcept;
    // Called whenever the output opens and on every effect that starts, for whoever decides
    // when the output dozes and rests.
    void setWakeListener(std::function<void()> listener) { wakeListener_ = std::move(listener); }

    bool isLoaded(SoundSample sample) const noexcept;
    // The open output's format; nothing while no output is open or opening.
    std::optional<AudioFormat> output() const noexcept;
    // The back-end in use ("pipewire", "pulseaudio", or SDL's driver name); empty without one.
    std::string backEnd() const;
    int channelCount() const noexcept { return kChannels; }
    int playing() const noexcept { return mixer_.playing(); }  // channels sounding now
    // Returns once the output has finished opening or closing.
    void settle() noexcept { worker_.waitIdle(); }

private:
    std::vector<std::unique_ptr<AudioOutput>> candidatesFor(int outputType) noexcept;
    void openOutput() noexcept;
    void closeOutput() noexcept;

    OutputMaker preferred_;
    std::unique_ptr<SdlAudio> sdl_;
    std::array<std::optional<SampleData>, kSoundSampleCount> samples_{};
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;  // chosen by Snd_Init, opened and closed on worker_
    bool open_ = false;                    // an open is done or on its way, and no close after it
    std::function<void()> wakeListener_;
    SerialWorker worker_;  // last: its jobs use the members above
};

} // namespace quibbler
