#include "shell/Simulator.h"

#include "base/SettingNames.h"

#include <QCoreApplication>

namespace quibbler {

namespace {

// After this long without a new effect the audio device closes, so that its thread
// does not wake through a silence; the next effect opens it again.
constexpr int kSoundRestMs = 3000;

// Between effects the output pauses, where it can, a little after the last effect has been
// heard to its end: two of SDL's buffers' time (46 ms), the buffer holding its end gone out.
constexpr int kSoundDozeAfterMs = 50;

} // namespace

Simulator::Simulator()
{
    soundRest_.setSingleShot(true);
    soundRest_.setInterval(kSoundRestMs);
    QObject::connect(&soundRest_, &QTimer::timeout, [this] {
        if (!sound_.rest())
            soundRest_.start();  // still sounding: another while
    });
    soundDoze_.setSingleShot(true);
    const auto dozeAfterEffects = [this] { soundDoze_.start(sound_.msUntilSilent() + kSoundDozeAfterMs); };
    QObject::connect(&soundDoze_, &QTimer::timeout, [this, dozeAfterEffects] {
        if (!sound_.doze() && sound_.msUntilSilent() > 0)
            dozeAfterEffects();  // still sounding, or still held by the output
    });
    sound_.setWakeListener([this, dozeAfterEffects] {
        soundRest_.start();
        if (sound_.canDoze())  // elsewhere the timer would only wake this thread
            dozeAfterEffects();
    });
}

void Simulator::loadStoredChoices()
{
    DeviceState& s = state();
    bindings_ = readKeyBindings(store_);
    s.HiScoreA = store_.readInteger(setting::kHiScore1, s.HiScoreA);
    s.HiScoreB = store_.readInteger(setting::kHiScore2, s.HiScoreB);
    s.TimeLeftRightLatch = s.GameALatch = s.GameBLatch = s.HeroControl = false;
    random_.seedFromClock();
}

void Simulator::press(DeviceButton button)
{
    pump_.run([this, button] { device_.press(button); });
}

void Simulator::release(DeviceButton button)
{
    pump_.run([this, button] { device_.release(button); });
}

bool Simulator::startSound(int outputType)
{
    state().SoundEnabled = outputType != 0;
    return !state().SoundEnabled || sound_.Snd_Init(outputType);
}

void Simulator::enterMode(int mode)
{
    pump_.run([this, mode] { device_.enterMode(mode); });
}

void Simulator::requestEnd()
{
    endRequested_ = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace quibbler
