#include "sound/SoundSystem.h"

#include "sound/PipeWireOutput.h"
#include "sound/PulseOutput.h"
#include "platform/RuntimeLibrary.h"

#include <dlfcn.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace quibbler {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

constexpr std::array kAllSamples{SoundSample::Gameover, SoundSample::Got, SoundSample::Miss,
                                 SoundSample::Move, SoundSample::Start};

constexpr std::array<const char*, kSoundSampleCount> kNames{"Gameover", "Got", "Miss", "Move", "Start"};

} // namespace

// Shows an effect by name in test output; found through the effect's own namespace.
static void PrintTo(SoundSample sample, std::ostream* out) {
    *out << kNames[static_cast<std::size_t>(sample)];
}

namespace {

// A few milliseconds of square wave. Every effect gets its own amplitude and period, and no
// sum of two of them is zero, so a recording shows which effects played and how much of each.
struct Tone {
    std::int16_t amplitude;
    int halfPeriod;
    int frames;
};
constexpr std::array<Tone, kSoundSampleCount> kTones{{
    {500, 5, 220},   // Gameover
    {1000, 7, 441},  // Got
    {1500, 4, 300},  // Miss
    {3000, 3, 220},  // Move
    {6000, 9, 350},  // Start
}};

std::size_t indexOf(SoundSample sample) { return static_cast<std::size_t>(sample); }

Samples squareWave(const Tone& tone) {
    Samples wave(static_cast<std::size_t>(tone.frames));
    for (int i = 0; i < tone.frames; ++i) {
        const bool high = (i / tone.halfPeriod) % 2 == 0;
        const int value = high ? tone.amplitude : -tone.amplitude;
        wave[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value);
    }
    return wave;
}

Samples waveOf(SoundSample sample) { return squareWave(kTones[indexOf(sample)]); }

// The element-wise sum of two effects started in the same frame.
Samples mixed(const Samples& a, const Samples& b) {
    Samples sum(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const int value = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        sum[i] = static_cast<std::int16_t>(value);
    }
    return sum;
}

// 16-bit stereo PCM at the mixing rate, the device's own format, so loading copies the
// samples unchanged (SDL's converters may round the last few samples of a converted sound).
// Both channels carry the same wave. Little-endian, as the format demands.
void writeWav(const fs::path& path, const Samples& samples) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
        }
    };
    constexpr std::uint32_t kRate = 22050;
    constexpr std::uint32_t kFrameBytes = 4;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * kFrameBytes);
    bytes += "RIFF";
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(2, 2);  // channels
    put(kRate, 4);
    put(kRate * kFrameBytes, 4);
    put(kFrameBytes, 2);
    put(16, 2);  // bits per sample
    bytes += "data";
    put(dataSize, 4);
    for (const std::int16_t s : samples) {
        put(static_cast<std::uint16_t>(s), 2);
        put(static_cast<std::uint16_t>(s), 2);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(previous_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> previous_;
};

std::string currentDriver() {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

// The sound system keeps its device id to itself; the one device this process has open is its.
SDL_AudioDeviceID mixerDevice() {
    for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
            return id;
        }
    }
    return 0;
}

// A resting device is closed by SDL on a thread of its own; true once it is.
bool waitUntilClosed() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixerDevice() != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool waitUntilSilent(const SoundSystem& sound) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound.playing() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The stretch of a recording from its first to its last sounding sample.
Samples sounding(const Samples& recording) {
    const auto first = std::find_if(recording.begin(), recording.end(), [](auto s) { return s != 0; });
    const auto last = std::find_if(recording.rbegin(), recording.rend(), [](auto s) { return s != 0; });
    return first == recording.end() ? Samples{} : Samples(first, last.base());
}

