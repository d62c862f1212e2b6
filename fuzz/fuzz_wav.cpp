// Sound loading as the program does it: the input is "Sound/Gameover.wav" and the whole
// of Snd_Init runs on it (the other four effects are missing), on SDL's silent "dummy"
// output so no sound card is needed. Snd_Init opens the device and loads the samples
// each time, as the start dialog's Play does once.
//
// Checked besides "no crash": Snd_Init succeeds exactly when the Gameover sample
// loaded, and a missing effect stays unloaded.

#include "FuzzTarget.h"

#include "sound/SoundSystem.h"

#include <QDir>

#include <cstdlib>

namespace quibbler::fuzz {
namespace {

class SoundFolder {
public:
    SoundFolder()
    {
        // Every start of SDL's audio reads the variable: set before the first one.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!QDir::setCurrent(scratch_.path()))
            fail("cannot enter the sound folder");
    }

    void load(const QByteArray& bytes)
    {
        scratch_.write(QStringLiteral("Sound/Gameover.wav"), bytes);
        const bool loaded = sound_.Snd_Init(2);
        check(loaded == sound_.isLoaded(SoundSample::Gameover), "Snd_Init's result is not the Gameover sample");
        check(!sound_.isLoaded(SoundSample::Move), "a missing file gave a sample");
        sound_.Snd_Close();
    }

private:
    ScratchFolder scratch_;
    SoundSystem sound_;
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
