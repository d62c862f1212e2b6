// Sound files no installation should hold, which must still end in a clear outcome: the
// sample loads with what the file holds, or it does not load. Never a hang, and never a
// request for memory out of proportion to the file.

#include "sound/SoundSystem.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibbler {
namespace {

namespace fs = std::filesystem;

// The largest single block SDL asks for while one of these lives. SDL takes plain
// function pointers, so the record lives in function-local statics.
class LargestAllocation {
public:
    LargestAllocation() {
        Functions& f = original();
        SDL_GetMemoryFunctions(&f.malloc, &f.calloc, &f.realloc, &f.free);
        largest() = 0;
        SDL_SetMemoryFunctions(&recordMalloc, &recordCalloc, &recordRealloc, f.free);
    }
    ~LargestAllocation() {
        const Functions& f = original();
        SDL_SetMemoryFunctions(f.malloc, f.calloc, f.realloc, f.free);
    }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const { return largest(); }

private:
    struct Functions {
        SDL_malloc_func malloc = nullptr;
        SDL_calloc_func calloc = nullptr;
        SDL_realloc_func realloc = nullptr;
        SDL_free_func free = nullptr;
    };
    static Functions& original() {
        static Functions functions;
        return functions;
    }
    static std::atomic<std::size_t>& largest() {
        static std::atomic<std::size_t> bytes{0};
        return bytes;
    }
    static void note(std::size_t bytes) {
        std::size_t seen = largest().load();
        while (bytes > seen && !largest().compare_exchange_weak(seen, bytes)) {
        }
    }
    static void* SDLCALL recordMalloc(std::size_t size) {
        note(size);
        return original().malloc(size);
    }
    static void* SDLCALL recordCalloc(std::size_t count, std::size_t size) {
        note(count * size);
        return original().calloc(count, size);
    }
    static void* SDLCALL recordRealloc(void* block, std::size_t size) {
        note(size);
        return original().realloc(block, size);
    }
};

void put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

// A 16-bit mono PCM file holding `frames` frames at `rate` frames per second; each
// length field is what the file declares, which a damaged file need not match.
struct Declared {
    std::uint32_t riff = 0;  // 0: the true lengths
    std::uint32_t format = 0;
    std::uint32_t data = 0;
};

std::string wav(int frames, Declared declared = {}, std::uint32_t rate = 22050) {
    const auto dataBytes = static_cast<std::uint32_t>(2 * frames);
    std::string bytes = "RIFF";
    put(bytes, declared.riff != 0 ? declared.riff : 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(bytes, declared.format != 0 ? declared.format : 16, 4);
    put(bytes, 1, 2);         // PCM
    put(bytes, 1, 2);         // one channel
    put(bytes, rate, 4);      // frames per second
    put(bytes, 2 * rate, 4);  // bytes per second
    put(bytes, 2, 2);         // bytes per frame
    put(bytes, 16, 2);        // bits per sample
    bytes += "data";
    put(bytes, declared.data != 0 ? declared.data : dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        put(bytes, static_cast<std::uint32_t>((i % 8) * 1000), 2);
    }
    return bytes;
}

// An AIFF file (big-endian) whose header declares two billion frames of 16-bit mono.
std::string aiffDeclaringTwoBillionFrames() {
    const auto big = [](std::string& bytes, std::uint32_t value, int size) {
        for (int i = size - 1; i >= 0; --i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
        }
    };
    std::string body = "AIFFCOMM";
    big(body, 18, 4);
    big(body, 1, 2);            // one channel
    big(body, 0x7FFFFFFF, 4);   // frames
    big(body, 16, 2);           // bits per sample
    body += std::string("\x40\x0d\xac\x44\0\0\0\0\0\0", 10);  // 22050 as an 80-bit float
    body += "SSND";
    big(body, 24, 4);
    body += std::string(24, '\0');
    std::string bytes = "FORM";
    big(bytes, static_cast<std::uint32_t>(body.size()), 4);
    return bytes + body;
}

// Each test works in a folder of its own holding "Sound/", on SDL's silent output.
class HostileSound : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbler-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(folder_);
        fs::create_directory("Sound");
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        previousDriver_ = driver != nullptr ? std::optional<std::string>(driver) : std::nullopt;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (previousDriver_) {
            ::setenv("SDL_AUDIODRIVER", previousDriver_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    static void writeGameover(const std::string& bytes) {
        std::ofstream("Sound/Gameover.wav", std::ios::binary) << bytes;
    }

    fs::path folder_;
    fs::path previous_;
    std::optional<std::string> previousDriver_;
};

struct DamagedFile {
    const char* name;
    std::string bytes;
    bool loads;
};

void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.name; }

class HostileSoundLengths : public HostileSound, public testing::WithParamInterface<DamagedFile> {};

TEST_P(HostileSoundLengths, LoadWhatIsThereWithoutAskingForTheDeclaredSize) {
    const DamagedFile& c = GetParam();
    writeGameover(c.bytes);
    SoundSystem sound;
    std::size_t largest = 0;
    {
        const LargestAllocation record;
        EXPECT_EQ(sound.Snd_Init(2), c.loads);
        largest = record.bytes();
    }
    EXPECT_EQ(sound.isLoaded(SoundSample::Gameover), c.loads);
    // The device's own buffers and the converted sample are a few kilobytes here.
    EXPECT_LT(largest, std::size_t{1} << 20) << "a block of " << largest << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Sound, HostileSoundLengths,
    testing::Values(
        DamagedFile{"DataChunkDeclaresFourGiB", wav(16, {.data = 0xFFFFFFF0U}), true},
        DamagedFile{"FormatChunkDeclaresFourGiB", wav(16, {.format = 0xFFFFFFF0U}), false},
        DamagedFile{"RiffDeclaresFourGiB", wav(16, {.riff = 0xFFFFFFFFU}), true},
        // A file cut off in the middle of its sound plays what it still holds.
        DamagedFile{"CutOffInTheSound", wav(400).substr(0, 44 + 100), true},
        // The chunks without the RIFF header in front, which SDL would read all the same.
        DamagedFile{"NoRiffHeader", wav(16, {.data = 0xFFFFFFF0U}).substr(8), false},
        // Four kilobytes at one frame per second: hours of sound at the device's rate.
        DamagedFile{"OneFramePerSecond", wav(2000, {}, 1), false},
        DamagedFile{"EightThousandFramesPerSecond", wav(2000, {}, 8000), true},
        DamagedFile{"AiffFile", aiffDeclaringTwoBillionFrames(), false}),
    [](const testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST_F(HostileSound, FileLargerThanAnyEffectIsNotRead) {
    writeGameover(wav(16));
    fs::resize_file("Sound/Gameover.wav", std::uintmax_t{65} << 20);  // sparse: nothing is written
    SoundSystem sound;
    EXPECT_FALSE(sound.Snd_Init(2));
}

TEST_F(HostileSound, PipeInPlaceOfTheFileDoesNotBlock) {
    ASSERT_EQ(::mkfifo("Sound/Gameover.wav", 0600), 0);
    // Snd_Init runs here, on the test's own thread as on the program's; a watchdog
    // releases it if it waits for a writer to the pipe, so the test ends either way.
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done) {
            if (std::chrono::steady_clock::now() > deadline) {
                const int writer = ::open("Sound/Gameover.wav", O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    released = true;
                    ::close(writer);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    SoundSystem sound;
    const bool loaded = sound.Snd_Init(2);
    done = true;
    watchdog.join();
    EXPECT_FALSE(released) << "Snd_Init waited for a writer to the pipe";
    EXPECT_FALSE(loaded);
}

} // namespace
} // namespace quibbler