// A recording of the disk driver, one value per frame; every channel must carry the same.
Samples framesOf(const fs::path& file, int channels) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Samples frames;
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(std::max(channels, 1));
    for (std::size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        std::int16_t left = 0;
        std::memcpy(&left, bytes.data() + at, 2);
        for (int c = 1; c < channels; ++c) {
            std::int16_t other = 0;
            std::memcpy(&other, bytes.data() + at + 2 * static_cast<std::size_t>(c), 2);
            if (other != left) {
                ADD_FAILURE() << "channels differ at byte " << at;
                return {};
            }
        }
        frames.push_back(left);
    }
    return frames;
}

// Each test works in a fresh folder holding the five samples, as the program's folder does.
class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbler-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(folder_);
        fs::create_directory("Sound");
        for (const SoundSample sample : kAllSamples) {
            writeSample(sample, waveOf(sample));
        }
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    static fs::path fileOf(SoundSample sample) {
        return fs::path("Sound") / (std::string(kNames[indexOf(sample)]) + ".wav");
    }
    static void writeSample(SoundSample sample, const Samples& wave) { writeWav(fileOf(sample), wave); }
    static void removeSample(SoundSample sample) { fs::remove(fileOf(sample)); }

    // Runs `cue` against a sound system recording to a file and returns the mixed output,
    // one value per frame, from the device's start until the last effect ended. The cue runs
    // with the mixer held, so every effect it starts begins in the same frame.
    Samples record(const std::function<void(SoundSystem&)>& cue, int outputType = 2) {
        const fs::path file = folder_ / "mixed.raw";
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        SoundSystem sound;
        EXPECT_TRUE(sound.Snd_Init(outputType));
        EXPECT_EQ(currentDriver(), "disk");
        const std::optional<AudioFormat> opened = sound.output();
        EXPECT_TRUE(opened.has_value());
        const int rate = opened ? opened->rate : 0;
        const Uint16 format = opened ? opened->format : 0;
        const int channels = opened ? opened->channels : 0;
        EXPECT_EQ(rate, 22050);
        EXPECT_EQ(format, AUDIO_S16SYS);
        const SDL_AudioDeviceID device = mixerDevice();
        EXPECT_NE(device, 0u);
        SDL_LockAudioDevice(device);
        cue(sound);
        SDL_UnlockAudioDevice(device);
        EXPECT_TRUE(waitUntilSilent(sound)) << "effects still playing after 10 s";
        sound.Snd_Close();  // the device writes its last buffer and closes the file
        return framesOf(file, channels);
    }

    fs::path folder_;
    fs::path previous_;
};

// --- What plays ------------------------------------------------------------------------

class SoundEachEffect : public SoundTest, public testing::WithParamInterface<SoundSample> {};

TEST_P(SoundEachEffect, PlaysItsOwnFileInFullFromMemory) {
    const SoundSample sample = GetParam();
    const Samples recording = record([sample](SoundSystem& sound) {
        fs::remove_all("Sound");  // loaded once: playing needs no file
        sound.play(sample);
    });
    EXPECT_EQ(sounding(recording), waveOf(sample));
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundEachEffect, testing::ValuesIn(kAllSamples));

// Test cases are shown by name.
template <typename Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct Overlap {
    const char* name;
    SoundSample first;
    SoundSample second;
};

class SoundOverlap : public SoundTest, public testing::WithParamInterface<Overlap> {};

TEST_P(SoundOverlap, BothEffectsSoundInFullSummed) {
    const Overlap overlap = GetParam();
    const Samples recording = record([&overlap](SoundSystem& sound) {
        sound.play(overlap.first);
        sound.play(overlap.second);
    }, 1);
    EXPECT_EQ(sounding(recording), mixed(waveOf(overlap.first), waveOf(overlap.second)));
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundOverlap,
                         testing::Values(Overlap{"GotThenMove", SoundSample::Got, SoundSample::Move},
                                         Overlap{"MoveTwice", SoundSample::Move, SoundSample::Move}));

