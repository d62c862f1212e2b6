/*
 * Builds a game record by watching the device from outside. Each button move needs beforeMove(),
 * then the device's own handling, then afterMove(), which compares the two states to see whether a
 * game began. From then on moves and late catch-ups are added as events, until afterTick() finds
 * the final face and hands the record over.
 */
#include "replay/GameRecorder.h"

namespace quibbler {

namespace {

bool isReadyFace(int m) { return m == mode::kReadyA || m == mode::kReadyB; }

}  // namespace

// The device, timers and coin are held by reference and must outlive the recorder.
GameRecorder::GameRecorder(const Device& device, const TimerBank& timers, const Coin& coin, std::string program,
                           std::function<std::string()> stamp, Finished finished)
    : device_(device),
      timers_(timers),
      coin_(coin),
      program_(std::move(program)),
      stamp_(std::move(stamp)),
      finished_(std::move(finished))
{}

void GameRecorder::beforeMove(DeviceButton, bool down)
{
    if (record_ || !down)
        return;  // only a press outside a game can start one
    before_ = device_.state();
    startBefore_.held = held_;
    for (std::size_t i = 0; i < kTimerCount; ++i)
        startBefore_.intervals[i] = timers_.interval(static_cast<TimerId>(i));
    coinBefore_ = coin_.state();
}

void GameRecorder::afterMove(DeviceButton button, bool down, std::uint64_t at)
{
    const auto index = static_cast<std::size_t>(button);
    if (record_) {
        // Moments are counted from base_: with a first press at 10000, a move at 15980 is kept as
        // 5980.
        record_->events.push_back(
            {down ? RecordedEvent::Kind::Press : RecordedEvent::Kind::Release, moment(at), button, 0});
    } else if (down && !isReadyFace(before_.DeviceMode) && isReadyFace(device_.state().DeviceMode)) {
        // The press has already changed the device, so its state now tells only which game began;
        // the starting values come from the copies beforeMove() took.
        const bool gameA = device_.state().DeviceMode == mode::kReadyA;
        GameRecord r;
        r.program = program_;
        r.played = stamp_ ? stamp_() : std::string();
        r.game = gameA ? Game::A : Game::B;
        r.coin = coinBefore_;
        r.start = startBefore_;
        r.start.hiScore = gameA ? before_.HiScoreA : before_.HiScoreB;
        r.start.heroControl = before_.HeroControl;
        r.start.timeLeftRightLatch = before_.TimeLeftRightLatch;
        r.start.otherGameLatch = gameA ? before_.GameBLatch : before_.GameALatch;
        r.events.push_back({RecordedEvent::Kind::Press, 0, button, 0});
        base_ = at;
        record_ = std::move(r);
    }
    // Updated last and outside games too, so the next beforeMove() knows which buttons were
    // already down.
    held_[index] = down;
}

void GameRecorder::late(std::uint64_t from, std::uint64_t to)
{
    if (record_)
        record_->events.push_back({RecordedEvent::Kind::Late, moment(to), DeviceButton::GameA, moment(from)});
}

void GameRecorder::afterTick(std::uint64_t at)
{
    if (!record_ || device_.state().DeviceMode != mode::kGameOver)
        return;
    GameRecord done = std::move(*record_);
    // Cleared before the callback runs, so recording() is already false there.
    record_.reset();
    done.end = moment(at);
    done.score = device_.state().Score;
    done.misses = device_.state().MissCount;
    if (finished_)
        finished_(std::move(done));
}

}  // namespace quibbler
