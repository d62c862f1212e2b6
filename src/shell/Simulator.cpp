#include "shell/Simulator.h"

#include <QCoreApplication>
#include <QDateTime>

namespace quibbler {

namespace {

// After this long without a new effect the audio device closes, so that its thread
// does not wake through a silence; the next effect opens it again.
constexpr int kSoundRestMs = 3000;

// Between effects the output pauses, where it can, a little after the last effect has been
// heard to its end: two of SDL's buffers' time (46 ms), the buffer holding its end gone out.
constexpr int kSoundDozeAfterMs = 50;

std::string localStamp() { return QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toStdString(); }

} // namespace

// A kept game played on the device, and the pump that moves it in real time.
struct Simulator::Replay {
    Replay(Simulator& sim, GameRecord kept, unsigned speed)
        : record(std::move(kept)), game(sim.device_, sim.timers_, sim.random_, record),
          pump(game, sim.steady_, sim.alarm_, speed)
    {
    }
    GameRecord record;
    GameReplay game;
    ReplayPump pump;
};

Simulator::Simulator()
    : recorder_(device_, timers_, random_, QUIBBLER_VERSION, localStamp,
                [this](GameRecord record) { keep(std::move(record)); })
{
    pump_.setLateListener([this](std::uint64_t from, std::uint64_t to) { recorder_.late(from, to); });
    timers_.setTickObserver([this](TimerId) { recorder_.afterTick(timers_.now()); });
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
    device_.readHighScores();
    s.TimeLeftRightLatch = s.GameALatch = s.GameBLatch = s.HeroControl = false;
    random_.seedFromClock();
}

Simulator::~Simulator() = default;

void Simulator::press(DeviceButton button) { move(button, true); }
void Simulator::release(DeviceButton button) { move(button, false); }

void Simulator::move(DeviceButton button, bool down)
{
    if (replay_)
        return;  // the kept game plays, not the player
    pump_.run([this, button, down] {
        recorder_.beforeMove(button, down);
        down ? device_.press(button) : device_.release(button);
        recorder_.afterMove(button, down, timers_.now());
    });
}

void Simulator::wake()
{
    if (replay_)
        replay_->pump.wake();
    else
        pump_.wake();
}

void Simulator::keep(GameRecord record)
{
    // Written once the tick that ended the game is over.
    QMetaObject::invokeMethod(
        &afterTick_,
        [this, record = std::move(record)] {
            if (const std::optional<QString> why = archive_.keep(record); why && keepFailure_)
                keepFailure_(*why);
        },
        Qt::QueuedConnection);
}

void Simulator::startReplay(GameRecord record, unsigned speed)
{
    store_.holdWrites();
    if (speed > 1)
        state().SoundEnabled = false;
    alarm_.armAt(std::nullopt);
    replay_ = std::make_unique<Replay>(*this, std::move(record), speed);
    replay_->pump.setEndListener([this] {
        if (replayEnd_)
            replayEnd_();
    });
    replay_->pump.start();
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
