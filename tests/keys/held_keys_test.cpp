// Holding a key acts once: the key-down set and the releases held back until a press
// at the same server time shows them to be a repeat; then the same on a real window's
// events, with the event loop deciding at its next idle moment.

#include "keys/HeldKeys.h"
#include "keys/SteadyKeys.h"
#include "keys/VirtualKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

namespace quibbler {
namespace {

constexpr std::uint16_t L = vk::kLeft;
constexpr std::uint16_t R = vk::kRight;

// One step of a sequence: an event as the toolkit hands it on, or the event loop
// going idle (key 0).
struct Step {
    enum Kind { Press, Release, Idle } kind;
    std::uint16_t key = 0;
    std::uint64_t time = 0;
    bool repeatFlag = false;
};

Step press(std::uint16_t key, std::uint64_t time, bool flag = false) { return {Step::Press, key, time, flag}; }
Step release(std::uint16_t key, std::uint64_t time, bool flag = false) { return {Step::Release, key, time, flag}; }
constexpr Step idle{Step::Idle};

KeyEdge down(std::uint16_t key) { return {key, true}; }
KeyEdge up(std::uint16_t key) { return {key, false}; }

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<KeyEdge> acted;
};

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class HeldKeySequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(HeldKeySequence, ActsOncePerHold)
{
    HeldKeys held;
    std::vector<KeyEdge> acted;
    for (const Step& s : GetParam().steps) {
        const HeldKeys::Edges edges = s.kind == Step::Press     ? held.press(s.key, s.time, s.repeatFlag)
                                      : s.kind == Step::Release ? held.release(s.key, s.time, s.repeatFlag)
                                                                : held.settle();
        acted.insert(acted.end(), edges.begin(), edges.end());
    }
    EXPECT_EQ(acted, GetParam().acted);
    EXPECT_FALSE(held.holding());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, HeldKeySequence,
    ::testing::Values(
        SequenceCase{"a tap", {press(R, 100), release(R, 180), idle}, {down(R), up(R)}},
        SequenceCase{"repeats the toolkit marked",
                     {press(R, 100), release(R, 760, true), press(R, 760, true), release(R, 800, true),
                      press(R, 800, true), release(R, 900), idle},
                     {down(R), up(R)}},
        // The toolkit missed the press of each pair: it came in a later batch.
        SequenceCase{"late repeats, unmarked",
                     {press(R, 100), release(R, 760), press(R, 760), release(R, 800), press(R, 800),
                      release(R, 840), press(R, 840), release(R, 900), idle},
                     {down(R), up(R)}},
        SequenceCase{"late and marked repeats mixed",
                     {press(L, 100), release(L, 760), press(L, 760), release(L, 800, true), press(L, 800, true),
                      release(L, 840), press(L, 840), release(L, 880), idle},
                     {down(L), up(L)}},
        SequenceCase{"a release alone until idle is a release",
                     {press(R, 100), release(R, 760), idle, press(R, 900), release(R, 950), idle},
                     {down(R), up(R), down(R), up(R)}},
        SequenceCase{"a press at another time is a new press",
                     {press(R, 100), release(R, 150), press(R, 151), release(R, 200), idle},
                     {down(R), up(R), down(R), up(R)}},
        SequenceCase{"a key already down is not pressed again",
                     {press(L, 100), press(L, 120), press(L, 140), release(L, 200), idle},
                     {down(L), up(L)}},
        SequenceCase{"another key's event lets a held release through first",
                     {press(L, 100), release(L, 200), press(R, 200), release(R, 300), idle},
                     {down(L), up(L), down(R), up(R)}},
        SequenceCase{"two keys held, the later one repeating late",
                     {press(L, 100), press(R, 150), release(R, 800), press(R, 800), release(R, 840), press(R, 840),
                      release(L, 900), release(R, 950), idle},
                     {down(L), down(R), up(L), up(R)}},
        SequenceCase{"an event without server time is taken as it comes",
                     {press(R, 0), release(R, 0), press(R, 0), release(R, 0)},
                     {down(R), up(R), down(R), up(R)}},
        SequenceCase{"a release of a key pressed elsewhere still counts",
                     {release(R, 300), idle}, {up(R)}},
        SequenceCase{"keys no window uses are left alone",
                     {press(0, 100), release(0, 200), idle}, {}}));

// The window's key events: what SteadyKeys hands on, while the event loop runs.
// A press that comes after the event loop went idle, within the grace, still makes
// a repeat of the release before it.
class SteadyKeysOnAWindow : public ::testing::Test {
protected:
    void send(QEvent::Type type, Qt::Key key, std::uint64_t time, bool repeatFlag = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeatFlag);
        event.setTimestamp(time);
        QApplication::sendEvent(&window, &event);
    }

    // Runs the event loop, which goes idle at once, until no release is held back (or
    // five seconds have passed); returns how long that took.
    qint64 runIdle()
    {
        QElapsedTimer clock;
        clock.start();
        while (keys.holding() && clock.elapsed() < 5000) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return clock.elapsed();
    }

    QWidget window;
    std::vector<KeyEdge> acted;
    SteadyKeys keys{window, [this](std::uint16_t key, bool isDown) { acted.push_back({key, isDown}); }};
};

TEST_F(SteadyKeysOnAWindow, ALateRepeatPairIsDroppedAndTheLastReleaseWaitsForTheIdleLoop)
{
    send(QEvent::KeyPress, Qt::Key_Right, 100);
    send(QEvent::KeyRelease, Qt::Key_Right, 760);
    EXPECT_TRUE(keys.holding());
    send(QEvent::KeyPress, Qt::Key_Right, 760);
    send(QEvent::KeyRelease, Qt::Key_Right, 900);
    EXPECT_EQ(acted, (std::vector<KeyEdge>{down(R)})) << "the last release is held back";
    EXPECT_GE(runIdle(), SteadyKeys::kRepeatGraceMs) << "for the grace at least";
    EXPECT_EQ(acted, (std::vector<KeyEdge>{down(R), up(R)}));
    EXPECT_FALSE(keys.holding());
}

TEST_F(SteadyKeysOnAWindow, APressThatComesAfterAnIdleMomentStillMakesARepeat)
{
    send(QEvent::KeyPress, Qt::Key_Right, 100);
    send(QEvent::KeyRelease, Qt::Key_Right, 760);
    QEventLoop loop;  // idle for 5 ms: the press of the pair is late
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
    send(QEvent::KeyPress, Qt::Key_Right, 760);
    send(QEvent::KeyRelease, Qt::Key_Right, 900);
    runIdle();
    EXPECT_EQ(acted, (std::vector<KeyEdge>{down(R), up(R)}));
}

TEST_F(SteadyKeysOnAWindow, LosingTheKeyboardOrBeingDisabledLetsNoKeyStick)
{
    send(QEvent::KeyPress, Qt::Key_Left, 100);
    send(QEvent::KeyRelease, Qt::Key_Left, 200);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window, &deactivate);
    EXPECT_EQ(acted, (std::vector<KeyEdge>{down(L), up(L)})) << "let through when the window lost the keyboard";

    window.setEnabled(false);
    send(QEvent::KeyPress, Qt::Key_Left, 300);
    EXPECT_EQ(acted.size(), 2U) << "a disabled window takes no keys";
}

} // namespace
} // namespace quibbler