TEST_F(SoundTest, MissingMoveFileSilencesOnlyMove) {
    removeSample(SoundSample::Move);
    const Samples recording = record([](SoundSystem& sound) {
        EXPECT_FALSE(sound.isLoaded(SoundSample::Move));
        sound.play(SoundSample::Move);
        sound.play(SoundSample::Got);
    });
    EXPECT_EQ(sounding(recording), waveOf(SoundSample::Got));
}

// --- Setting up ------------------------------------------------------------------------

class SoundOutputType : public SoundTest, public testing::WithParamInterface<int> {};

TEST_P(SoundOutputType, EnvironmentDriverWinsAndMixerHas64Channels) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", (folder_ / "mixed.raw").string());
    SoundSystem sound;
    ASSERT_TRUE(sound.Snd_Init(GetParam()));
    EXPECT_EQ(currentDriver(), "disk");
    EXPECT_EQ(sound.channelCount(), 64);
    for (const SoundSample sample : kAllSamples) {
        EXPECT_TRUE(sound.isLoaded(sample));
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundOutputType, testing::Values(1, 2));

struct BrokenGameover {
    const char* name;
    std::function<void()> damage;
    bool othersLoad;
};

class SoundBrokenGameover : public SoundTest, public testing::WithParamInterface<BrokenGameover> {};

TEST_P(SoundBrokenGameover, InitFailsWhateverElseLoads) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    GetParam().damage();
    SoundSystem sound;
    EXPECT_FALSE(sound.Snd_Init(2));
    for (const SoundSample sample : std::span(kAllSamples).subspan(1)) {  // all but Gameover
        EXPECT_EQ(sound.isLoaded(sample), GetParam().othersLoad);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundBrokenGameover,
    testing::Values(BrokenGameover{"Missing", [] { fs::remove("Sound/Gameover.wav"); }, true},
                    BrokenGameover{"NotAWav", [] { std::ofstream("Sound/Gameover.wav") << "no sound"; }, true},
                    BrokenGameover{"Empty", [] { std::ofstream("Sound/Gameover.wav").close(); }, true},
                    BrokenGameover{"NoSoundFolder", [] { fs::remove_all("Sound"); }, false}));

struct Unopenable {
    const char* name;
    std::optional<std::string> driver;  // SDL_AUDIODRIVER; nullopt: not set
    int outputType;
    bool surelyDummy;  // false where a real sound card could open the back-end
};

class SoundUnopenable : public SoundTest, public testing::WithParamInterface<Unopenable> {};

TEST_P(SoundUnopenable, FallsBackToSilentDeviceWithEverySampleLoaded) {
    const Unopenable c = GetParam();
    const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    // For "disk": a recording file that cannot be created.
    const ScopedEnv output("SDL_DISKAUDIOFILE", (folder_ / "no-such-folder" / "mixed.raw").string());
    SoundSystem sound;
    ASSERT_TRUE(sound.Snd_Init(c.outputType));
    for (const SoundSample sample : kAllSamples) {
        EXPECT_TRUE(sound.isLoaded(sample));
    }
    if (c.surelyDummy) {
        EXPECT_EQ(currentDriver(), "dummy");
    }
    sound.play(SoundSample::Got);  // silent, and harmless
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundUnopenable,
    testing::Values(Unopenable{"UnknownDriver", "no-such-driver", 2, true},
                    Unopenable{"DiskWithoutFile", "disk", 1, true},
                    Unopenable{"Alsa", "alsa", 2, false},
                    Unopenable{"WaveOutputType", std::nullopt, 1, false},
                    Unopenable{"PreferredOutputType", std::nullopt, 2, false}));

TEST_F(SoundTest, FallbackDoesNotOutliveTheRunThatNeededIt) {
    SoundSystem sound;
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        ASSERT_TRUE(sound.Snd_Init(2));
        EXPECT_EQ(currentDriver(), "dummy");
        sound.Snd_Close();
    }
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", (folder_ / "mixed.raw").string());
    ASSERT_TRUE(sound.Snd_Init(2));
    EXPECT_EQ(currentDriver(), "disk");
}

