// Cost of verifying a kept game: a long game is played in virtual time by a player
// who steps under every item about to land for ten minutes and then lets the game
// end, kept by the recorder, written and read back as its file, then replayed in
// virtual time as `--verify` does. Prints the time per replayed minute of play.

#include "replay/GameRecordText.h"
#include "replay/GameRecorder.h"
#include "replay/GameReplay.h"

#include <chrono>
#include <cstdio>
#include <optional>

using namespace quibbler;

namespace {

GameRecord playLongGame(std::uint64_t playFor)
{
    QuietDevice quiet;
    VirtualTimers& timers = quiet.timers;
    Coin& coin = quiet.coin;
    Device& device = quiet.device;
    coin.setState(20270102);
    std::optional<GameRecord> kept;
    GameRecorder recorder(
        device, timers, coin, "bench", [] { return std::string("2027-01-02T12:00:00"); },
        [&kept](GameRecord r) { kept = std::move(r); });
    timers.setTickObserver([&](TimerId) { recorder.afterTick(timers.now()); });
    const auto tap = [&](DeviceButton b) {
        for (const bool down : {true, false}) {
            recorder.beforeMove(b, down);
            down ? device.press(b) : device.release(b);
            recorder.afterMove(b, down, timers.now());
        }
    };
    device.enterMode(mode::kTime);
    tap(DeviceButton::GameA);
    const std::uint64_t start = timers.now();
    DeviceState& s = device.state();
    while (!kept) {
        if (s.HeroControl && timers.now() - start < playFor)
            for (int lane = 1; lane <= 3; ++lane)
                if (s.ItemField[static_cast<std::size_t>(lane)][6] == 1) {
                    while (s.HeroPos < lane)
                        tap(DeviceButton::Right);
                    while (s.HeroPos > lane)
                        tap(DeviceButton::Left);
                }
        timers.step();
    }
    return *kept;
}

}  // namespace

int main()
{
    const GameRecord played = playLongGame(10 * 60 * 1000);
    const std::string text = writeGameRecord(played);
    const GameRecord record = *readGameRecord(text).record;
    constexpr int kRounds = 20;
    ReplayOutcome outcome;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        const GameRecordReading read = readGameRecord(text);
        outcome = replayInVirtualTime(*read.record);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() / kRounds;
    const double minutes = static_cast<double>(record.end) / 60000.0;
    std::printf("game played         %.1f min, score %d, misses %d\n", minutes, record.score, record.misses);
    std::printf("file                %zu bytes, %zu moves\n", text.size(), record.events.size());
    std::printf("replayed            score %d, misses %d: %s\n", outcome.score, outcome.misses,
                outcome.matches(record) ? "matches" : "DOES NOT MATCH");
    std::printf("verification        %.2f ms for the game, %.3f ms per minute of play (target: a ten-minute game in "
                "well under 100 ms)\n",
                ms, ms / minutes);
    return outcome.matches(record) ? 0 : 1;
}
