#include "replay/GameReplay.h"

namespace quibbler {

namespace {

// The pressed look of each button, in button order.
constexpr std::array<Id, 5> kPressedPictures{Id::btn_game_a_down, Id::btn_game_b_down, Id::btn_time_down,
                                             Id::btn_left_down, Id::btn_right_down};

// How long past its claimed end a replay is followed to see where it really ends:
// with no more moves, the items fall on until the third miss, well within this.
constexpr std::uint64_t kEndSearchMs = 10 * 60 * 1000;

}  // namespace

GameReplay::GameReplay(Device& device, VirtualTimers& timers, Coin& coin, const GameRecord& record)
    : device_(device), timers_(timers), coin_(coin), record_(record)
{}

void GameReplay::begin()
{
    base_ = timers_.now();
    next_ = 0;
    over_ = false;
    device_.Gam_Stop_All_Timers();
    for (std::size_t i = 0; i < kTimerCount; ++i)
        timers_.setInterval(static_cast<TimerId>(i), record_.start.intervals[i]);

    // A clock face: the game's first press then brings its ready face, as it did.
    DeviceState& s = device_.state();
    const StartFace& start = record_.start;
    const bool gameA = record_.game == Game::A;
    s.DeviceMode = mode::kTime;
    (gameA ? s.HiScoreA : s.HiScoreB) = start.hiScore;
    s.HeroControl = start.heroControl;
    s.TimeLeftRightLatch = start.timeLeftRightLatch;
    s.GameALatch = gameA ? false : start.otherGameLatch;
    s.GameBLatch = gameA ? start.otherGameLatch : false;
    for (std::size_t i = 0; i < kPressedPictures.size(); ++i)
        device_.lcd().show(kPressedPictures[i], start.held[i]);
    coin_.setState(record_.coin);
}

std::optional<std::uint64_t> GameReplay::nextMoment() const
{
    if (over_)
        return std::nullopt;
    std::optional<std::uint64_t> next;
    if (const auto due = timers_.nextDue())
        next = *due - base_;
    if (next_ < record_.events.size()) {
        const RecordedEvent& e = record_.events[next_];
        const std::uint64_t at = e.kind == RecordedEvent::Kind::Late ? e.from : e.at;
        if (!next || at < *next)
            next = at;
    }
    return next;
}

void GameReplay::advanceTo(std::uint64_t at)
{
    while (!over_ && next_ < record_.events.size() && record_.events[next_].at <= at) {
        const RecordedEvent& e = record_.events[next_];
        advanceTicksTo(e.kind == RecordedEvent::Kind::Late ? e.from : e.at);
        if (over_)
            return;
        apply(e);
        ++next_;
    }
    if (!over_)
        advanceTicksTo(at);
}

void GameReplay::advanceTicksTo(std::uint64_t at)
{
    // Tick by tick, so the replay stops on the tick that brings the final face.
    while (const auto due = timers_.nextDue()) {
        if (*due > base_ + at)
            break;
        timers_.step();
        if (device_.state().DeviceMode == mode::kGameOver) {
            noteEnd();
            return;
        }
    }
    timers_.advanceTo(base_ + at);
}

void GameReplay::apply(const RecordedEvent& e)
{
    switch (e.kind) {
    case RecordedEvent::Kind::Press: device_.press(e.button); break;
    case RecordedEvent::Kind::Release: device_.release(e.button); break;
    case RecordedEvent::Kind::Late:
        timers_.catchUpTo(base_ + e.at);
        if (device_.state().DeviceMode == mode::kGameOver)
            noteEnd();
        break;
    }
}

void GameReplay::noteEnd()
{
    over_ = true;
    device_.Gam_Stop_All_Timers();  // the final face stays
}

QuietDevice::QuietDevice() : device(panel, DeviceEdges{timers, clock, coin, sound, highScores}) {}

ReplayOutcome replayInVirtualTime(const GameRecord& record)
{
    QuietDevice quiet;
    GameReplay replay(quiet.device, quiet.timers, quiet.coin, record);
    replay.begin();
    replay.advanceTo(record.end + kEndSearchMs);

    ReplayOutcome outcome;
    outcome.ended = replay.over();
    outcome.end = replay.now();
    outcome.score = quiet.device.state().Score;
    outcome.misses = quiet.device.state().MissCount;
    return outcome;
}

}  // namespace quibbler