// --- Resting through a silence -----------------------------------------------------------

TEST_F(SoundTest, RestsOnlyInSilenceAndTheFirstEffectAfterwardsIsHeardFromItsFirstBuffer) {
    const fs::path file = folder_ / "mixed.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    writeSample(SoundSample::Got, squareWave({1000, 7, 10 * 22050}));  // sounding still when rest is asked
    SoundSystem sound;
    ASSERT_TRUE(sound.Snd_Init(2));
    sound.play(SoundSample::Got);
    EXPECT_FALSE(sound.rest());
    EXPECT_NE(mixerDevice(), 0u);
    sound.Snd_Silence(true, true);
    ASSERT_TRUE(sound.rest());
    EXPECT_FALSE(sound.output().has_value());
    EXPECT_TRUE(waitUntilClosed()) << "the device stayed open through the silence";

    // The device opens again on the sound system's own thread, the effect waiting for it.
    sound.play(SoundSample::Move);
    EXPECT_TRUE(sound.output().has_value());
    sound.settle();
    ASSERT_NE(mixerDevice(), 0u);
    EXPECT_TRUE(waitUntilSilent(sound));
    // Asked for while SDL is still closing the resting device (it lets the last buffers
    // drain first): the device opens again once that close is over, and the disk device
    // starts a new recording.
    ASSERT_TRUE(sound.rest());
    sound.play(SoundSample::Move);
    ASSERT_TRUE(sound.output().has_value());
    EXPECT_TRUE(waitUntilSilent(sound));
    sound.Snd_Close();
    const Samples recording = framesOf(file, 2);
    const auto first = std::find_if(recording.begin(), recording.end(), [](auto s) { return s != 0; });
    EXPECT_LT(first - recording.begin(), 512) << "not in the device's first buffer";
    EXPECT_EQ(sounding(recording), waveOf(SoundSample::Move));
}

// A dozing device's thread writes nothing, however long the silence: the recording goes on
// from where it stopped, and the next effect is in the first buffer after it.
TEST_F(SoundTest, DozesThroughASilenceAndTheNextEffectGoesOutInTheFirstBufferAfter) {
    const fs::path file = folder_ / "mixed.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    writeSample(SoundSample::Got, squareWave({1000, 7, 10 * 22050}));
    SoundSystem sound;
    ASSERT_TRUE(sound.Snd_Init(2));
    sound.play(SoundSample::Got);
    EXPECT_FALSE(sound.doze()) << "dozed while an effect sounded";
    EXPECT_GT(sound.msUntilSilent(), 9000);
    sound.Snd_Silence(true, true);
    EXPECT_EQ(sound.msUntilSilent(), 0);
    sound.play(SoundSample::Move);
    ASSERT_TRUE(waitUntilSilent(sound));
    ASSERT_TRUE(sound.doze());
    EXPECT_TRUE(sound.doze()) << "a second doze is the same doze";
    constexpr int kSilenceFrames = 22050 / 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 * kSilenceFrames / 22050));
    sound.play(SoundSample::Start);
    ASSERT_TRUE(waitUntilSilent(sound));
    sound.Snd_Close();

    const Samples recording = framesOf(file, 2);
    const Samples move = waveOf(SoundSample::Move);
    const Samples start = waveOf(SoundSample::Start);
    const auto moveAt = std::search(recording.begin(), recording.end(), move.begin(), move.end());
    ASSERT_NE(moveAt, recording.end());
    const auto startAt = std::search(moveAt + 1, recording.end(), start.begin(), start.end());
    ASSERT_NE(startAt, recording.end());
    // What went out between the two: the rest of Move's last buffer and the buffer SDL may
    // have mixed before it stopped at the lock. Half a second of it would be 11025 frames.
    const auto gap = startAt - (moveAt + static_cast<std::ptrdiff_t>(move.size()));
    EXPECT_LT(gap, 3 * 512) << "the thread went on writing through the doze";
    EXPECT_EQ(sounding(Samples(startAt, recording.end())), start);
}

