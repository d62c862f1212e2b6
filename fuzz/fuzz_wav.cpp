// Sound loading as the program does it: the input is an effect's file,
// "Sound/Gameover.wav", read by loadSample into sound in the device's format, through
// the SDL library Snd_Init opened, on SDL's silent "dummy" output so no sound card is
// needed. The device is opened once, with a valid file; loading is the part a file
// decides.
//
// Checked besides "no crash": a sample that loads stays within the memory loading may
// take. (SDL itself is not instrumented: what the fuzzer sees of it is its allocations.)

#include "FuzzTarget.h"

#include "sound/SampleFile.h"
#include "sound/SdlAudio.h"
#include "sound/SoundSystem.h"

#include <QDir>

#include <cstdlib>

namespace quibbler::fuzz {
namespace {

// A tenth of a second of 16-bit mono silence at the mixing rate.
QByteArray silence()
{
    QByteArray wav;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    constexpr std::uint32_t kDataBytes = 2 * 2205;
    wav += "RIFF";
    put(36 + kDataBytes, 4);
    wav += "WAVEfmt ";
    for (const auto& [value, bytes] : {std::pair{16U, 4}, {1U, 2}, {1U, 2}, {22050U, 4}, {44100U, 4}, {2U, 2}, {16U, 2}})
        put(value, bytes);
    wav += "data";
    put(kDataBytes, 4);
    wav += QByteArray(kDataBytes, '\0');
    return wav;
}

class SoundFolder {
public:
    SoundFolder()
    {
        // Every start of SDL's audio reads the variable: set before the first one.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!QDir::setCurrent(scratch_.path()))
            fail("cannot enter the sound folder");
        scratch_.write(QStringLiteral("Sound/Gameover.wav"), silence());
        check(sound_.Snd_Init(2), "the device did not open with a valid Gameover sample");
        check(sound_.output().has_value(), "no audio device is open");
        sdl_ = SdlAudio::load();
        check(sdl_ != nullptr, "SDL did not load");
    }

    void load(const QByteArray& bytes)
    {
        scratch_.write(QStringLiteral("Sound/Gameover.wav"), bytes);
        const std::optional<SampleData> sample = loadSample(*sdl_, "Sound/Gameover.wav");
        if (!sample)
            return;
        const std::size_t frameBytes = static_cast<std::size_t>(kDeviceFormat.channels) * 2;
        check(sample->size() % frameBytes == 0, "a sample of part of a frame");
        check(sample->size() <= kMaxSampleBytes, "a sample larger than loading may take");
    }

private:
    ScratchFolder scratch_;
    SoundSystem sound_;
    std::unique_ptr<SdlAudio> sdl_;
};

SoundFolder& soundFolder()
{
    static SoundFolder folder;
    return folder;
}

} // namespace
} // namespace quibbler::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quibbler::fuzz::soundFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quibbler::fuzz::soundFolder().load(quibbler::fuzz::bytesOf(data, size));
    return 0;
}