// However a doze ends, the device's lock is let go first: SDL's close waits for the thread
// that the lock holds.
struct DozeEnd {
    const char* name;
    std::function<void(std::optional<SoundSystem>&)> end;
};

class SoundDozeEnd : public SoundTest, public testing::WithParamInterface<DozeEnd> {};

TEST_P(SoundDozeEnd, LetsTheThreadGoBeforeTheDeviceCloses) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::optional<SoundSystem> sound{std::in_place};
    ASSERT_TRUE(sound->Snd_Init(2));
    ASSERT_TRUE(sound->doze());
    // SDL's thread is at the lock after the buffer it was playing out (23 ms).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    GetParam().end(sound);
    EXPECT_TRUE(waitUntilClosed());
    sound.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundDozeEnd,
    testing::Values(DozeEnd{"Rest", [](std::optional<SoundSystem>& s) { EXPECT_TRUE(s->rest()); }},
                    DozeEnd{"RestThenEffect",
                            [](std::optional<SoundSystem>& s) {
                                EXPECT_TRUE(s->rest());
                                s->play(SoundSample::Move);
                                EXPECT_TRUE(waitUntilSilent(*s));
                                EXPECT_TRUE(s->doze());
                                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                EXPECT_TRUE(s->rest());
                            }},
                    DozeEnd{"Close", [](std::optional<SoundSystem>& s) { s->Snd_Close(); }},
                    DozeEnd{"Destroy", [](std::optional<SoundSystem>& s) { s.reset(); }}));

// --- Pausing a server's stream between effects ------------------------------------------

// A sound server's stream in virtual time: the server asks for frames only when the test pulls
// them, and never while the stream is paused (a corked stream is not asked), so a recording of
// what was pulled shows every frame the server would have played.
class VirtualStream final : public AudioOutput {
public:
    struct State {
        bool openWorks = true;
        bool healthy = true;
        int latency = 0;  // ms from a mixed buffer to its sound
        int opens = 0;
        int closes = 0;
        bool open = false;
        bool paused = false;
    };

    VirtualStream(Mixer& mixer, State& state) : mixer_(mixer), state_(state) {}
    bool open() noexcept override
    {
        ++state_.opens;
        state_.open = state_.healthy = state_.openWorks;
        state_.paused = false;
        return state_.open;
    }
    void close() noexcept override
    {
        state_.closes += state_.open ? 1 : 0;
        state_.open = false;
    }
    bool canPause() const noexcept override { return true; }
    bool pause() noexcept override
    {
        state_.paused = state_.open;
        return state_.open;
    }
    void resume() noexcept override { state_.paused = false; }
    bool keepsOpenAtRest() const noexcept override { return true; }
    int latencyMs() const noexcept override { return state_.latency; }
    bool healthy() const noexcept override { return state_.healthy; }
    std::string name() const override { return "virtual"; }

    // The server asks for `frames` frames; what the mixer gives goes on the recording.
    void pull(int frames, Samples& recording)
    {
        if (!state_.open || state_.paused)
            return;
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(frames) * Mixer::kFrameBytes);
        mixer_.mix(buffer.data(), buffer.size());
        for (std::size_t at = 0; at < buffer.size(); at += Mixer::kFrameBytes) {
            std::int16_t left = 0;
            std::memcpy(&left, buffer.data() + at, sizeof left);
            recording.push_back(left);
        }
    }

private:
    Mixer& mixer_;
    State& state_;
};

// A sound system whose preferred output is a virtual stream, with no SDL_AUDIODRIVER to send
// it to SDL instead.
class SoundOnVirtualStream : public SoundTest {
protected:
    const ScopedEnv driver_{"SDL_AUDIODRIVER", std::nullopt};
    VirtualStream::State state_;
    VirtualStream* stream_ = nullptr;  // made by Snd_Init
    SoundSystem sound_{[this](Mixer& mixer) {
        auto made = std::make_unique<VirtualStream>(mixer, state_);
        stream_ = made.get();
        return made;
    }};
};

enum class Step { Play, Pull, Doze, Rest };

struct Action {
    Step step;
    int frames = 0;                          // Pull: how many the server asks for
    SoundSample sample = SoundSample::Move;  // Play
    bool result = true;                      // Doze and Rest: what they must answer
};

constexpr Action play(SoundSample sample) { return {Step::Play, 0, sample}; }
constexpr Action pull(int frames) { return {Step::Pull, frames}; }
constexpr Action doze(bool result) { return {Step::Doze, 0, SoundSample::Move, result}; }
constexpr Action rest(bool result) { return {Step::Rest, 0, SoundSample::Move, result}; }

struct PauseCase {
    const char* name;
    std::vector<Action> actions;
};

// What the server must have played: each effect whole from the frame where it was started,
// summed with those sounding beside it; nothing of a pause.
Samples expectedRecording(const std::vector<Action>& actions)
{
    std::vector<std::pair<SoundSample, std::size_t>> started;
    std::size_t played = 0;
    bool paused = false;
    for (const Action& a : actions) {
        switch (a.step) {
        case Step::Play:
            started.emplace_back(a.sample, played);
            paused = false;
            break;
        case Step::Pull: played += paused ? 0 : static_cast<std::size_t>(a.frames); break;
        case Step::Doze:
        case Step::Rest: paused = paused || a.result; break;
        }
    }
    std::vector<int> sum(played, 0);
    for (const auto& [sample, at] : started) {
        const Samples wave = waveOf(sample);
        for (std::size_t i = 0; i < wave.size() && at + i < played; ++i)
            sum[at + i] += wave[i];
    }
    return Samples(sum.begin(), sum.end());
}

class SoundPause : public SoundOnVirtualStream, public testing::WithParamInterface<PauseCase> {};

TEST_P(SoundPause, EveryEffectIsPlayedWholeAndOverlapsAreMixed)
{
    ASSERT_TRUE(sound_.Snd_Init(2));
    ASSERT_EQ(sound_.backEnd(), "virtual");
    ASSERT_TRUE(sound_.canDoze());
    Samples recording;
    for (const Action& a : GetParam().actions) {
        switch (a.step) {
        case Step::Play: sound_.play(a.sample); break;
        case Step::Pull: stream_->pull(a.frames, recording); break;
        case Step::Doze: EXPECT_EQ(sound_.doze(), a.result); break;
        case Step::Rest: EXPECT_EQ(sound_.rest(), a.result); break;
        }
    }
    EXPECT_EQ(recording, expectedRecording(GetParam().actions));
    EXPECT_EQ(state_.opens, 1) << "a paused stream is resumed, not opened again";
    EXPECT_EQ(state_.closes, 0);
    sound_.Snd_Close();
    EXPECT_EQ(state_.closes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundPause,
    testing::Values(
        PauseCase{"PausedAfterAnEffectTheNextStartsAtItsFirstFrame",
                  {play(SoundSample::Got), pull(600), doze(true), pull(5000), play(SoundSample::Move), pull(600)}},
        PauseCase{"PausedAtOnceAfterInit", {doze(true), pull(2000), play(SoundSample::Start), pull(512)}},
        PauseCase{"NotWhileAnEffectSounds",
                  {play(SoundSample::Start), pull(100), doze(false), pull(300), doze(true), pull(900),
                   play(SoundSample::Got), pull(512)}},
        PauseCase{"OverlappingAcrossABufferSummed",
                  {play(SoundSample::Got), pull(100), play(SoundSample::Move), play(SoundSample::Move), pull(400),
                   doze(true), pull(100), play(SoundSample::Miss), pull(512)}},
        PauseCase{"ADozeAgainIsTheSamePause",
                  {play(SoundSample::Move), pull(300), doze(true), doze(true), pull(300), play(SoundSample::Got),
                   pull(512)}},
        PauseCase{"RestKeepsTheStreamOpenAndPaused",
                  {play(SoundSample::Move), pull(100), rest(false), pull(300), rest(true), pull(3000),
                   play(SoundSample::Gameover), pull(512)}},
        PauseCase{"EffectStartedWhilePausedThenMore",
                  {doze(true), play(SoundSample::Miss), pull(50), play(SoundSample::Got), pull(50),
                   play(SoundSample::Start), pull(1000)}}));

// The server still holds the end of the effect when the mixer is done with it: a pause then
// would drop that end.
TEST_F(SoundOnVirtualStream, NoPauseUntilTheServerHasPlayedTheLastEffectOut)
{
    state_.latency = 60'000;
    ASSERT_TRUE(sound_.Snd_Init(2));
    sound_.play(SoundSample::Got);
    Samples recording;
    stream_->pull(1000, recording);
    ASSERT_EQ(sound_.playing(), 0);
    const int left = sound_.msUntilSilent();
    EXPECT_GT(left, 50'000);
    EXPECT_LE(left, 60'000);
    EXPECT_FALSE(sound_.doze());
    EXPECT_FALSE(sound_.rest());
    EXPECT_FALSE(state_.paused);
}

TEST_F(SoundOnVirtualStream, AStreamWhoseServerWentAwayIsOpenedAgainForTheNextEffect)
{
    ASSERT_TRUE(sound_.Snd_Init(2));
    state_.healthy = state_.open = false;  // the server went away: nothing asks for frames
    sound_.play(SoundSample::Got);
    sound_.settle();
    EXPECT_EQ(state_.opens, 2);
    EXPECT_TRUE(state_.healthy);
    sound_.play(SoundSample::Move);  // on the stream opened again
    sound_.settle();
    EXPECT_EQ(state_.opens, 2);
    Samples recording;
    stream_->pull(1000, recording);
    EXPECT_EQ(sounding(recording), mixed(waveOf(SoundSample::Got), waveOf(SoundSample::Move)));
}

// Where the server's own stream cannot be had, the effects go to SDL, whose audio subsystem
// is up only on that path.
struct NoServerStream {
    const char* name;
    SoundSystem::OutputMaker make;
};

class SoundNoServerStream : public SoundTest, public testing::WithParamInterface<NoServerStream> {};

TEST_P(SoundNoServerStream, FallsBackToSdl)
{
    const ScopedEnv driver("SDL_AUDIODRIVER", std::nullopt);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", folder_.string());  // no server's socket in it
    const ScopedEnv server("PULSE_SERVER", std::nullopt);
    const ScopedEnv remote("PIPEWIRE_REMOTE", std::nullopt);
    SoundSystem sound(GetParam().make);
    ASSERT_TRUE(sound.Snd_Init(2));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(sound.backEnd(), currentDriver());
    sound.play(SoundSample::Got);  // heard on SDL's device, or silent on its dummy one
    sound.Snd_Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

VirtualStream::State gUnopenable{false};

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundNoServerStream,
    testing::Values(
        NoServerStream{"PulseLibraryMissing",
                       [](Mixer& m) { return PulseOutput::create(m, "libquibbler-no-such-library.so.0"); }},
        NoServerStream{"PipeWireLibraryMissing",
                       [](Mixer& m) { return PipeWireOutput::create(m, "libquibbler-no-such-library.so.0"); }},
        NoServerStream{"NoPulseServer", [](Mixer& m) { return PulseOutput::create(m); }},
        NoServerStream{"NoPipeWireDaemon", [](Mixer& m) { return PipeWireOutput::create(m); }},
        NoServerStream{"StreamDoesNotOpen",
                       [](Mixer& m) { return std::make_unique<VirtualStream>(m, gUnopenable); }}));

// The loader of the libraries opened at run time: a missing library or function is named in
// the error, and a library once loaded stays for the run (SDL's threads and the client
// libraries' exit handlers outlive the part that opened it).
TEST(RuntimeLibrary, NamesWhatIsMissingAndKeepsWhatItLoaded)
{
    {
        RuntimeLibrary missing{"libquibbler-no-such-library.so.0"};
        EXPECT_FALSE(missing.load());
        EXPECT_NE(missing.error().find("libquibbler-no-such-library"), std::string::npos) << missing.error();
        decltype(&::SDL_Init) init = nullptr;
        EXPECT_FALSE(missing.find(init, "SDL_Init"));
    }
    {
        RuntimeLibrary pulse{PulseOutput::kLibrary};
        ASSERT_TRUE(pulse.load()) << pulse.error();
        EXPECT_TRUE(pulse.error().empty());
        void (*none)() = nullptr;
        EXPECT_FALSE(pulse.find(none, "quibbler_no_such_function"));
        EXPECT_NE(pulse.error().find("quibbler_no_such_function"), std::string::npos) << pulse.error();
    }
    EXPECT_NE(::dlopen(PulseOutput::kLibrary, RTLD_NOW | RTLD_NOLOAD), nullptr) << "unloaded with its last user";
}

// --- Stopping and closing ----------------------------------------------------------------

struct Switches {
    const char* name;
    bool soundEnabled;
    bool gameSound;
    int stillPlaying;
};

class SoundSilence : public SoundTest, public testing::WithParamInterface<Switches> {};

TEST_P(SoundSilence, StopsEveryEffectOnlyWhenBothSwitchesAreOn) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Long enough to be sounding still when the check runs; closing stops them.
    writeSample(SoundSample::Got, squareWave({1000, 7, 10 * 22050}));
    writeSample(SoundSample::Move, squareWave({3000, 3, 10 * 22050}));
    SoundSystem sound;
    ASSERT_TRUE(sound.Snd_Init(2));
    sound.play(SoundSample::Got);
    sound.play(SoundSample::Move);
    ASSERT_EQ(sound.playing(), 2);
    sound.Snd_Silence(GetParam().soundEnabled, GetParam().gameSound);
    EXPECT_EQ(sound.playing(), GetParam().stillPlaying);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundSilence,
                         testing::Values(Switches{"BothOn", true, true, 0},
                                         Switches{"GameSoundOff", true, false, 2},
                                         Switches{"SoundDisabled", false, true, 2},
                                         Switches{"BothOff", false, false, 2}));

TEST_F(SoundTest, EverythingIsHarmlessWithoutInit) {
    {
        SoundSystem sound;
        for (const SoundSample sample : kAllSamples) {
            sound.play(sample);
            EXPECT_FALSE(sound.isLoaded(sample));
        }
        sound.Snd_Silence(true, true);
        sound.Snd_Close();
        sound.Snd_Close();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SoundTest, CloseReleasesTheLibraryAndIsHarmlessTwice) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SoundSystem sound;
    ASSERT_TRUE(sound.Snd_Init(2));
    sound.play(static_cast<SoundSample>(kSoundSampleCount));  // no such effect: nothing plays
    EXPECT_EQ(sound.playing(), 0);
    sound.Snd_Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    for (const SoundSample sample : kAllSamples) {
        EXPECT_FALSE(sound.isLoaded(sample));
        sound.play(sample);
    }
    sound.Snd_Silence(true, true);
    sound.Snd_Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SoundTest, EndingWithoutCloseReleasesTheLibrary) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    {
        SoundSystem sound;
        ASSERT_TRUE(sound.Snd_Init(2));
        sound.play(SoundSample::Start);
        ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
} // namespace quibbler
